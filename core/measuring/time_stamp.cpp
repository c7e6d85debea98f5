#include "core/measuring/time_stamp.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace core {

namespace detail {
namespace {

// Length in bytes of the UTF-8 code point starting at text[pos]; a stray or truncated byte
// counts as a character of its own, so malformed text still advances.
std::size_t codePointLength(std::string_view text, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 1;
    if (lead >= 0xF0 && lead < 0xF8)
        length = 4;
    else if (lead >= 0xE0)
        length = lead < 0xF0 ? 3 : 1;
    else if (lead >= 0xC0)
        length = 2;
    if (pos + length > text.size())
        return 1;
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[pos + k]) & 0xC0) != 0x80)
            return 1;
    }
    return length;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isAsciiLetterOrDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool startsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (std::size_t k = 0; k < prefix.size(); ++k) {
        if (asciiLower(text[k]) != asciiLower(prefix[k]))
            return false;
    }
    return true;
}

enum class Field { Year, Month, Day, Hour, Minute, Second };

struct Token
{
    enum class Kind { Literal, Designator, Number } kind;
    std::string literal; // Literal only
    Field field{};       // Number only
    std::size_t width{}; // Number only: digits read when another number follows directly
};

std::optional<Field> fieldOf(char letter)
{
    switch (letter) {
    case 'y':
        return Field::Year;
    case 'M':
        return Field::Month;
    case 'd':
        return Field::Day;
    case 'h':
    case 'H':
        return Field::Hour;
    case 'm':
        return Field::Minute;
    case 's':
        return Field::Second;
    default:
        return std::nullopt;
    }
}

std::vector<Token> tokenize(std::string_view pattern)
{
    std::vector<Token> tokens;
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        const char c = pattern[pos];
        if (c == '\'') {
            // Quoted text up to the closing quote; a doubled quote is a quote, inside or out.
            std::string literal;
            ++pos;
            if (pos < pattern.size() && pattern[pos] == '\'') {
                tokens.push_back({Token::Kind::Literal, "'"});
                ++pos;
                continue;
            }
            while (pos < pattern.size()) {
                if (pattern[pos] == '\'') {
                    if (pos + 1 < pattern.size() && pattern[pos + 1] == '\'') {
                        literal += '\'';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                literal += pattern[pos++];
            }
            tokens.push_back({Token::Kind::Literal, std::move(literal)});
            continue;
        }
        if (c == 'a' || c == 'A') {
            pos +=
                (pos + 1 < pattern.size() && (pattern[pos + 1] == 'p' || pattern[pos + 1] == 'P'))
                    ? 2
                    : 1;
            tokens.push_back({Token::Kind::Designator, {}});
            continue;
        }
        if (const auto field = fieldOf(c)) {
            std::size_t run = 1;
            while (pos + run < pattern.size() && pattern[pos + run] == c)
                ++run;
            // Qt knows yy and yyyy, and one- or two-letter forms of the rest; longer runs
            // split into several fields. The width only matters when fields touch.
            std::size_t take = run >= 2 ? 2 : 1;
            if (*field == Field::Year && run >= 4)
                take = 4;
            tokens.push_back({Token::Kind::Number, {}, *field, take == 4 ? 4u : 2u});
            pos += take;
            continue;
        }
        const std::size_t length = codePointLength(pattern, pos);
        tokens.push_back({Token::Kind::Literal, std::string(pattern.substr(pos, length))});
        pos += length;
    }
    return tokens;
}

// The pieces of text standing where the pattern has its numbers; a field the pattern lacks
// stays empty, which no conversion accepts.
using Pieces = std::array<std::string, 6>;

Pieces readPieces(std::string_view text, std::string_view pattern, std::string_view amText,
                  std::string_view pmText)
{
    Pieces pieces;
    std::array<bool, 6> seen{};
    const std::vector<Token> tokens = tokenize(pattern);
    std::size_t pos = 0;
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        const Token& token = tokens[t];
        const std::string_view rest = text.substr(pos);
        switch (token.kind) {
        case Token::Kind::Literal:
            if (rest.starts_with(token.literal))
                pos += token.literal.size();
            break;
        case Token::Kind::Designator: {
            // Try the longer text first in case one is a prefix of the other.
            const bool amFirst = amText.size() >= pmText.size();
            const std::string_view first = amFirst ? amText : pmText;
            const std::string_view second = amFirst ? pmText : amText;
            if (!first.empty() && startsWithIgnoringAsciiCase(rest, first))
                pos += first.size();
            else if (!second.empty() && startsWithIgnoringAsciiCase(rest, second))
                pos += second.size();
            break;
        }
        case Token::Kind::Number: {
            const bool numberFollows =
                t + 1 < tokens.size() && tokens[t + 1].kind == Token::Kind::Number;
            const std::size_t limit = numberFollows ? token.width : rest.size();
            std::size_t length = 0;
            while (length < rest.size() && length < limit && isAsciiLetterOrDigit(rest[length]))
                ++length;
            if (length == 0 && !rest.empty())
                length = codePointLength(rest, 0);
            const auto index = static_cast<std::size_t>(token.field);
            if (!seen[index]) {
                pieces[index] = std::string(rest.substr(0, length));
                seen[index] = true;
            }
            pos += length;
            break;
        }
        }
    }
    return pieces;
}

int convert(const std::string& piece)
{
    if (piece.empty())
        throw ConversionError(piece);
    std::int64_t value = 0;
    for (const char c : piece) {
        if (!isDigit(c))
            throw ConversionError(piece);
        value = value * 10 + (c - '0');
        if (value > INT32_MAX)
            throw ConversionError(piece);
    }
    return static_cast<int>(value);
}

// The pieces in the order they are converted and stored: month, day, hour, minute, second.
std::array<std::string, 5> stampPieces(std::string_view date, std::string_view time,
                                       const TextLayout& layout)
{
    Pieces datePieces = readPieces(date, layout.datePattern, layout.amText, layout.pmText);
    Pieces timePieces = readPieces(time, layout.timePattern, layout.amText, layout.pmText);
    return {std::move(datePieces[static_cast<std::size_t>(Field::Month)]),
            std::move(datePieces[static_cast<std::size_t>(Field::Day)]),
            std::move(timePieces[static_cast<std::size_t>(Field::Hour)]),
            std::move(timePieces[static_cast<std::size_t>(Field::Minute)]),
            std::move(timePieces[static_cast<std::size_t>(Field::Second)])};
}

} // namespace
} // namespace detail

ConversionError::ConversionError(std::string piece)
    : std::runtime_error("'" + piece + "' ist kein g\xC3\xBCltiger Integerwert"),
      m_piece(std::move(piece))
{}

void digitFilter(std::string& text, int k)
{
    std::size_t pos = 0; // byte offset of the character at position p
    for (int p = 1; p <= k && pos < text.size(); ++p) {
        std::size_t length = detail::codePointLength(text, pos);
        if (length != 1 || !detail::isDigit(text[pos])) {
            text.erase(pos, length);
            // The character that moved up into position p is not examined any more.
            if (pos == text.size())
                break;
            length = detail::codePointLength(text, pos);
        }
        pos += length;
    }
}

StampFields readStampFields(std::string_view date, std::string_view time, const TextLayout& layout)
{
    const auto pieces = detail::stampPieces(date, time, layout);
    return {detail::convert(pieces[0]), detail::convert(pieces[1]), detail::convert(pieces[2]),
            detail::convert(pieces[3]), detail::convert(pieces[4])};
}

void storeStamp(ArrayStore& store, StampKind kind, int run, std::string dateText,
                std::string timeText, const TextLayout& layout)
{
    // Read the fields before the texts are filtered: the filter drops the separators the
    // patterns are matched against.
    const auto pieces = detail::stampPieces(dateText, timeText, layout);

    const bool begin = kind == StampKind::Begin;
    digitFilter(dateText, 10);
    digitFilter(timeText, 8);
    (begin ? store.DateBegins : store.DateEnd) = std::move(dateText);
    (begin ? store.TimeBegins : store.TimeEnd) = std::move(timeText);

    TimeTable* const tables[] = {
        begin ? &store.MonthBegins : &store.MonthEnd,
        begin ? &store.DayBegins : &store.DayEnd,
        begin ? &store.HourBegins : &store.HourEnd,
        begin ? &store.MinuteBegins : &store.MinuteEnd,
        begin ? &store.SecondBegins : &store.SecondEnd,
    };
    for (std::size_t f = 0; f < pieces.size(); ++f)
        (*tables[f])(run) = detail::convert(pieces[f]);
}

} // namespace core

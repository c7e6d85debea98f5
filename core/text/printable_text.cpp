#include "core/text/printable_text.h"

#include <algorithm>
#include <cstdint>

namespace core {

namespace {

// The length of the valid UTF-8 sequence at the start of text and its code point, or 0 when
// the first byte starts none (overlong forms, surrogates and values above U+10FFFF included).
std::size_t sequenceAt(std::string_view text, char32_t& codePoint)
{
    const auto byte = [&](std::size_t k) {
        return static_cast<std::uint8_t>(text[k]);
    };
    const std::uint8_t first = byte(0);
    std::size_t length = 0;
    char32_t lowest = 0;
    if (first < 0x80) {
        codePoint = first;
        return 1;
    }
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        codePoint = first & 0x1F;
        lowest = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        codePoint = first & 0x0F;
        lowest = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        codePoint = first & 0x07;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(k) & 0x3F);
    }
    if (codePoint < lowest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

void appendOctal(std::string& out, unsigned value)
{
    out += '\\';
    out += static_cast<char>('0' + ((value >> 6) & 7));
    out += static_cast<char>('0' + ((value >> 3) & 7));
    out += static_cast<char>('0' + (value & 7));
}

// Calls visit(piece, printable, valid) for each piece of text: a valid UTF-8 sequence, or a
// single byte that starts none (not valid); printable is false for control characters and for
// such bytes.
template <class Visit> void forEachPiece(std::string_view text, Visit visit)
{
    while (!text.empty()) {
        char32_t codePoint = 0;
        const std::size_t found = sequenceAt(text, codePoint);
        const std::size_t length = std::max<std::size_t>(found, 1);
        const bool valid = found != 0;
        const bool control = codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
        visit(text.substr(0, length), valid && !control, valid);
        text.remove_prefix(length);
    }
}

} // namespace

std::string printableText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    forEachPiece(text, [&out](std::string_view piece, bool printable, bool valid) {
        if (printable)
            out += piece;
        else if (!valid)
            out += "\xEF\xBF\xBD";
        else
            // A C1 control is two bytes in UTF-8, and $'…' reads it back from both.
            for (const char byte : piece)
                appendOctal(out, static_cast<std::uint8_t>(byte));
    });
    return out;
}

std::string shellWord(std::string_view text)
{
    constexpr std::string_view Plain = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                       "0123456789_./,=:+-";
    if (!text.empty() && text.find_first_not_of(Plain) == std::string_view::npos)
        return std::string(text);
    bool escaped = false;
    forEachPiece(text, [&escaped](std::string_view, bool printable, bool) {
        escaped = escaped || !printable;
    });
    std::string out = escaped ? "$'" : "'";
    forEachPiece(text, [&](std::string_view piece, bool printable, bool) {
        if (!printable) {
            for (const char byte : piece)
                appendOctal(out, static_cast<std::uint8_t>(byte));
        } else if (piece == "'") {
            out += escaped ? "\\'" : "'\\''";
        } else if (piece == "\\" && escaped) {
            out += "\\\\";
        } else {
            out += piece;
        }
    });
    return out + "'";
}

} // namespace core

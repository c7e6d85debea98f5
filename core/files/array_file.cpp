#include "core/files/array_file.h"

#include "core/files/output_file.h"
#include "core/text/printable_text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace core {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// How often parsing reports its progress, in bytes of text.
constexpr std::size_t ReportEvery = std::size_t{1} << 20;
// How much one read takes at first: small enough that what the system copies in is still in
// the processor's cache when it is parsed. A longer line grows it, up to maxLineBytes.
constexpr std::size_t ReadChunk = std::size_t{256} << 10;
// How far a binary file shows itself by a NUL byte; text never holds one.
constexpr std::size_t NulSearch = std::size_t{64} << 10;
// The characters of a wrong field, or of a skipped header, a message shows.
constexpr std::size_t ShownCharacters = 30;
// The words of the window's CSV.
constexpr std::string_view UnsortedWord = "unsortiert";
constexpr std::string_view SortedWord = "sortiert";

bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

unsigned char byteAt(std::string_view s, std::size_t k)
{
    return static_cast<unsigned char>(s[k]);
}

// The length of the valid UTF-8 character that starts at s[k], or 0.
std::size_t utf8Length(std::string_view s, std::size_t k)
{
    const unsigned char lead = byteAt(s, k);
    if (lead < 0x80)
        return 1;
    std::size_t n = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        n = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        n = 4;
    if (n == 0 || k + n > s.size())
        return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((byteAt(s, k + i) & 0xC0) != 0x80)
            return 0;
    // Overlong forms, surrogates and what lies beyond U+10FFFF.
    const unsigned char second = byteAt(s, k + 1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90))
        return 0;
    return n;
}

// The character at s[k] and its length in bytes; a byte that starts no valid UTF-8 is itself,
// one byte long.
std::pair<char32_t, std::size_t> characterAt(std::string_view s, std::size_t k)
{
    const std::size_t n = utf8Length(s, k);
    if (n <= 1)
        return {byteAt(s, k), 1};
    char32_t c = byteAt(s, k) & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i)
        c = (c << 6) | (byteAt(s, k + i) & 0x3F);
    return {c, n};
}

// Whether s[k] starts something that is no text: a control character other than the tab, or
// bytes that are not UTF-8.
bool startsNoText(std::string_view s, std::size_t k)
{
    const unsigned char b = byteAt(s, k);
    if ((b < 0x20 && b != '\t') || b == 0x7F)
        return true;
    // C1 control characters, U+0080..U+009F.
    if (b == 0xC2 && k + 1 < s.size() && byteAt(s, k + 1) < 0xA0)
        return true;
    return utf8Length(s, k) == 0;
}

// The column of byte `offset` of line, counting characters from 1.
std::size_t columnAt(std::string_view line, std::size_t offset)
{
    return 1 + static_cast<std::size_t>(std::count_if(
                   line.begin(), line.begin() + static_cast<std::ptrdiff_t>(offset),
                   [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// text in „…“ for a message, cut after ShownCharacters characters.
std::string quoted(std::string_view text)
{
    std::size_t characters = 0;
    std::size_t cut = 0;
    while (cut < text.size() && characters < ShownCharacters) {
        const std::size_t n = std::max<std::size_t>(1, utf8Length(text, cut));
        cut = std::min(text.size(), cut + n);
        ++characters;
    }
    return "„" + printableText(text.substr(0, cut)) + (cut < text.size() ? "…“" : "“");
}

// Unicode's decimal digits other than 0 to 9: each block of ten starts at one of these
// (Python's unicodedata 14.0, category Nd).
// clang-format off
constexpr char32_t OtherDigitZeros[] = {
    0x660, 0x6F0, 0x7C0, 0x966, 0x9E6, 0xA66, 0xAE6, 0xB66, 0xBE6, 0xC66, 0xCE6, 0xD66, 0xDE6,
    0xE50, 0xED0, 0xF20, 0x1040, 0x1090, 0x17E0, 0x1810, 0x1946, 0x19D0, 0x1A80, 0x1A90, 0x1B50,
    0x1BB0, 0x1C40, 0x1C50, 0xA620, 0xA8D0, 0xA900, 0xA9D0, 0xA9F0, 0xAA50, 0xABF0, 0xFF10,
    0x104A0, 0x10D30, 0x11066, 0x110F0, 0x11136, 0x111D0, 0x112F0, 0x11450, 0x114D0, 0x11650,
    0x116C0, 0x11730, 0x118E0, 0x11950, 0x11C50, 0x11D50, 0x11DA0, 0x16A60, 0x16AC0, 0x16B50,
    0x1D7CE, 0x1D7D8, 0x1D7E2, 0x1D7EC, 0x1D7F6, 0x1E140, 0x1E2F0, 0x1E950, 0x1FBF0,
};

// Characters a message names because they cannot be seen, or look like others.
struct NamedCharacter
{
    char32_t c;
    const char* name;
    bool invisible;
    // Written between the digits of large numbers.
    bool groupsDigits;
};
constexpr NamedCharacter NamedCharacters[] = {
    {0x00A0, "U+00A0 geschütztes Leerzeichen",               true,  true},
    {0x00AD, "U+00AD bedingter Trennstrich",                  true,  false},
    {0x2007, "U+2007 Ziffernleerzeichen",                     true,  true},
    {0x2009, "U+2009 schmales Leerzeichen",                   true,  true},
    {0x200B, "U+200B Leerzeichen ohne Breite",                true,  false},
    {0x200E, "U+200E Links-nach-rechts-Zeichen",              true,  false},
    {0x200F, "U+200F Rechts-nach-links-Zeichen",              true,  false},
    {0x202F, "U+202F schmales geschütztes Leerzeichen",       true,  true},
    {0x2060, "U+2060 Wortverbinder",                          true,  false},
    {0x3000, "U+3000 ideografisches Leerzeichen",             true,  false},
    {0xFEFF, "U+FEFF Byte-Order-Mark",                        true,  false},
    {0x2212, "U+2212 Minuszeichen",                           false, false},
    {0x2013, "U+2013 Halbgeviertstrich",                      false, false},
    {0xFE63, "U+FE63 kleiner Bindestrich",                    false, false},
    {0xFF0D, "U+FF0D vollbreiter Bindestrich",                false, false},
    {0xFF0B, "U+FF0B vollbreites Plus",                       false, false},
};
// clang-format on

bool isOtherDigit(char32_t c)
{
    return std::any_of(std::begin(OtherDigitZeros), std::end(OtherDigitZeros),
                       [c](char32_t zero) { return c >= zero && c < zero + 10; });
}

const NamedCharacter* namedCharacter(char32_t c)
{
    for (const NamedCharacter& named : NamedCharacters)
        if (named.c == c)
            return &named;
    return nullptr;
}

bool isInvisible(char32_t c)
{
    const NamedCharacter* named = namedCharacter(c);
    return named && named->invisible;
}

// A sign other than "+" and "-" that starts a number in a text from elsewhere.
bool isOtherSign(char32_t c)
{
    const NamedCharacter* named = namedCharacter(c);
    return named && !named->invisible && !named->groupsDigits;
}

// Whether a field of a first line starts like a number: after quotes, invisible characters, a
// sign and a decimal mark, a digit of any script.
bool looksLikeNumber(std::string_view field)
{
    std::size_t k = 0;
    const auto next = [&] {
        return k < field.size() ? characterAt(field, k) : std::pair{U'\0', 0ul};
    };
    while (k < field.size() && (field[k] == '"' || isInvisible(next().first)))
        k += next().second;
    if (k < field.size() && (field[k] == '+' || field[k] == '-' || isOtherSign(next().first)))
        k += next().second;
    if (k < field.size() && (field[k] == '.' || field[k] == ','))
        ++k;
    if (k >= field.size())
        return false;
    return isDigit(field[k]) || isOtherDigit(next().first);
}

bool equalsIgnoringCase(std::string_view text, std::string_view word)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return std::equal(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b;
    });
}

std::string number(std::size_t value)
{
    return std::to_string(value);
}

const std::string& expectedFormats()
{
    static const std::string text =
        "erwartet werden ganze Zahlen, ein Feld je Zeile (durch Kommas, Semikolons, "
        "Leerzeichen oder Tabulatoren getrennt) oder eine Zahl je Zeile für ein einziges Feld";
    return text;
}

std::string tooLargeMessage(std::size_t maxBytes)
{
    return "ist größer als " + number(maxBytes >> 20) +
           " MB, mehr, als eine Datei mit Feldern für dieses Programm braucht";
}

constexpr std::string_view OnlyIntegers = "; es werden nur ganze Zahlen sortiert";
constexpr std::string_view NoGrouping = "; erwartet werden ganze Zahlen ohne Tausendertrennzeichen";

struct Integer
{
    std::int32_t value;
    // After its last digit; the start when there is no number, nullptr when it is out of range.
    const char* next;
};

// The signed 32-bit integer at p: an optional sign, then decimal digits. By hand rather than
// std::from_chars, which is slower for the short numbers that files hold.
[[gnu::always_inline]] inline Integer readInteger(const char* p, const char* end)
{
    const char* const start = p;
    const bool negative = *p == '-';
    if ((negative || *p == '+') && p + 1 < end)
        ++p;
    if (!isDigit(*p))
        return {0, start};
    while (*p == '0' && p + 1 < end && isDigit(p[1]))
        ++p;
    // Ten digits hold every 32-bit value and cannot overflow 64 bits.
    const char* const stop = end - p > 10 ? p + 10 : end;
    std::uint64_t magnitude = 0;
    while (p < stop && isDigit(*p))
        magnitude = magnitude * 10 + static_cast<unsigned>(*p++ - '0');
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    if ((p == stop && p < end && isDigit(*p)) || magnitude > limit)
        return {0, nullptr};
    return {static_cast<std::int32_t>(negative ? 0 - magnitude : magnitude), p};
}

// What stops parsing, carried out of the helpers that find it.
struct Stop
{
    ReadProblem problem;
};

[[noreturn]] void stopWith(std::size_t line, std::size_t column, std::string message)
{
    throw Stop{{line, column, std::move(message), false}};
}

// What separates the numbers of a text, decided by its first line of numbers.
enum class Separator { Blank, Comma, Semicolon, Tab };

// The separator of a line: a semicolon where it has one, else a tab, else a comma, else blanks.
// Commas that all stand between digits where blanks separate numbers are decimal commas of a
// text separated by blanks ("1,5 2,5").
Separator separatorOf(std::string_view line)
{
    if (line.find(';') != std::string_view::npos)
        return Separator::Semicolon;
    if (line.find('\t') != std::string_view::npos)
        return Separator::Tab;
    if (line.find(',') == std::string_view::npos)
        return Separator::Blank;
    bool decimalCommas = true;
    bool blanksBetweenDigits = false;
    for (std::size_t k = 0; k < line.size(); ++k) {
        const bool digitBefore = k > 0 && isDigit(line[k - 1]);
        if (line[k] == ',')
            decimalCommas =
                decimalCommas && digitBefore && k + 1 < line.size() && isDigit(line[k + 1]);
        if (line[k] == ' ' && digitBefore) {
            std::size_t next = k;
            while (next < line.size() && line[next] == ' ')
                ++next;
            blanksBetweenDigits =
                blanksBetweenDigits || (next < line.size() && isDigit(line[next]));
        }
    }
    return decimalCommas && blanksBetweenDigits ? Separator::Blank : Separator::Comma;
}

char separatorCharacter(Separator separator)
{
    constexpr char characters[] = {' ', ',', ';', '\t'};
    return characters[static_cast<int>(separator)];
}

// "durch Semikolons"
const char* separatorWords(Separator separator)
{
    constexpr const char* words[] = {"durch Leerzeichen", "durch Kommas", "durch Semikolons",
                                     "durch Tabulatoren"};
    return words[static_cast<int>(separator)];
}

// The fields of line as separator splits it, blanks around them left off; empty fields are
// passed over. Calls visit(field) for each, and stops when it returns false.
template <class Visit> void forEachField(std::string_view line, Separator separator, Visit visit)
{
    const char split = separatorCharacter(separator);
    std::size_t k = 0;
    while (k < line.size()) {
        while (k < line.size() && (isSpace(line[k]) || line[k] == split))
            ++k;
        const std::size_t start = k;
        if (separator == Separator::Blank) {
            while (k < line.size() && !isSpace(line[k]))
                ++k;
        } else {
            while (k < line.size() && line[k] != split)
                ++k;
        }
        std::size_t end = k;
        while (end > start && isSpace(line[end - 1]))
            --end;
        if (end > start && !visit(line.substr(start, end - start)))
            return;
    }
}

// Reads the text piece by piece, each piece ending at a line end (but the last), so that a file
// is read as it comes and never held whole.
class Parser
{
public:
    // expectedBytes: how long the whole text is, 0 when unknown.
    Parser(const ArrayLimits& limits, const ReadProgress& progress, std::size_t expectedBytes)
        : m_limits(limits), m_progress(progress), m_expected(expectedBytes),
          m_maxLine(maxLineBytes(limits))
    {}

    // Reads the complete lines at the start of text, and all of it when it is the last piece;
    // returns how many bytes it took. What it did not take is an unfinished line, which comes
    // again with more behind it: the search for its end goes on where it stopped. Throws Stop.
    std::size_t feed(std::string_view text, bool last);
    // Whether the first array is complete and nothing more is wanted.
    bool done() const { return m_done; }
    ArrayData finish();
    std::size_t searchedBytes() const { return m_searchedBytes; }

private:
    enum class Shape { Unknown, Rows, Column };

    void start(std::string_view text);
    void checkForNulBytes(std::string_view text, std::size_t start) const;
    [[noreturn]] void lineTooLong(std::string_view line, std::size_t lineNumber) const;
    bool readHeader();
    void decideSeparator();
    void readLine();
    void checkAgainstHeader(std::size_t count);
    bool isPair() const;
    void notePair(std::size_t count);
    const char* readLabel(const char* p);
    template <class TooMany>
    std::size_t readNumbers(const char* p, std::vector<std::int32_t>& out, std::size_t most,
                            TooMany tooMany);
    Integer readQuoted(const char* field) const;

    std::size_t offsetOf(const char* p) const
    {
        return static_cast<std::size_t>(p - m_line.data());
    }
    [[noreturn]] void stopAt(const char* p, std::string message) const
    {
        stopWith(m_lineNumber, columnAt(m_line, offsetOf(p)), std::move(message));
    }
    // A field that is no integer: where it starts, where reading stopped, where it ends, and
    // what a message shows of it (with its quotes when it is quoted).
    struct Spot
    {
        const char* start;
        const char* stop;
        const char* end;
        const char* shownStart;
        const char* shownEnd;
        bool quoted;
    };
    [[noreturn]] void notAnInteger(const char* field, const char* stop) const
    {
        explain({field, stop, fieldEnd(field), field, fieldEnd(field), false});
    }
    [[noreturn]] void explain(const Spot& spot) const;
    [[noreturn]] void noText(const char* where) const;
    [[noreturn]] void missingNumber(const char* p) const
    {
        stopAt(p, p == lineEnd() ? "nach dem letzten Trennzeichen fehlt eine Zahl"
                                 : "vor diesem Trennzeichen fehlt eine Zahl");
    }
    const char* lineEnd() const { return m_line.data() + m_line.size(); }
    // Blanks, and tabs where they do not separate.
    bool isBlank(char c) const { return c == ' ' || (c == '\t' && m_separator != Separator::Tab); }
    const char* skipBlanks(const char* p) const
    {
        while (p < lineEnd() && isBlank(*p))
            ++p;
        return p;
    }
    // The end of the field that starts at p: the next separator, or blank where blanks
    // separate, with the blanks before it left off.
    const char* fieldEnd(const char* p) const;
    std::string fieldText(const char* field) const
    {
        return quoted({field, static_cast<std::size_t>(fieldEnd(field) - field)});
    }

    ArrayLimits m_limits;
    const ReadProgress& m_progress;
    std::size_t m_expected;
    std::size_t m_maxLine;
    std::size_t m_nextReport = ReportEvery;
    // Bytes of the text before the current line's end.
    std::size_t m_doneBytes = 0;
    // Bytes left in the current piece after the current line, when the whole is unknown.
    std::size_t m_pieceRest = 0;
    // How much of the unfinished line at the start of the next piece has been searched already.
    std::size_t m_searched = 0;
    std::size_t m_searchedBytes = 0;

    bool m_started = false;
    bool m_empty = true;
    bool m_done = false;
    bool m_headerPossible = true;
    bool m_sawHeader = false;
    std::string m_header;
    // The fields of the header, as its own separator splits it.
    std::size_t m_headerFields = 0;
    std::string_view m_line;
    std::size_t m_lineNumber = 0;

    Separator m_separator = Separator::Blank;
    char m_separatorCharacter = ' ';
    // Every line may end in a separator, as the first line of numbers does.
    bool m_trailingSeparator = false;

    Shape m_shape = Shape::Unknown;
    // The window's CSV: every line starts with its array's number and "unsortiert" or
    // "sortiert".
    bool m_labelled = false;
    bool m_sortedLine = false;
    int m_sortedLines = 0;
    std::size_t m_firstLine = 0;
    std::size_t m_elements = 0;
    int m_arrays = 0;
    // Every line so far two numbers that may as well be one: "3,5", or "2 500".
    bool m_allPairs = false;
    // The first such line, for the message.
    std::string m_firstPair;
    std::size_t m_firstPairColumn = 0;
    ArrayData m_data;
    // The values of a sorted line, read for their form only.
    std::vector<std::int32_t> m_scratch;
};

// What the start of the text shows: a byte order mark, UTF-16, a binary file.
void Parser::start(std::string_view text)
{
    m_started = true;
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
        stopWith(0, 0, "ist in UTF-16 geschrieben; erwartet wird Text in UTF-8");
    checkForNulBytes(text, text.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0);
}

std::size_t Parser::feed(std::string_view text, bool last)
{
    std::size_t position = 0;
    if (!m_started) {
        // The start is judged on the same bytes however the text comes in pieces.
        if (!last && text.size() < NulSearch)
            return 0;
        start(text);
        if (text.starts_with(ByteOrderMark))
            position = ByteOrderMark.size();
    }
    if (position < text.size())
        m_empty = false;

    while (position < text.size() && !m_done) {
        // An unfinished line came back with more behind it: what was searched is not again.
        const std::size_t searchFrom = position + std::exchange(m_searched, 0);
        const std::size_t newline = text.find('\n', std::min(searchFrom, text.size()));
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        m_searchedBytes += std::min(end + 1, text.size()) - std::min(searchFrom, text.size());
        if (end - position > m_maxLine)
            lineTooLong(text.substr(position, end - position), m_lineNumber + 1);
        if (newline == std::string_view::npos && !last) {
            m_searched = text.size() - position;
            break;
        }
        m_line = text.substr(position, end - position);
        if (!m_line.empty() && m_line.back() == '\r')
            m_line.remove_suffix(1);
        ++m_lineNumber;
        const std::size_t before = position;
        position = std::min(end + 1, text.size());
        m_doneBytes += position - before;
        m_pieceRest = text.size() - position;
        if (m_progress && m_doneBytes >= m_nextReport) {
            m_nextReport = m_doneBytes + ReportEvery;
            if (!m_progress(m_doneBytes, m_expected))
                throw Stop{{0, 0, {}, true}};
        }

        if (std::all_of(m_line.begin(), m_line.end(), isSpace))
            continue;
        if (std::exchange(m_headerPossible, false) && readHeader()) {
            m_sawHeader = true;
            continue;
        }
        readLine();
    }
    return position;
}

void Parser::lineTooLong(std::string_view line, std::size_t lineNumber) const
{
    stopWith(lineNumber, columnAt(line, m_maxLine),
             "die Zeile ist länger als " + number(m_maxLine) + " Bytes, mehr, als " +
                 number(std::size_t(m_limits.maxElements)) +
                 " Zahlen brauchen; ein Feld hat höchstens " +
                 number(std::size_t(m_limits.maxElements)) + " Elemente");
}

void Parser::checkForNulBytes(std::string_view text, std::size_t start) const
{
    const std::size_t at = text.substr(0, start + NulSearch).find('\0', start);
    if (at == std::string_view::npos)
        return;
    std::size_t lineStart = start;
    std::size_t line = 1;
    for (std::size_t k = start; k < at; ++k)
        if (text[k] == '\n') {
            ++line;
            lineStart = k + 1;
        }
    stopWith(line, columnAt(text.substr(lineStart), at - lineStart),
             "ein Nullbyte: das ist keine Textdatei; " + expectedFormats());
}

// A first line whose fields are all words names the columns: it is passed over, and tells
// whether the window's CSV follows. One field that starts like a number makes it data. Looks
// at one field at a time and keeps none but the first two.
bool Parser::readHeader()
{
    const Separator separator = separatorOf(m_line);
    bool words = true;
    std::size_t fields = 0;
    std::string_view first;
    std::string_view second;
    forEachField(m_line, separator, [&](std::string_view field) {
        if (looksLikeNumber(field)) {
            words = false;
            return false;
        }
        (fields == 0 ? first : second) = fields < 2 ? field : second;
        ++fields;
        return true;
    });
    if (!words)
        return false;
    for (std::size_t k = 0; k < m_line.size();) {
        if (startsNoText(m_line, k))
            noText(m_line.data() + k);
        k += utf8Length(m_line, k);
    }
    m_labelled =
        fields >= 2 && equalsIgnoringCase(first, "feld") && equalsIgnoringCase(second, "art");
    m_headerFields = fields;
    if (!m_labelled) {
        std::string_view shown = m_line;
        while (!shown.empty() && isSpace(shown.front()))
            shown.remove_prefix(1);
        while (!shown.empty() && isSpace(shown.back()))
            shown.remove_suffix(1);
        m_header = quoted(shown);
        // Without its quotation marks, which the message puts around it itself.
        m_header = m_header.substr(std::string_view("„").size(),
                                   m_header.size() - std::string_view("„“").size());
    }
    return true;
}

// The first line of numbers decides what separates them in the whole text, and whether every
// line may end in one more separator.
void Parser::decideSeparator()
{
    m_separator = separatorOf(m_line);
    m_separatorCharacter = separatorCharacter(m_separator);
    if (m_separator == Separator::Blank)
        return;
    std::string_view rest = m_line;
    while (!rest.empty() && isSpace(rest.back()))
        rest.remove_suffix(1);
    m_trailingSeparator = !rest.empty() && rest.back() == m_separatorCharacter;
}

void Parser::noText(const char* where) const
{
    if (*where == '\r')
        stopAt(where, "ein Wagenrücklauf (CR) ohne Zeilenvorschub; erwartet werden Zeilenenden "
                      "LF oder CR LF");
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(*where));
    stopAt(where, std::string("das Byte ") + hex + " ist kein Text in UTF-8; " + expectedFormats());
}

const char* Parser::fieldEnd(const char* p) const
{
    const char* end = p;
    if (m_separator == Separator::Blank) {
        while (end < lineEnd() && !isBlank(*end))
            ++end;
        return end;
    }
    while (end < lineEnd() && *end != m_separatorCharacter)
        ++end;
    while (end > p && isBlank(end[-1]))
        --end;
    return end;
}

// Why a field is no integer. Names what it is when it is a number of another kind (a decimal,
// one with thousands separators, an exponent or in hexadecimal, in other digits or with
// another minus sign), and invisible characters.
void Parser::explain(const Spot& spot) const
{
    const char* const field = spot.start;
    const char* const stop = spot.stop;
    const char* const end = spot.end;
    const char* const lineStop = lineEnd();
    const std::string_view line = m_line;
    if (stop < lineStop && *stop == m_separatorCharacter && stop == field && !spot.quoted)
        missingNumber(stop);
    if (stop < lineStop && startsNoText(line, offsetOf(stop)))
        noText(stop);
    const auto at = [&](const char* p) {
        return characterAt(line, offsetOf(p));
    };
    const std::string shown =
        quoted({spot.shownStart, static_cast<std::size_t>(spot.shownEnd - spot.shownStart)});
    const auto stopHere = [&](std::string message) {
        stopAt(spot.shownStart, std::move(message));
    };

    // A quoted number followed by more, or a quotation mark inside a field.
    if (*field == '"' && !spot.quoted)
        stopHere(shown + ": nach dem schließenden Anführungszeichen geht das Feld weiter; "
                         "Anführungszeichen stehen um ein ganzes Feld („\"12\"“)");
    if (stop < end && *stop == '"')
        stopHere(shown + ": ein Anführungszeichen mitten im Feld; Anführungszeichen stehen um "
                         "ein ganzes Feld („\"12\"“)");

    // The number as far as it goes with marks between groups of digits.
    const std::string_view whole(field, static_cast<std::size_t>(end - field));
    const char* p = field;
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    else if (p < end && isOtherSign(at(p).first) && looksLikeNumber(whole))
        stopHere(shown + " beginnt mit dem Zeichen " + namedCharacter(at(p).first)->name +
                 "; erwartet wird das Minus „-“ der Tastatur");
    for (const char* q = field; q < field + whole.size(); q += at(q).second)
        if (isOtherDigit(at(q).first)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(at(q).first));
            stopHere(shown + " ist mit der Ziffer " + code +
                     " geschrieben; erwartet werden die Ziffern 0 bis 9");
        }
    if (p + 1 < end && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        stopHere(shown + " ist eine Hexadezimalzahl; erwartet werden ganze Zahlen im "
                         "Zehnersystem");

    // Groups of digits and what is between them.
    std::size_t firstGroup = 0;
    std::size_t lastGroup = 0;
    std::size_t groups = 0;
    bool allThree = true;
    bool exponent = false;
    int points = 0;
    int commas = 0;
    // What groups the digits other than points and commas: a blank, an apostrophe, a space
    // of Unicode's.
    std::string grouping;
    bool blank = false;
    const char* q = p;
    for (;;) {
        std::size_t digits = 0;
        while (q < end && isDigit(*q)) {
            ++q;
            ++digits;
        }
        if (groups == 0)
            firstGroup = digits;
        else if (digits != 3)
            allThree = false;
        lastGroup = digits;
        ++groups;
        if (q >= end)
            break;
        const auto [c, length] = at(q);
        const char* const after = q + length;
        const bool digitAfter = after < end && isDigit(*after);
        if ((c == 'e' || c == 'E') && digits > 0 &&
            (digitAfter ||
             (after + 1 < end && (*after == '+' || *after == '-') && isDigit(after[1])))) {
            exponent = true;
            break;
        }
        if (!digitAfter || digits == 0)
            break;
        const NamedCharacter* named = namedCharacter(c);
        if (c == '.')
            ++points;
        else if (c == ',' && (m_separator != Separator::Comma || spot.quoted))
            ++commas;
        else if (named && named->groupsDigits)
            grouping = named->name;
        else if (c == '\'')
            grouping = "Apostroph";
        else if (c == ' ' && m_separator != Separator::Blank)
            blank = true;
        else
            break;
        q = after;
    }
    if (exponent)
        stopHere(shown + " ist eine Zahl mit Exponent" + std::string(OnlyIntegers) +
                 ", ohne Exponent geschrieben");
    const bool marks = points + commas > 0;
    const bool grouped = firstGroup >= 1 && firstGroup <= 3 && allThree;
    if (groups > 1 && (!grouping.empty() || blank) && !marks) {
        if (grouped)
            stopHere(shown + " hat Tausendertrennzeichen (" +
                     (grouping.empty() ? std::string("Leerzeichen") : grouping) + ")" +
                     std::string(NoGrouping));
        if (grouping.empty())
            stopHere(shown + ": Zahlen ohne Trennzeichen dazwischen; dieser Text trennt " +
                     separatorWords(m_separator) + " (so seine erste Zeile mit Zahlen)");
    }
    if (groups > 1 && marks) {
        if (points > 0 && commas > 0)
            stopHere(shown + " ist eine Dezimalzahl" + std::string(OnlyIntegers));
        const int count = points + commas;
        if (count == 1 && lastGroup != 3)
            stopHere(shown + " ist eine Dezimalzahl" + std::string(OnlyIntegers));
        if (count == 1)
            stopHere(shown + " ist eine Dezimalzahl oder eine Zahl mit Tausendertrennzeichen" +
                     std::string(OnlyIntegers) + ", ohne Tausendertrennzeichen");
        if (grouped)
            stopHere(shown + " hat Tausendertrennzeichen („" + std::string(points > 0 ? "." : ",") +
                     "“)" + std::string(NoGrouping));
    }
    if (groups == 1 && firstGroup == 0 && q < end && (*q == '.' || *q == ',') && q + 1 < end &&
        isDigit(q[1]))
        stopHere(shown + " ist eine Dezimalzahl" + std::string(OnlyIntegers));
    if (groups == 1 && firstGroup > 0 && q + 1 == end && *q == '.')
        stopHere(shown + " ist eine Dezimalzahl" + std::string(OnlyIntegers));

    // Another separator than the text's.
    if (!spot.quoted && stop < end && (*stop == ',' || *stop == ';' || *stop == '\t') &&
        *stop != m_separatorCharacter && stop > field)
        stopAt(stop, std::string(*stop == ','   ? "ein Komma"
                                 : *stop == ';' ? "ein Semikolon"
                                                : "ein Tabulator") +
                         ", wo dieser Text " + separatorWords(m_separator) +
                         " trennt (so seine erste Zeile mit Zahlen); alle Zeilen brauchen "
                         "dasselbe Trennzeichen");
    for (const char* r = field; r < end; r += at(r).second)
        if (const NamedCharacter* named = namedCharacter(at(r).first); named && named->invisible)
            stopHere(shown + " enthält das unsichtbare Zeichen " + named->name +
                     "; erwartet wird eine ganze Zahl");
    stopAt(spot.shownStart, "erwartet wird eine ganze Zahl, gefunden " + shown);
}

// The number in quotes at field ("12"), as spreadsheets quote fields.
Integer Parser::readQuoted(const char* field) const
{
    const char* const end = lineEnd();
    const auto* close = static_cast<const char*>(
        std::memchr(field + 1, '"', static_cast<std::size_t>(end - field - 1)));
    if (close == nullptr)
        stopAt(field, fieldText(field) + ": das Anführungszeichen wird in dieser Zeile nicht "
                                         "geschlossen; Anführungszeichen stehen um ein ganzes "
                                         "Feld („\"12\"“)");
    const char* const inner = field + 1;
    Integer read = inner < close ? readInteger(inner, close) : Integer{0, inner};
    if (read.next == nullptr)
        return read;
    if (read.next != close)
        explain({inner, read.next, close, field, close + 1, true});
    return {read.value, close + 1};
}

// Reads the numbers from p to the end of the line into out. Before the number that would be
// the (most + 1)th, calls tooMany with where it starts, which must not return.
template <class TooMany>
std::size_t Parser::readNumbers(const char* p, std::vector<std::int32_t>& out, std::size_t most,
                                TooMany tooMany)
{
    const char* const end = lineEnd();
    const char separator = m_separatorCharacter;
    const bool blanks = m_separator == Separator::Blank;
    std::size_t count = 0;
    // The number before, where blanks separate: "1 000" is one number with a thousands blank.
    const char* previous = nullptr;
    p = skipBlanks(p);
    while (p < end) {
        const char* const field = p;
        Integer read = readInteger(p, end);
        if (read.next == field) {
            if (*field != '"')
                notAnInteger(field, field);
            read = readQuoted(field);
        }
        if (read.next == nullptr)
            stopAt(field, fieldText(field) +
                              " liegt außerhalb der ganzen Zahlen mit 32 Bit (−2147483648 bis "
                              "2147483647)");
        if (blanks && *field == '0' && read.next - field == 3 && previous != nullptr &&
            field[-1] == ' ') {
            // Three digits from a zero after one to three digits and a blank: "12 000".
            const char* head = previous + (*previous == '-' || *previous == '+' ? 1 : 0);
            const auto digits = field - 1 - head;
            if (digits >= 1 && digits <= 3 && std::all_of(head, field - 1, isDigit))
                stopAt(previous,
                       quoted({previous, static_cast<std::size_t>(read.next - previous)}) +
                           " hat Tausendertrennzeichen (Leerzeichen)" + std::string(NoGrouping));
        }
        if (count == most)
            tooMany(field);
        out.push_back(read.value);
        ++count;
        p = read.next;
        if (p == end)
            break;
        previous = field;
        // Most files separate by one character that a number follows at once.
        if (*p == separator && p + 1 < end && (isDigit(p[1]) || p[1] == '-')) {
            ++p;
            continue;
        }
        if (isBlank(*p)) {
            const char* const next = skipBlanks(p);
            if (next == end)
                break;
            if (blanks) {
                p = next;
                continue;
            }
            if (*next != separator)
                notAnInteger(field, p);
            p = next;
        } else if (*p != separator) {
            notAnInteger(field, p);
        }
        p = skipBlanks(p + 1);
        if (p == end) {
            if (m_trailingSeparator)
                break;
            missingNumber(p);
        }
        if (*p == separator)
            missingNumber(p);
    }
    return count;
}

// The array number and the word that start a line of the window's CSV; returns where the
// values start.
const char* Parser::readLabel(const char* p)
{
    const char separator = m_separatorCharacter;
    p = skipBlanks(p);
    const char* const field = p;
    long long arrayNumber = 0;
    const auto [afterNumber, error] = std::from_chars(p, lineEnd(), arrayNumber);
    if (error != std::errc() ||
        (afterNumber < lineEnd() && !isBlank(*afterNumber) && *afterNumber != separator))
        stopAt(field, "erwartet wird die Nummer des Feldes, gefunden " + fieldText(field));
    p = skipBlanks(afterNumber);
    if (p < lineEnd() && *p == separator)
        p = skipBlanks(p + 1);
    const char* const word = p;
    while (p < lineEnd() && !isBlank(*p) && *p != separator)
        ++p;
    const std::string_view kind(word, static_cast<std::size_t>(p - word));
    if (equalsIgnoringCase(kind, UnsortedWord)) {
        if (m_sortedLines > 0)
            stopAt(word, "ein unsortiertes Feld nach den sortierten; erwartet werden erst alle "
                         "unsortierten Felder, dann die sortierten");
        m_sortedLine = false;
    } else if (equalsIgnoringCase(kind, SortedWord)) {
        if (m_arrays == 0)
            stopAt(word, "ein sortiertes Feld vor dem ersten unsortierten; erwartet werden erst "
                         "alle unsortierten Felder, dann die sortierten");
        m_sortedLine = true;
    } else {
        stopAt(word, "erwartet wird „unsortiert“ oder „sortiert“, gefunden " + fieldText(word));
    }
    const long long expected = m_sortedLine ? m_sortedLines + 1 : m_arrays + 1;
    if (m_sortedLine && expected > m_arrays)
        stopAt(field, "ein sortiertes Feld " + std::to_string(expected) + ", aber nur " +
                          std::to_string(m_arrays) + " unsortierte");
    if (arrayNumber != expected)
        stopAt(field, "erwartet wird die Feldnummer " + std::to_string(expected) + ", gefunden " +
                          fieldText(field));
    p = skipBlanks(p);
    if (p < lineEnd() && *p == separator)
        p = skipBlanks(p + 1);
    return p;
}

// Whether the line is two numbers that may as well be one: joined by one comma and nothing
// else ("3,5"), or, where blanks separate, a number of one to three digits, one blank and three
// digits ("2 500").
bool Parser::isPair() const
{
    std::string_view s = m_line;
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    if (!s.empty() && (s.front() == '-' || s.front() == '+'))
        s.remove_prefix(1);
    const char joint = m_separator == Separator::Comma ? ',' : ' ';
    const std::size_t at = s.find(joint);
    if (at == std::string_view::npos || at == 0)
        return false;
    const std::string_view before = s.substr(0, at);
    const std::string_view after = s.substr(at + 1);
    const bool digits = !after.empty() && std::all_of(before.begin(), before.end(), isDigit) &&
                        std::all_of(after.begin(), after.end(), isDigit);
    if (m_separator == Separator::Comma)
        return digits;
    return m_separator == Separator::Blank && digits && before.size() <= 3 && after.size() == 3;
}

// Keeps whether every line so far is such a pair, and the first for the message.
void Parser::notePair(std::size_t count)
{
    if (m_labelled || (m_separator != Separator::Comma && m_separator != Separator::Blank)) {
        m_allPairs = false;
        return;
    }
    if (m_lineNumber == m_firstLine) {
        m_allPairs = count == 2 && isPair();
        if (m_allPairs) {
            const std::size_t start = offsetOf(skipBlanks(m_line.data()));
            std::string_view pair = m_line.substr(start);
            while (!pair.empty() && isSpace(pair.back()))
                pair.remove_suffix(1);
            m_firstPair = pair;
            m_firstPairColumn = columnAt(m_line, start);
        }
        return;
    }
    m_allPairs = m_allPairs && isPair();
}

// A header with fewer fields than the first line of numbers, where commas between digits make
// up the difference: "Größe" over "1,62" is a column of decimals.
void Parser::checkAgainstHeader(std::size_t count)
{
    if (!m_sawHeader || m_labelled || m_separator != Separator::Comma || m_headerFields >= count)
        return;
    std::size_t joints = 0;
    const char* first = nullptr;
    for (const char* p = m_line.data() + 1; p + 1 < lineEnd(); ++p)
        if (*p == ',' && isDigit(p[-1]) && isDigit(p[1])) {
            ++joints;
            if (first == nullptr)
                first = p;
        }
    if (count - joints > m_headerFields)
        return;
    const char* start = first;
    while (start > m_line.data() && isDigit(start[-1]))
        --start;
    if (start > m_line.data() && (start[-1] == '-' || start[-1] == '+'))
        --start;
    const char* stop = first + 1;
    while (stop < lineEnd() && isDigit(*stop))
        ++stop;
    const std::string_view decimal(start, static_cast<std::size_t>(stop - start));
    const std::string_view whole(start, static_cast<std::size_t>(first - start));
    const std::string_view part(first + 1, static_cast<std::size_t>(stop - first - 1));
    const std::string header = number(m_headerFields) +
                               (m_headerFields == 1 ? " Spalte" : " Spalten") + ", diese Zeile " +
                               number(count) + " Zahlen, wenn jedes Komma trennt";
    const std::string hint = "Zahlen durch Komma und Leerzeichen trennen, etwa „" +
                             std::string(whole) + ", " + std::string(part) + "“";
    if (count - joints == m_headerFields)
        stopAt(start, quoted(decimal) + " ist eine Dezimalzahl" + std::string(OnlyIntegers) +
                          " (die Kopfzeile hat " + header + "; für ganze Zahlen " + hint + ")");
    stopAt(m_line.data() + (skipBlanks(m_line.data()) - m_line.data()),
           "die Kopfzeile hat " + header + "; Kommas zwischen Ziffern wie in " + quoted(decimal) +
               " können Dezimalkommas sein" + std::string(OnlyIntegers) + " (für ganze Zahlen " +
               hint + ")");
}

void Parser::readLine()
{
    if (m_shape == Shape::Unknown)
        decideSeparator();
    if (m_limits.firstArrayOnly && m_shape == Shape::Rows && !isPair()) {
        // Only the first array is wanted, and this line shows it is no column of decimals.
        m_allPairs = false;
        m_done = true;
        return;
    }
    const char* p = m_line.data();
    if (m_labelled)
        p = readLabel(p);
    std::vector<std::int32_t>& out = m_sortedLine ? m_scratch : m_data.values;
    m_scratch.clear();
    const auto maxElements = static_cast<std::size_t>(m_limits.maxElements);
    const auto tooManyElements = [this, maxElements](const char* at) {
        stopAt(at, "hier steht die " + number(maxElements + 1) + ". Zahl; ein Feld hat höchstens " +
                       number(maxElements) + " Elemente");
    };

    switch (m_shape) {
    case Shape::Unknown: {
        m_firstLine = m_lineNumber;
        const std::size_t count = readNumbers(p, out, maxElements, tooManyElements);
        checkAgainstHeader(count);
        const std::size_t rest = m_expected > m_doneBytes ? m_expected - m_doneBytes : m_pieceRest;
        const std::size_t lineBytes = m_line.size() + 1;
        if (count == 1 && !m_labelled) {
            m_shape = Shape::Column;
            m_data.values.reserve(std::min(maxElements, rest / lineBytes + 2));
            break;
        }
        if (count < static_cast<std::size_t>(MinReadElements))
            stopAt(lineEnd(), "ein Feld braucht mindestens " + number(MinReadElements) +
                                  " Elemente, dieses hat " + number(count));
        m_shape = Shape::Rows;
        m_elements = count;
        m_arrays = 1;
        notePair(count);
        if (m_limits.firstArrayOnly) {
            m_done = !m_allPairs;
            break;
        }
        const auto arrays = std::min<std::size_t>(static_cast<std::size_t>(m_limits.maxArrays),
                                                  rest / lineBytes + 2);
        m_data.values.reserve(arrays * count);
        break;
    }
    case Shape::Rows: {
        if (!m_sortedLine && m_arrays == m_limits.maxArrays)
            stopAt(m_line.data(), "hier beginnt das " + number(std::size_t(m_arrays) + 1) +
                                      ". Feld; höchstens " + number(std::size_t(m_arrays)) +
                                      " Felder, eines je Zeile");
        const std::size_t count = readNumbers(p, out, m_elements, [this](const char* at) {
            stopAt(at, "Zeile " + number(m_firstLine) + " hat " + number(m_elements) +
                           " Zahlen, diese Zeile mehr; alle Felder müssen gleich lang sein");
        });
        if (count < m_elements)
            stopAt(lineEnd(), "Zeile " + number(m_firstLine) + " hat " + number(m_elements) +
                                  " Zahlen, diese Zeile nur " + number(count) +
                                  "; alle Felder müssen gleich lang sein");
        if (m_sortedLine)
            ++m_sortedLines;
        else
            ++m_arrays;
        notePair(count);
        break;
    }
    case Shape::Column:
        if (m_data.values.size() == maxElements)
            tooManyElements(skipBlanks(p));
        readNumbers(p, out, 1, [this](const char* at) {
            stopAt(at, "Zeile " + number(m_firstLine) +
                           " hat eine Zahl (ein Feld, eine Zahl je Zeile), diese Zeile mehr; "
                           "alle Zeilen brauchen gleich viele Zahlen");
        });
        break;
    }
}

ArrayData Parser::finish()
{
    if (m_empty)
        stopWith(0, 0, "ist leer; " + expectedFormats());
    switch (m_shape) {
    case Shape::Unknown:
        stopWith(0, 0,
                 std::string(m_sawHeader ? "enthält nach der Kopfzeile keine Zahlen; "
                                         : "enthält keine Zahlen; ") +
                     expectedFormats());
    case Shape::Column:
        if (m_data.values.size() < static_cast<std::size_t>(MinReadElements))
            stopWith(0, 0,
                     "enthält nur eine Zahl; ein Feld braucht mindestens " +
                         number(MinReadElements) + " Elemente");
        m_data.arrays = 1;
        m_data.elements = static_cast<int>(m_data.values.size());
        break;
    case Shape::Rows:
        if (m_allPairs) {
            const std::string pair = m_firstPair;
            const char joint = m_separator == Separator::Comma ? ',' : ' ';
            const std::size_t at = pair.find(joint);
            const std::string apart = pair.substr(0, at) + ", " + pair.substr(at + 1);
            if (m_separator == Separator::Comma)
                stopWith(m_firstLine, m_firstPairColumn,
                         quoted(pair) +
                             " ist eine Dezimalzahl oder ein Feld aus zwei Zahlen: jede Zeile "
                             "hat zwei Zahlen mit einem Komma ohne Leerzeichen dazwischen" +
                             std::string(OnlyIntegers) + "; für Felder aus zwei Zahlen „" + apart +
                             "“ oder „" + pair.substr(0, at) + " " + pair.substr(at + 1) +
                             "“ schreiben");
            stopWith(m_firstLine, m_firstPairColumn,
                     quoted(pair) +
                         " ist eine Zahl mit Tausendertrennzeichen oder ein Feld aus zwei Zahlen: "
                         "jede Zeile hat eine Zahl, ein Leerzeichen und drei Ziffern" +
                         std::string(NoGrouping) + "; für Felder aus zwei Zahlen „" + apart +
                         "“ schreiben");
        }
        m_data.arrays = m_limits.firstArrayOnly ? 1 : m_arrays;
        m_data.elements = static_cast<int>(m_elements);
        m_data.values.resize(std::size_t(m_data.arrays) * m_elements);
        break;
    }
    m_data.header = m_header;
    return std::move(m_data);
}

// Reads the arrays from a text that comes in pieces as readSome hands them out, expectedBytes
// long where that is known (0 otherwise). Holds at most the longest line a reading takes and
// one piece more.
ArrayData readPieces(const detail::ReadSome& readSome, std::size_t expectedBytes,
                     std::size_t bufferBytes, const ArrayLimits& limits,
                     const ReadProgress& progress, detail::PieceStats* stats = nullptr)
{
    Parser parser(limits, progress, expectedBytes);
    // Grows when a line is longer.
    std::string buffer(bufferBytes, '\0');
    std::size_t used = 0;
    std::size_t total = 0;
    for (;;) {
        if (used == buffer.size())
            buffer.resize(buffer.size() * 2);
        if (stats) {
            stats->largestBuffer = std::max(stats->largestBuffer, buffer.size());
            stats->searchedBytes = parser.searchedBytes();
        }
        const std::size_t n = readSome(buffer.data() + used, buffer.size() - used);
        used += n;
        total += n;
        if (total > MaxArrayTextBytes)
            stopWith(0, 0, tooLargeMessage(MaxArrayTextBytes));
        const bool last = n == 0;
        const std::size_t taken = parser.feed({buffer.data(), used}, last);
        if (stats)
            stats->searchedBytes = parser.searchedBytes();
        if (last || parser.done())
            return parser.finish();
        // The unfinished line to the front, unless it is there already.
        if (taken > 0) {
            std::memmove(buffer.data(), buffer.data() + taken, used - taken);
            used -= taken;
        }
    }
}

// Reads the arrays from fd as it comes. Waits for data in steps of 100 ms, asking progress in
// between.
ArrayData readArrays(int fd, std::size_t expectedBytes, const ArrayLimits& limits,
                     const ReadProgress& progress)
{
    std::size_t total = 0;
    const auto readSome = [&](char* into, std::size_t most) -> std::size_t {
        for (;;) {
            pollfd entry{fd, POLLIN, 0};
            const int ready = ::poll(&entry, 1, 100);
            if (ready < 0 && errno != EINTR)
                stopWith(0, 0, "lässt sich nicht lesen (" + systemReason(errno) + ")");
            if (ready <= 0) {
                // Nothing to read yet: a FIFO without a writer, a terminal.
                if (progress && !progress(total, expectedBytes))
                    throw Stop{{0, 0, {}, true}};
                continue;
            }
            const ssize_t n = ::read(fd, into, most);
            if (n >= 0) {
                total += static_cast<std::size_t>(n);
                return static_cast<std::size_t>(n);
            }
            if (errno != EINTR && errno != EAGAIN)
                stopWith(0, 0, "lässt sich nicht lesen (" + systemReason(errno) + ")");
        }
    };
    return readPieces(readSome, expectedBytes, ReadChunk, limits, progress);
}

template <class Read> std::variant<ArrayData, ReadProblem> stopped(Read read)
{
    try {
        return read();
    } catch (Stop& stop) {
        return std::move(stop.problem);
    }
}

} // namespace

std::size_t maxLineBytes(const ArrayLimits& limits)
{
    return (static_cast<std::size_t>(limits.maxElements) + 2) * 16 + (std::size_t{64} << 10);
}

std::variant<ArrayData, ReadProblem> parseArrays(std::string_view text, const ArrayLimits& limits,
                                                 const ReadProgress& progress)
{
    return stopped([&] {
        if (text.size() > MaxArrayTextBytes)
            stopWith(0, 0, tooLargeMessage(MaxArrayTextBytes));
        Parser parser(limits, progress, text.size());
        parser.feed(text, true);
        return parser.finish();
    });
}

std::string describeProblem(std::string_view subject, std::string_view place,
                            const ReadProblem& problem)
{
    if (problem.line == 0)
        return std::string(subject) + " " + problem.message;
    return std::string(place) + ", Zeile " + number(problem.line) + ", Spalte " +
           number(problem.column) + ": " + problem.message;
}

std::variant<ArrayData, ReadProblem>
readArrayFile(const std::string& path, const ArrayLimits& limits, const ReadProgress& progress)
{
    // Not blocking, so that a FIFO without a writer opens at once and is waited for in poll.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return ReadProblem{0, 0, "gibt es nicht", false};
        if (error == EACCES || error == EPERM)
            return ReadProblem{0, 0, "darf nicht gelesen werden (keine Leseberechtigung)", false};
        return ReadProblem{0, 0, "lässt sich nicht öffnen (" + systemReason(error) + ")", false};
    }
    const auto result = stopped([&] {
        struct stat info = {};
        if (::fstat(fd, &info) != 0)
            stopWith(0, 0, "lässt sich nicht lesen (" + systemReason(errno) + ")");
        if (S_ISDIR(info.st_mode))
            stopWith(0, 0, "ist ein Ordner, keine Datei");
        const bool regular = S_ISREG(info.st_mode);
        if (regular && static_cast<std::size_t>(info.st_size) > MaxArrayTextBytes)
            stopWith(0, 0, tooLargeMessage(MaxArrayTextBytes));
        return readArrays(fd, regular ? static_cast<std::size_t>(info.st_size) : 0, limits,
                          progress);
    });
    ::close(fd);
    return result;
}

std::variant<ArrayData, ReadProblem> detail::parseInPieces(std::string_view text,
                                                           std::size_t pieceBytes,
                                                           const ArrayLimits& limits,
                                                           PieceStats* stats)
{
    const auto readSome = [&text, pieceBytes](char* into, std::size_t most) {
        const std::size_t n = std::min({most, pieceBytes, text.size()});
        std::memcpy(into, text.data(), n);
        text.remove_prefix(n);
        return n;
    };
    return stopped(
        [&] { return readPieces(readSome, text.size(), pieceBytes, limits, {}, stats); });
}

std::variant<ArrayData, ReadProblem> readArraysFrom(int fd, const ArrayLimits& limits,
                                                    const ReadProgress& progress)
{
    return stopped([&] { return readArrays(fd, 0, limits, progress); });
}

std::string arraysToCsv(const ArrayTable& unsorted, const ArrayTable* sorted, int arrays,
                        int elements, std::optional<int> sortedArrays)
{
    std::string text = "feld,art";
    for (int i = 1; i <= elements; ++i)
        text += ",e" + std::to_string(i);
    text += '\n';
    // Values of the window's fills take up to six characters and a comma.
    text.reserve(text.size() +
                 std::size_t(arrays) * (sorted ? 2 : 1) * (std::size_t(elements) * 7 + 16));
    // One line at a time into a buffer that holds the longest, so that the values cost no
    // check of the text's capacity.
    std::vector<char> line(std::size_t(elements) * 12 + 32);
    const auto writeTable = [&](const ArrayTable& table, std::string_view kind, int count) {
        for (int r = 1; r <= count; ++r) {
            char* p = std::to_chars(line.data(), line.data() + 16, r).ptr;
            *p++ = ',';
            p = std::copy(kind.begin(), kind.end(), p);
            for (const std::int32_t value : std::span(table.array(r), std::size_t(elements))) {
                *p++ = ',';
                p = std::to_chars(p, p + 11, value).ptr;
            }
            *p++ = '\n';
            text.append(line.data(), p);
        }
    };
    writeTable(unsorted, UnsortedWord, arrays);
    if (sorted)
        writeTable(*sorted, SortedWord, std::clamp(sortedArrays.value_or(arrays), 0, arrays));
    return text;
}

void writeUnsorted(const ArrayData& data, ArrayStore& store)
{
    for (int r = 1; r <= data.arrays; ++r)
        std::ranges::copy(data.array(r), store.UnsortedArrays.array(r));
}

} // namespace core

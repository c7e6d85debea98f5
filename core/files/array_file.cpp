#include "core/files/array_file.h"

#include "core/files/output_file.h"
#include "core/text/printable_text.h"

#include <algorithm>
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
// the processor's cache when it is parsed. A longer line grows it.
constexpr std::size_t ReadChunk = std::size_t{256} << 10;
// How far a binary file shows itself by a NUL byte; text never holds one.
constexpr std::size_t NulSearch = std::size_t{64} << 10;
// The characters of a wrong field a message shows.
constexpr std::size_t ShownCharacters = 30;
// The words of the window's CSV.
constexpr std::string_view UnsortedWord = "unsortiert";
constexpr std::string_view SortedWord = "sortiert";

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isSeparator(char c)
{
    return c == ',' || c == ';';
}

bool endsField(char c)
{
    return isBlank(c) || isSeparator(c);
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

// The field that starts at `start`, up to a blank, separator or the end, for a message.
std::string fieldText(std::string_view line, std::size_t start)
{
    std::size_t end = start;
    while (end < line.size() && !endsField(line[end]))
        ++end;
    std::string_view field = line.substr(start, end - start);
    std::size_t characters = 0;
    std::size_t cut = 0;
    while (cut < field.size() && characters < ShownCharacters) {
        const std::size_t n = std::max<std::size_t>(1, utf8Length(field, cut));
        cut = std::min(field.size(), cut + n);
        ++characters;
    }
    std::string text = "„" + printableText(field.substr(0, cut));
    return text + (cut < field.size() ? "…“" : "“");
}

bool equalsIgnoringCase(std::string_view text, std::string_view word)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return std::equal(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b;
    });
}

// Reads an integer that fills `field` alone: an optional sign, then digits.
bool isInteger(std::string_view field)
{
    if (field.size() > 1 && field.front() == '+' && isDigit(field[1]))
        field.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return end == field.data() + field.size() &&
           (error == std::errc() || error == std::errc::result_out_of_range);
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

// Reads the text piece by piece, each piece ending at a line end (but the last), so that a file
// is read as it comes and never held whole.
class Parser
{
public:
    // expectedBytes: how long the whole text is, 0 when unknown.
    Parser(const ArrayLimits& limits, const ReadProgress& progress, std::size_t expectedBytes)
        : m_limits(limits), m_progress(progress), m_expected(expectedBytes)
    {}

    // Reads the complete lines at the start of text, and all of it when it is the last piece;
    // returns how many bytes it took. Throws Stop.
    std::size_t feed(std::string_view text, bool last);
    ArrayData finish();

private:
    enum class Shape { Unknown, Rows, Column };

    void start(std::string_view text);
    void checkForNulBytes(std::string_view text, std::size_t start) const;
    bool readHeader();
    void readLine();
    const char* readLabel(const char* p);
    template <class TooMany>
    std::size_t readNumbers(const char* p, std::vector<std::int32_t>& out, std::size_t most,
                            TooMany tooMany);

    std::size_t offsetOf(const char* p) const
    {
        return static_cast<std::size_t>(p - m_line.data());
    }
    [[noreturn]] void stopAt(const char* p, std::string message) const
    {
        stopWith(m_lineNumber, columnAt(m_line, offsetOf(p)), std::move(message));
    }
    [[noreturn]] void unexpected(const char* where, const char* field) const;
    [[noreturn]] void noText(const char* where) const;
    [[noreturn]] void missingNumber(const char* p) const
    {
        stopAt(p, p == lineEnd() ? "nach dem letzten Trennzeichen fehlt eine Zahl"
                                 : "vor diesem Trennzeichen fehlt eine Zahl");
    }
    const char* lineEnd() const { return m_line.data() + m_line.size(); }
    const char* skipBlanks(const char* p) const
    {
        while (p < lineEnd() && isBlank(*p))
            ++p;
        return p;
    }

    ArrayLimits m_limits;
    const ReadProgress& m_progress;
    std::size_t m_expected;
    std::size_t m_nextReport = ReportEvery;
    // Bytes of the text before the current line's end.
    std::size_t m_done = 0;
    // Bytes left in the current piece after the current line, when the whole is unknown.
    std::size_t m_pieceRest = 0;

    bool m_started = false;
    bool m_empty = true;
    bool m_headerPossible = true;
    bool m_sawHeader = false;
    std::string_view m_line;
    std::size_t m_lineNumber = 0;

    Shape m_shape = Shape::Unknown;
    // The window's CSV: every line starts with its array's number and "unsortiert" or
    // "sortiert".
    bool m_labelled = false;
    bool m_sortedLine = false;
    int m_sortedLines = 0;
    std::size_t m_firstLine = 0;
    std::size_t m_elements = 0;
    int m_arrays = 0;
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

    while (position < text.size()) {
        const std::size_t newline = text.find('\n', position);
        if (newline == std::string_view::npos && !last)
            break;
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        m_line = text.substr(position, end - position);
        if (!m_line.empty() && m_line.back() == '\r')
            m_line.remove_suffix(1);
        ++m_lineNumber;
        const std::size_t before = position;
        position = std::min(end + 1, text.size());
        m_done += position - before;
        m_pieceRest = text.size() - position;
        if (m_progress && m_done >= m_nextReport) {
            m_nextReport = m_done + ReportEvery;
            if (!m_progress(m_done, m_expected))
                throw Stop{{0, 0, {}, true}};
        }

        if (skipBlanks(m_line.data()) == lineEnd())
            continue;
        if (std::exchange(m_headerPossible, false) && readHeader()) {
            m_sawHeader = true;
            continue;
        }
        readLine();
    }
    return position;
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

// A first line none of whose fields is a number names the columns: it is passed over, and
// tells whether the window's CSV follows.
bool Parser::readHeader()
{
    std::vector<std::string_view> fields;
    for (std::size_t k = 0; k < m_line.size();) {
        if (endsField(m_line[k])) {
            ++k;
            continue;
        }
        const std::size_t start = k;
        while (k < m_line.size() && !endsField(m_line[k]))
            ++k;
        fields.push_back(m_line.substr(start, k - start));
    }
    for (const std::string_view field : fields)
        if (isInteger(field))
            return false;
    for (std::size_t k = 0; k < m_line.size();) {
        if (startsNoText(m_line, k))
            noText(m_line.data() + k);
        k += utf8Length(m_line, k);
    }
    m_labelled = fields.size() >= 2 && equalsIgnoringCase(fields[0], "feld") &&
                 equalsIgnoringCase(fields[1], "art");
    return true;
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

void Parser::unexpected(const char* where, const char* field) const
{
    if (where < lineEnd() && isSeparator(*where) && where == field)
        missingNumber(where);
    if (where < lineEnd() && startsNoText(m_line, offsetOf(where)))
        noText(where);
    stopAt(field, "erwartet wird eine ganze Zahl, gefunden " + fieldText(m_line, offsetOf(field)));
}

// Reads the numbers from p to the end of the line into out. Before the number that would be
// the (most + 1)th, calls tooMany with where it starts, which must not return.
template <class TooMany>
std::size_t Parser::readNumbers(const char* p, std::vector<std::int32_t>& out, std::size_t most,
                                TooMany tooMany)
{
    const char* const end = lineEnd();
    std::size_t count = 0;
    p = skipBlanks(p);
    while (p < end) {
        const char* const field = p;
        const auto [value, next] = readInteger(p, end);
        if (next == field)
            unexpected(p, field);
        if (next == nullptr)
            stopAt(field, fieldText(m_line, offsetOf(field)) +
                              " liegt außerhalb der ganzen Zahlen mit 32 Bit (−2147483648 bis "
                              "2147483647)");
        if (count == most)
            tooMany(field);
        out.push_back(value);
        ++count;
        p = next;
        if (p == end)
            break;
        // Most files separate by one character that a number follows at once.
        if (isSeparator(*p) && p + 1 < end && (isDigit(p[1]) || p[1] == '-')) {
            ++p;
            continue;
        }
        if (!endsField(*p))
            unexpected(p, field);
        p = skipBlanks(p);
        if (p < end && isSeparator(*p)) {
            p = skipBlanks(p + 1);
            if (p == end || isSeparator(*p))
                missingNumber(p);
        }
    }
    return count;
}

// The array number and the word that start a line of the window's CSV; returns where the
// values start.
const char* Parser::readLabel(const char* p)
{
    p = skipBlanks(p);
    const char* const field = p;
    long long arrayNumber = 0;
    const auto [afterNumber, error] = std::from_chars(p, lineEnd(), arrayNumber);
    if (error != std::errc() || (afterNumber < lineEnd() && !endsField(*afterNumber)))
        stopAt(field, "erwartet wird die Nummer des Feldes, gefunden " +
                          fieldText(m_line, offsetOf(field)));
    p = skipBlanks(afterNumber);
    if (p < lineEnd() && isSeparator(*p))
        p = skipBlanks(p + 1);
    const char* const word = p;
    while (p < lineEnd() && !endsField(*p))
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
        stopAt(word, "erwartet wird „unsortiert“ oder „sortiert“, gefunden " +
                         fieldText(m_line, offsetOf(word)));
    }
    const long long expected = m_sortedLine ? m_sortedLines + 1 : m_arrays + 1;
    if (m_sortedLine && expected > m_arrays)
        stopAt(field, "ein sortiertes Feld " + std::to_string(expected) + ", aber nur " +
                          std::to_string(m_arrays) + " unsortierte");
    if (arrayNumber != expected)
        stopAt(field, "erwartet wird die Feldnummer " + std::to_string(expected) + ", gefunden " +
                          fieldText(m_line, offsetOf(field)));
    p = skipBlanks(p);
    if (p < lineEnd() && isSeparator(*p))
        p = skipBlanks(p + 1);
    return p;
}

void Parser::readLine()
{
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
        const std::size_t rest = m_expected > m_done ? m_expected - m_done : m_pieceRest;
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
        m_data.arrays = m_arrays;
        m_data.elements = static_cast<int>(m_elements);
        break;
    }
    return std::move(m_data);
}

// Reads the arrays from fd as it comes, expectedBytes long where that is known (0 otherwise).
// Waits for data in steps of 100 ms, asking progress in between.
// Reads the arrays from a text that comes in pieces as readSome hands them out, expectedBytes
// long where that is known (0 otherwise).
ArrayData readPieces(const detail::ReadSome& readSome, std::size_t expectedBytes,
                     std::size_t bufferBytes, const ArrayLimits& limits,
                     const ReadProgress& progress)
{
    Parser parser(limits, progress, expectedBytes);
    // Grows when a line is longer.
    std::string buffer(bufferBytes, '\0');
    std::size_t used = 0;
    std::size_t total = 0;
    for (;;) {
        if (used == buffer.size())
            buffer.resize(buffer.size() * 2);
        const std::size_t n = readSome(buffer.data() + used, buffer.size() - used);
        used += n;
        total += n;
        if (total > MaxArrayTextBytes)
            stopWith(0, 0, tooLargeMessage(MaxArrayTextBytes));
        const bool last = n == 0;
        const std::size_t taken = parser.feed({buffer.data(), used}, last);
        if (last)
            return parser.finish();
        std::memmove(buffer.data(), buffer.data() + taken, used - taken);
        used -= taken;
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

std::variant<ArrayData, ReadProblem>
detail::parseInPieces(std::string_view text, std::size_t pieceBytes, const ArrayLimits& limits)
{
    const auto readSome = [&text, pieceBytes](char* into, std::size_t most) {
        const std::size_t n = std::min({most, pieceBytes, text.size()});
        std::memcpy(into, text.data(), n);
        text.remove_prefix(n);
        return n;
    };
    return stopped([&] { return readPieces(readSome, text.size(), pieceBytes, limits, {}); });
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

#pragma once

#include "core/arrays/array_store.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace core {

// Arrays of the user's own, read from text (a file, standard input, the clipboard) by the one
// reader both programs share, and written back in the form it reads.
//
// What the reader takes, in UTF-8 with or without a byte order mark, lines ending in LF or
// CR LF, blank lines anywhere:
// - one array per line, its numbers separated by commas, semicolons, blanks or tabs; which of
//   them the text's first line of numbers decides for the whole text. A comma or semicolon may
//   have blanks around it, and every line may end in one more separator (as Excel writes);
// - one number per line: a single array;
// - a header line first whose fields are words (a spreadsheet's column names): a first line
//   any field of which starts like a number is data;
// - numbers in double quotes, as spreadsheets quote fields ("1","2","3");
// - the window's own CSV (arraysToCsv): the header "feld,art,e1,…", then one line per array
//   with its number and "unsortiert", and after a sort the same again with "sortiert". The
//   sorted lines are checked for their form and otherwise passed over: sorting gives them.
// Every value is a signed 32-bit integer, every array has the same length.
//
// The reader never guesses. Decimals ("1,62" where semicolons, tabs or blanks separate, "2.5"),
// thousands separators ("1.000", "1 000" with a blank, U+00A0 or U+202F), exponents, hexadecimal
// numbers, other digits than 0 to 9 and other minus signs than "-" are refused with their line,
// column and reason. So is a text in which every line is two numbers joined by one comma without
// a blank ("3,5": a column of decimals or arrays of two?), or two numbers of which the second has
// three digits after one blank ("2 500"), and a text whose header has fewer fields than its
// lines where commas between digits would make up the difference ("Größe" over "1,62").

// The fewest elements an array read from text may have: one leaves nothing to sort.
inline constexpr int MinReadElements = 2;

// The most text one reading takes. MaxArrays arrays of MaxElements values, each written with
// sign and separator in 12 bytes, twice over in a file that holds them sorted as well, fit;
// anything larger is no array file.
inline constexpr std::size_t MaxArrayTextBytes = std::size_t{256} << 20;

// How many arrays, and how many elements each, a reading takes.
struct ArrayLimits
{
    int maxArrays = MaxArrays;
    int maxElements = MaxElements;
    // Take the first array and stop reading there (what follows it is neither read nor
    // checked), as for one array to watch.
    bool firstArrayOnly = false;
};

// The longest line a reading takes, in bytes: 16 for each number a line may hold, enough for
// "-2147483648" in quotes with a separator and blanks, and 64 KiB more. A longer line is refused
// as soon as it passes this, before the rest of it is read, so that no text makes the reader
// hold more than a few times the largest array it may keep.
std::size_t maxLineBytes(const ArrayLimits& limits);

// Arrays read from text: `arrays` arrays of `elements` values each, one after the other.
struct ArrayData
{
    int arrays = 0;
    int elements = 0;
    std::vector<std::int32_t> values;
    // The header line passed over, printable and cut to a few dozen characters, for the message
    // of a successful load ("Kopfzeile „Größe“ übersprungen"); empty when there was none (or it
    // was the window's own CSV header).
    std::string header = {};

    // Array r, 1..arrays.
    std::span<const std::int32_t> array(int r) const
    {
        return {values.data() + std::size_t(r - 1) * std::size_t(elements), std::size_t(elements)};
    }
};

// Why a reading gave no arrays, in German: where (line and column from 1, the column counting
// characters; line 0 for the text or file as a whole) and what was expected there.
struct ReadProblem
{
    std::size_t line = 0;
    std::size_t column = 0;
    std::string message;
    // Stopped because the progress callback asked to, not for anything in the text.
    bool cancelled = false;
};

// Reading runs out of memory as any code does, with std::bad_alloc, having given back what it
// took; the caller says so ("nicht genug Arbeitsspeicher").

// Told now and then how many bytes are done of how many (0 when unknown); returning false
// stops the reading, which then gives a cancelled ReadProblem.
using ReadProgress = std::function<bool(std::size_t done, std::size_t total)>;

// The arrays text holds, or the first problem in it.
std::variant<ArrayData, ReadProblem> parseArrays(std::string_view text,
                                                 const ArrayLimits& limits = {},
                                                 const ReadProgress& progress = {});

// The problem as a sentence without its full stop: "„a.csv“, Zeile 3, Spalte 7: erwartet wird
// eine ganze Zahl, gefunden „x“" or, for the text as a whole, "„a.csv“ ist leer". `subject`
// names the source at the start of a sentence ("„a.csv“", "Die Zwischenablage"), `place`
// before a line number ("„a.csv“", "Zwischenablage").
std::string describeProblem(std::string_view subject, std::string_view place,
                            const ReadProblem& problem);

// The arrays in the file at path, read as it comes (never held whole), and at most
// MaxArrayTextBytes of it. Never blocks for longer than 100 ms without asking progress: a FIFO
// without a writer is waited for until progress says stop. Problems with the file itself (none
// there, not allowed, a folder, too large) are for line 0.
std::variant<ArrayData, ReadProblem> readArrayFile(const std::string& path,
                                                   const ArrayLimits& limits = {},
                                                   const ReadProgress& progress = {});

// The same for an open descriptor, such as standard input, read to its end.
std::variant<ArrayData, ReadProblem> readArraysFrom(int fd, const ArrayLimits& limits = {},
                                                    const ReadProgress& progress = {});

namespace detail {

// Hands out the next bytes of a text into `into`, at most `most` of them; 0 at its end.
using ReadSome = std::function<std::size_t(char* into, std::size_t most)>;

// What reading in pieces cost: how many bytes the search for line ends looked at, and the
// largest the buffer of unfinished lines grew.
struct PieceStats
{
    std::size_t searchedBytes = 0;
    std::size_t largestBuffer = 0;
};

// parseArrays with the text handed to the reader in pieces of at most pieceBytes, as a file is
// read: for tests that the pieces change nothing, and of what they cost.
std::variant<ArrayData, ReadProblem> parseInPieces(std::string_view text, std::size_t pieceBytes,
                                                   const ArrayLimits& limits = {},
                                                   PieceStats* stats = nullptr);

} // namespace detail

// Elements 1..arrays x elements of unsorted, and of sorted when given, as the window's CSV
// (see above); LF line ends. parseArrays reads it back to the same unsorted arrays. Of sorted,
// only the first sortedArrays when given: a sort that was stopped sorted no more.
std::string arraysToCsv(const ArrayTable& unsorted, const ArrayTable* sorted, int arrays,
                        int elements, std::optional<int> sortedArrays = std::nullopt);

// Writes data's arrays into elements 1..data.elements of arrays 1..data.arrays of
// UnsortedArrays, and touches nothing else of the store.
void writeUnsorted(const ArrayData& data, ArrayStore& store);

} // namespace core

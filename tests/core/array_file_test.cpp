// The one reader of the user's arrays: every form it takes, every problem with its place and
// reason (numbers of other kinds above all: decimals and thousands separators are refused,
// never read as other integers), spreadsheet exports as LibreOffice writes them, what reading
// costs, and the window's CSV read back to the same arrays.
#include "core/arrays/fill.h"
#include "core/arrays/random.h"
#include "core/files/array_file.h"
#include "counting_allocator.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Arrays = std::vector<std::vector<std::int32_t>>;

Arrays arraysOf(const core::ArrayData& data)
{
    Arrays arrays;
    for (int r = 1; r <= data.arrays; ++r)
        arrays.emplace_back(data.array(r).begin(), data.array(r).end());
    return arrays;
}

// A text that must read without any problem. The name becomes the test's suffix through the lambda
// that closes the instantiation, and expected lists the arrays in order.
struct GoodCase
{
    const char* name;
    std::string text;
    Arrays expected;
};

class ArrayReaderTest : public ::testing::TestWithParam<GoodCase>
{
};

// The text whole, and in pieces of one and of seven bytes as a file may come.
std::vector<std::variant<core::ArrayData, core::ReadProblem>>
readEveryWay(const std::string& text, const core::ArrayLimits& limits = {})
{
    // Each result must match on its own, so a case passes only if splitting the text changes
    // nothing. With one-byte pieces, every multi-byte character, the BOM and each CRLF are cut
    // across a piece border.
    return {core::parseArrays(text, limits), core::detail::parseInPieces(text, 1, limits),
            core::detail::parseInPieces(text, 7, limits)};
}

TEST_P(ArrayReaderTest, ReadsEveryForm)
{
    // FAIL returns from the test at the first result that is a problem, naming its place, so later
    // results are not checked.
    for (const auto& result : readEveryWay(GetParam().text)) {
        if (const auto* problem = std::get_if<core::ReadProblem>(&result))
            FAIL() << problem->line << ":" << problem->column << ": " << problem->message;
        // Compares the whole list, so the number and order of arrays and of elements all count.
        EXPECT_EQ(arraysOf(std::get<core::ArrayData>(result)), GetParam().expected);
    }
}

// pairs_written_apart reads „3, 5“ as two numbers, where every_line_a_comma_pair refuses „3,5“.
// column_with_header takes one number per line as a single array, skips the blank line and accepts
// +9. extremes reads -0000000000002147483648 as INT_MIN, so range goes by value and not by digit
// count. window_csv keeps only the unsorted lines, each feld's e1 and e2 as one array. The BOM is
// its own literal because a hex escape takes every following hex digit and would swallow the 1.
INSTANTIATE_TEST_SUITE_P(
    Forms, ArrayReaderTest,
    ::testing::Values(
        GoodCase{"pasted", "5 3 9 1 7 2 8 6 4 0", {{5, 3, 9, 1, 7, 2, 8, 6, 4, 0}}},
        GoodCase{"commas_crlf_bom",
                 "\xEF\xBB\xBF"
                 "1,2,3\r\n4,5,6\r\n",
                 {{1, 2, 3}, {4, 5, 6}}},
        GoodCase{"semicolons_with_blanks", " 1 ; 2;3\n\n4 ;5 ;\t6 \n", {{1, 2, 3}, {4, 5, 6}}},
        GoodCase{"tabs", "1\t2\t3\n4\t 5 \t6\n", {{1, 2, 3}, {4, 5, 6}}},
        GoodCase{"excel_separator_at_line_ends", "1;2;3;\r\n4;5;6;\r\n", {{1, 2, 3}, {4, 5, 6}}},
        GoodCase{"quoted", "\"1\",\"2\",\"3\"\n\"-4\", \"5\",6\n", {{1, 2, 3}, {-4, 5, 6}}},
        GoodCase{"pairs_written_apart", "3, 5\n2, 25\n", {{3, 5}, {2, 25}}},
        GoodCase{"column_with_header", "Werte\r\n5\r\n\r\n-3\r\n+9\r\n", {{5, -3, 9}}},
        GoodCase{"header_words_with_digits", "Messung 1;Messung 2\n5;7\n", {{5, 7}}},
        GoodCase{"extremes",
                 "-2147483648 +2147483647\n0 -0\n-0000000000002147483648 007",
                 {{INT_MIN, INT_MAX}, {0, 0}, {INT_MIN, 7}}},
        GoodCase{"spreadsheet_header", "\"a\";\"b\"\n1;2\n", {{1, 2}}},
        GoodCase{"window_csv",
                 "feld,art,e1,e2\n1,unsortiert,3,1\n2,unsortiert,5,4\n1,sortiert,1,3\n"
                 "2,sortiert,4,5\n",
                 {{3, 1}, {5, 4}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase
{
    const char* name;
    std::string text;
    // line and column count from 1; 0 and 0 mark a problem of the whole text, as in empty or
    // one_number.
    std::size_t line;
    std::size_t column;
    const char* message; // a part of it
    // Defaults to ArrayLimits{}. The too_many cases show its order: {3, 10} stops at the 4th
    // array, and {10, 3} at the 4th number of a row or a column.
    core::ArrayLimits limits{};
};

class ArrayReaderProblemTest : public ::testing::TestWithParam<BadCase>
{
};

TEST_P(ArrayReaderProblemTest, NamesLineColumnAndWhatWasExpected)
{
    const BadCase& c = GetParam();
    // No progress callback is passed, so no result may be marked cancelled.
    for (const auto& result : readEveryWay(c.text, c.limits)) {
        ASSERT_TRUE(std::holds_alternative<core::ReadProblem>(result)) << "read without a problem";
        const auto& problem = std::get<core::ReadProblem>(result);
        EXPECT_FALSE(problem.cancelled);
        EXPECT_EQ(problem.line, c.line) << problem.message;
        // Columns count characters, not bytes. In columns_count_characters „Größe “ is 6
        // characters but 8 bytes, so the byte 0xFF sits in column 7 rather than 9.
        EXPECT_EQ(problem.column, c.column) << problem.message;
        // Quoted fields appear in the message with their quotes, as in quoted_out_of_range and
        // decimal_in_quotes.
        EXPECT_NE(problem.message.find(c.message), std::string::npos) << problem.message;
    }
}

// quoted_out_of_range and unclosed_quote point at the opening quote in column 5, after the three
// columns of „"1"“ and a separator. shorter_line and csv_one_element point just past the last
// character, where a number is missing. line_too_long is refused in column 225569, one past the
// 225568 bytes its message names for default limits. nul_byte needs the length constructor, since
// the literal would otherwise end at the zero byte. utf16 splits its literal for the same
// hex-escape reason as the BOM.
INSTANTIATE_TEST_SUITE_P(
    Problems, ArrayReaderProblemTest,
    ::testing::Values(
        BadCase{"empty", "", 0, 0, "ist leer"},
        BadCase{"bom_alone", "\xEF\xBB\xBF", 0, 0, "ist leer"},
        BadCase{"blank_lines", " \n\t\r\n", 0, 0, "enthält keine Zahlen"},
        BadCase{"header_alone", "a,b\n", 0, 0, "nach der Kopfzeile keine Zahlen"},
        BadCase{"one_number", "7\n", 0, 0, "nur eine Zahl"},
        BadCase{"out_of_range", "1 2147483648", 1, 3, "„2147483648“ liegt außerhalb"},
        BadCase{"below_range", "-2147483649 1", 1, 1, "„-2147483649“ liegt außerhalb"},
        BadCase{"eleven_digits", "1 10000000000", 1, 3, "liegt außerhalb"},
        BadCase{"quoted_out_of_range", "\"1\";\"2147483648\"", 1, 5, "„\"2147483648\"“ liegt"},
        BadCase{"word", "1 2 x3 4", 1, 5, "eine ganze Zahl, gefunden „x3“"},
        BadCase{"sign_alone", "1 - 3", 1, 3, "gefunden „-“"},
        BadCase{"umlaut", "1 ä 3", 1, 3, "gefunden „ä“"},
        BadCase{"columns_count_characters", "Größe \xFF\n", 1, 7, "das Byte 0xFF"},
        // Decimals, wherever they stand, are refused with their reason.
        BadCase{"decimal_column_under_header", "Größe\n1,62\n1,75\n", 2, 1,
                "„1,62“ ist eine Dezimalzahl; es werden nur ganze Zahlen sortiert (die Kopfzeile "
                "hat 1 Spalte"},
        BadCase{"decimal_commas_between_semicolons", "1,5;2,5;3,5\n6,5;7,5;8,5\n", 1, 1,
                "„1,5“ ist eine Dezimalzahl; es werden nur ganze Zahlen sortiert"},
        BadCase{"decimal_comma_between_tabs", "1\t2,5\n", 1, 3, "„2,5“ ist eine Dezimalzahl"},
        BadCase{"decimal_comma_between_blanks", "1 2\n3 4,5\n", 2, 3, "„4,5“ ist eine Dezimalzahl"},
        BadCase{"decimal_commas_separated_by_blanks", "1,5 2,5 3,5\n", 1, 1,
                "„1,5“ ist eine Dezimalzahl"},
        BadCase{"decimal_point", "1 2.5 3", 1, 3, "„2.5“ ist eine Dezimalzahl"},
        BadCase{"decimal_point_first_line", "3.7\n1\n2", 1, 1, "„3.7“ ist eine Dezimalzahl"},
        BadCase{"decimal_in_quotes", "\"1,62\"\n\"1,75\"\n", 1, 1,
                "„\"1,62\"“ ist eine Dezimalzahl"},
        BadCase{"decimal_without_whole", "1;,5", 1, 3, "„,5“ ist eine Dezimalzahl"},
        BadCase{"every_line_a_comma_pair", "3,5\n2,25\n7,0\n1,5\n", 1, 1,
                "„3,5“ ist eine Dezimalzahl oder ein Feld aus zwei Zahlen: jede Zeile hat zwei "
                "Zahlen mit einem Komma ohne Leerzeichen dazwischen; es werden nur ganze Zahlen "
                "sortiert; für Felder aus zwei Zahlen „3, 5“ oder „3 5“ schreiben"},
        BadCase{"header_short_of_commas", "a,b\n1,2,3\n", 2, 1,
                "die Kopfzeile hat 2 Spalten, diese Zeile 3 Zahlen, wenn jedes Komma trennt"},
        // So are thousands separators, and numbers of other kinds.
        BadCase{"thousands_blank", "1 000\n2 500\n", 1, 1,
                "„1 000“ hat Tausendertrennzeichen (Leerzeichen); erwartet werden ganze Zahlen "
                "ohne Tausendertrennzeichen"},
        BadCase{"every_line_a_thousands_pair", "2 500\n1 250\n", 1, 1,
                "„2 500“ ist eine Zahl mit Tausendertrennzeichen oder ein Feld aus zwei Zahlen"},
        BadCase{"thousands_blank_between_semicolons", "1 000;2 000", 1, 1,
                "„1 000“ hat Tausendertrennzeichen (Leerzeichen)"},
        BadCase{"thousands_no_break_space", "7;1\u00A0000", 1, 3,
                "„1\u00A0000“ hat Tausendertrennzeichen (U+00A0 geschütztes Leerzeichen)"},
        BadCase{"thousands_narrow_space", "5 1\u202F000", 1, 3, "(U+202F schmales geschütztes"},
        BadCase{"thousands_points", "1.000.000;2", 1, 1,
                "„1.000.000“ hat Tausendertrennzeichen („.“)"},
        BadCase{"point_or_thousands", "2;1.500", 1, 3,
                "„1.500“ ist eine Dezimalzahl oder eine Zahl mit Tausendertrennzeichen"},
        BadCase{"blank_inside_a_field", "1;2 3\n", 1, 3,
                "„2 3“: Zahlen ohne Trennzeichen dazwischen; dieser Text trennt durch Semikolons"},
        BadCase{"exponents_first_line", "1e3 2e3 3e3\n5 6 7\n", 1, 1,
                "„1e3“ ist eine Zahl mit Exponent"},
        BadCase{"hexadecimal_first_line", "0x10 0x20\n1 2\n", 1, 1,
                "„0x10“ ist eine Hexadezimalzahl"},
        BadCase{"decimals_first_line", "1.5 2.5\n3 4\n", 1, 1, "„1.5“ ist eine Dezimalzahl"},
        BadCase{"full_width_digits", "１ ２ ３", 1, 1,
                "„１“ ist mit der Ziffer U+FF11 geschrieben"},
        BadCase{"unicode_minus", "−5 −3", 1, 1,
                "„−5“ beginnt mit dem Zeichen U+2212 Minuszeichen; erwartet wird das Minus „-“"},
        BadCase{"byte_order_mark_inside", "1 2\n\uFEFF3 4\n", 2, 1,
                "enthält das unsichtbare Zeichen U+FEFF Byte-Order-Mark"},
        // Separators and quotes.
        BadCase{"another_separator_later", "1 2\n3, 4\n", 2, 2,
                "ein Komma, wo dieser Text durch Leerzeichen trennt"},
        BadCase{"unclosed_quote", "\"1\",\"2\n", 1, 5, "wird in dieser Zeile nicht geschlossen"},
        BadCase{"quote_inside", "1,2\"3\n", 1, 3, "ein Anführungszeichen mitten im Feld"},
        BadCase{"after_the_quote", "\"1\"2,3\n", 1, 1, "nach dem schließenden Anführungszeichen"},
        BadCase{"separator_at_the_end_of_a_later_line", "1,2,3\n4,5,6,\n", 2, 7,
                "nach dem letzten Trennzeichen fehlt eine Zahl"},
        BadCase{"line_too_long", "1" + std::string(300000, ' ') + "2", 1, 225569,
                "die Zeile ist länger als 225568 Bytes"},
        BadCase{"shorter_line", "1 2 3\n4 5\n", 2, 4, "Zeile 1 hat 3 Zahlen, diese Zeile nur 2"},
        BadCase{"longer_line", "h\n1 2\n3 4 5\n", 3, 5, "Zeile 2 hat 2 Zahlen, diese Zeile mehr"},
        BadCase{"column_then_row", "1\n2\n3 4\n", 3, 3, "diese Zeile mehr"},
        BadCase{"empty_field", "1,,2", 1, 3, "vor diesem Trennzeichen fehlt eine Zahl"},
        BadCase{"nul_byte", std::string("1 2\n3\0 4", 8), 2, 2, "Nullbyte"},
        BadCase{"not_utf8", "1 2 \xFF", 1, 5, "das Byte 0xFF ist kein Text"},
        BadCase{"picture", "\x89PNG\r\n\x1A\n", 1, 1, "das Byte 0x89 ist kein Text"},
        BadCase{"utf16",
                "\xFF\xFE"
                "1",
                0, 0, "UTF-16"},
        BadCase{"lone_cr", "1 2\r3 4\n", 1, 4, "Wagenrücklauf (CR) ohne Zeilenvorschub"},
        BadCase{"too_many_arrays", "1 2\n3 4\n5 6\n7 8\n", 4, 1, "das 4. Feld", {3, 10}},
        BadCase{"too_many_in_a_row", "1 2 3 4", 1, 7, "die 4. Zahl", {10, 3}},
        BadCase{"too_many_in_a_column", "1\n2\n3\n4\n", 4, 1, "die 4. Zahl", {10, 3}},
        BadCase{"csv_wrong_number", "feld,art,e1,e2\n2,unsortiert,1,2\n", 2, 1,
                "erwartet wird die Feldnummer 1"},
        BadCase{"csv_wrong_word", "feld;art\n1;gemischt;1;2\n", 2, 3,
                "erwartet wird „unsortiert“ oder „sortiert“"},
        BadCase{"csv_sorted_first", "feld,art\n1,sortiert,1,2\n", 2, 3,
                "vor dem ersten unsortierten"},
        BadCase{"csv_unsorted_after_sorted",
                "feld,art\n1,unsortiert,2,1\n1,sortiert,1,2\n2,unsortiert,3,4\n", 4, 3,
                "nach den sortierten"},
        BadCase{"csv_sorted_without_unsorted",
                "feld,art\n1,unsortiert,2,1\n1,sortiert,1,2\n2,sortiert,1,2\n", 4, 1,
                "nur 1 unsortierte"},
        BadCase{"csv_one_element", "feld,art\n1,unsortiert,5\n", 2, 15, "mindestens 2 Elemente"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArrayReaderTest, DescribesWhereAndWhat)
{
    EXPECT_EQ(core::describeProblem("„a.csv“", "„a.csv“", {3, 7, "erwartet wird …", false}),
              "„a.csv“, Zeile 3, Spalte 7: erwartet wird …");
    EXPECT_EQ(
        core::describeProblem("Die Zwischenablage", "Zwischenablage", {0, 0, "ist leer", false}),
        "Die Zwischenablage ist leer");
}

// What the window saves it reads back exactly, with and without the sorted arrays, and with the
// extremes of the range.
TEST(ArrayReaderTest, WindowCsvRoundTrips)
{
    const auto store = std::make_unique<core::ArrayStore>();
    // Three arrays of 100, the sizes later passed to arraysToCsv and checked after reading.
    store->ArrayCount = 3;
    store->ElementCount = 100;
    core::Random random(7);
    core::fillArrays(*store, 0, random);
    // Places are (array, element) counted from 1. INT_MIN as element 1 of array 2 and INT_MAX as
    // element 100 of array 3 carry both ends of the range through the text.
    store->UnsortedArrays(2, 1) = INT_MIN;
    store->UnsortedArrays(3, 100) = INT_MAX;
    store->copyUnsortedToSorted();
    // Sorting each row gives sorted lines in order, as the window saves them; only the unsorted
    // arrays are compared after reading.
    for (int r = 1; r <= 3; ++r)
        std::sort(store->SortedArrays.array(r), store->SortedArrays.array(r) + 100);

    // The second pass hands nullptr for the sorted table; in both passes, what is read must equal
    // the unsorted arrays alone.
    const core::ArrayTable* const withAndWithoutSorted[] = {&store->SortedArrays, nullptr};
    for (const core::ArrayTable* sorted : withAndWithoutSorted) {
        const std::string text = core::arraysToCsv(store->UnsortedArrays, sorted, 3, 100);
        const auto result = core::parseArrays(text);
        ASSERT_TRUE(std::holds_alternative<core::ArrayData>(result))
            << std::get<core::ReadProblem>(result).message;
        const auto& data = std::get<core::ArrayData>(result);
        // The sizes are checked first, so std::equal, which takes its length from the read row,
        // compares all 100 elements.
        ASSERT_EQ(data.arrays, 3);
        ASSERT_EQ(data.elements, 100);
        for (int r = 1; r <= 3; ++r)
            EXPECT_TRUE(std::equal(data.array(r).begin(), data.array(r).end(),
                                   store->UnsortedArrays.array(r)))
                << "array " << r;
    }
}

// Writing loaded arrays touches exactly the elements they cover.
TEST(ArrayReaderTest, WritesOnlyTheLoadedElements)
{
    const auto store = std::make_unique<core::ArrayStore>();
    // 99 marks the first four places of three arrays in both tables, to tell touched elements from
    // untouched ones.
    for (int r = 1; r <= 3; ++r)
        for (int i = 1; i <= 4; ++i)
            store->UnsortedArrays(r, i) = store->SortedArrays(r, i) = 99;
    // Two arrays of three, stored row after row: array 1 gets 1 2 3 and array 2 gets 4 5 6, so
    // element (2, 3) is the sixth value, 6.
    core::writeUnsorted({2, 3, {1, 2, 3, 4, 5, 6}}, *store);
    EXPECT_EQ(store->UnsortedArrays(1, 1), 1);
    EXPECT_EQ(store->UnsortedArrays(2, 3), 6);
    // (1, 4) lies past the three loaded elements and (3, 1) past the two loaded arrays, so both
    // keep 99, as does SortedArrays.
    EXPECT_EQ(store->UnsortedArrays(1, 4), 99);
    EXPECT_EQ(store->UnsortedArrays(3, 1), 99);
    EXPECT_EQ(store->SortedArrays(1, 1), 99);
}

TEST(ArrayReaderTest, StopsWhenProgressSaysSo)
{
    // 1000 arrays of 1000 elements, 2 MB.
    std::string line;
    // 1000 times „7 “ is 2000 bytes; with the newline and 1000 lines, that makes 2,001,000 bytes.
    for (int i = 0; i < 1000; ++i)
        line += "7 ";
    std::string text;
    for (int r = 0; r < 1000; ++r)
        text += line + "\n";
    int calls = 0;
    // The callback returns whether to go on. ++calls < 1 is already false on the first call, so
    // reading stops there and yields a problem marked cancelled instead of arrays.
    const auto result = core::parseArrays(text, {}, [&calls](std::size_t done, std::size_t total) {
        EXPECT_LE(done, total);
        return ++calls < 1;
    });
    ASSERT_TRUE(std::holds_alternative<core::ReadProblem>(result));
    EXPECT_TRUE(std::get<core::ReadProblem>(result).cancelled);
    EXPECT_EQ(calls, 1);
}

// LibreOffice's own CSV exports in a German locale (fixtures/libreoffice/README.md): integers
// and a header are read, decimals and thousands separators refused with their reason.
TEST(SpreadsheetExportTest, LibreOfficeFilesAreReadOrRefusedRight)
{
    // The arrays every readable fixture must yield, the same whatever its separator or header.
    const Arrays integers = {{5, 3, 9, 1, 7, 2, 8, 6, 4, 0},
                             {-12, 40, 7, 7, -3, 1000, 25, -250, 0, 13}};
    const struct
    {
        const char* file;
        std::size_t line; // 0: read
        std::size_t column;
        const char* message; // the start of the problem, or the header passed over
    } cases[] = {
        {"ganze-zahlen.komma.csv", 0, 0, ""},
        {"ganze-zahlen.semikolon.csv", 0, 0, ""},
        {"ganze-zahlen.tab.csv", 0, 0, ""},
        {"kopfzeile.komma.csv", 0, 0, "\"Messung 1\",\"Messung 2\",\"Messu…"},
        {"kopfzeile.semikolon.csv", 0, 0, "\"Messung 1\";\"Messung 2\";\"Messu…"},
        {"dezimalzahlen.komma.csv", 2, 1,
         "„\"1,62\"“ ist eine Dezimalzahl; es werden nur ganze Zahlen sortiert"},
        {"dezimalzahlen.semikolon.csv", 2, 1,
         "„1,62“ ist eine Dezimalzahl; es werden nur ganze Zahlen sortiert"},
        {"dezimalzeilen.komma.csv", 1, 1, "„\"1,5\"“ ist eine Dezimalzahl"},
        {"dezimalzeilen.semikolon.csv", 1, 1, "„1,5“ ist eine Dezimalzahl"},
        {"dezimalzeilen.tab.csv", 1, 1, "„1,5“ ist eine Dezimalzahl"},
        {"tausender.komma.csv", 1, 1,
         "„1.000“ ist eine Dezimalzahl oder eine Zahl mit Tausendertrennzeichen"},
        {"tausender.semikolon.csv", 1, 1,
         "„1.000“ ist eine Dezimalzahl oder eine Zahl mit Tausendertrennzeichen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto result =
            core::readArrayFile(std::string(ARRAY_FIXTURES) + "/libreoffice/" + c.file);
        // Readable files also check the header: empty where there is none, otherwise the header
        // line cut to its first 30 characters plus an ellipsis, quotes and separators included.
        if (c.line == 0) {
            ASSERT_TRUE(std::holds_alternative<core::ArrayData>(result))
                << std::get<core::ReadProblem>(result).message;
            const auto& data = std::get<core::ArrayData>(result);
            EXPECT_EQ(arraysOf(data), integers);
            EXPECT_EQ(data.header, c.message);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<core::ReadProblem>(result));
        const auto& problem = std::get<core::ReadProblem>(result);
        EXPECT_EQ(problem.line, c.line);
        EXPECT_EQ(problem.column, c.column);
        // rfind at position 0 matches only at the start, so the message must begin with c.message.
        // The comma files show the refused field with its quotes, the others without.
        EXPECT_EQ(problem.message.rfind(c.message, 0), 0u) << problem.message;
    }
}

// Only the first array, as "Sortierablauf" takes one: what follows it is not read, unless the
// lines could be a column of decimals, which is refused as ever.
TEST(ArrayReaderTest, TakesTheFirstArrayAlone)
{
    // The third member asks for the first array alone, with limits of MaxArrays and MaxElements.
    const core::ArrayLimits first{core::MaxArrays, core::MaxElements, true};
    // Only „3 1 2“ is kept. The shorter „4 5“ and the word x, each a problem in a full read, are
    // not reported.
    for (const auto& result : readEveryWay("Werte\n3 1 2\n4 5\nx\n", first)) {
        ASSERT_TRUE(std::holds_alternative<core::ArrayData>(result));
        EXPECT_EQ(arraysOf(std::get<core::ArrayData>(result)), (Arrays{{3, 1, 2}}));
        EXPECT_EQ(std::get<core::ArrayData>(result).header, "Werte");
    }
    // A column is one array, so all three lines are still read.
    const auto column = core::parseArrays("5\n3\n9\n", first);
    EXPECT_EQ(arraysOf(std::get<core::ArrayData>(column)), (Arrays{{5, 3, 9}}));
    // Lines that could be a column of decimals are refused even here, instead of „1,62“ being
    // taken as a first array of two.
    const auto pairs = core::parseArrays("1,62\n1,75\n", first);
    ASSERT_TRUE(std::holds_alternative<core::ReadProblem>(pairs));
    EXPECT_NE(std::get<core::ReadProblem>(pairs).message.find("Dezimalzahl"), std::string::npos);
}

// What reading holds and looks at follows what it keeps, not the text: a first line of words
// is judged field by field, a line longer than the limits allow is refused before it is held
// whole, and the search for a line's end never looks at a byte twice.
TEST(ArrayReaderCostTest, MemoryAndSearchFollowWhatIsKept)
{
    std::string words;
    // About 200,000 bytes of words make one header line. Allocation must peak below 16 KiB (16 <<
    // 10), so the header is not held whole.
    while (words.size() < 200'000)
        words += "ab ";
    words += "\n1 2\n";
    counting_allocator::resetPeak();
    const auto header = core::parseArrays(words);
    ASSERT_TRUE(std::holds_alternative<core::ArrayData>(header));
    EXPECT_LT(counting_allocator::peakBytes(), std::size_t{16} << 10);

    // "yes 1 | tr '\n' ' '": one line that never ends, 8 MB of it.
    std::string endless;
    // 8 << 20 = 8,388,608 bytes of „1 “ without a newline.
    while (endless.size() < std::size_t{8} << 20)
        endless += "1 ";
    const core::ArrayLimits limits;
    // For default limits this is the 225568 bytes that line_too_long's message names.
    const std::size_t longest = core::maxLineBytes(limits);
    for (const std::size_t piece : {std::size_t{1} << 10, std::size_t{64} << 10}) {
        SCOPED_TRACE(piece);
        core::detail::PieceStats stats;
        counting_allocator::resetPeak();
        const auto result = core::detail::parseInPieces(endless, piece, limits, &stats);
        ASSERT_TRUE(std::holds_alternative<core::ReadProblem>(result));
        // Refused at the first byte past the longest line, just as line_too_long is refused in
        // column 225569.
        EXPECT_EQ(std::get<core::ReadProblem>(result).column, longest + 1);
        // With 1 KiB pieces, the buffer holds at most 2 × (225568 + 1024) = 453184 bytes and the
        // peak stays below 679776. At most 225568 + 2048 = 227616 bytes are searched out of 8 MiB.
        EXPECT_LE(stats.largestBuffer, 2 * (longest + piece));
        EXPECT_LT(counting_allocator::peakBytes(), 3 * (longest + piece));
        EXPECT_LE(stats.searchedBytes, longest + 2 * piece);
    }
    counting_allocator::resetPeak();
    // The whole text in memory must be refused under 16 KiB too, so parseArrays keeps no copy of
    // the line.
    EXPECT_TRUE(std::holds_alternative<core::ReadProblem>(core::parseArrays(endless, limits)));
    EXPECT_LT(counting_allocator::peakBytes(), std::size_t{16} << 10);
}

class TextFileTest : public ::testing::Test
{
protected:
    TextFileTest() { fs::create_directories(folder); }
    ~TextFileTest() override { fs::remove_all(folder); }

    std::string path(const char* name) const { return (folder / name).string(); }

    // One name per process, made for each test and removed afterwards with everything in it. It is
    // initialized before the constructor body creates it.
    const fs::path folder =
        fs::temp_directory_path() / ("array-file-" + std::to_string(::getpid()));
};

TEST_F(TextFileTest, ReadsAFileInPiecesAndNamesWhatCannotBeRead)
{
    // Read in pieces of a few MB: lines across their borders, and a line longer than one.
    std::string text;
    // 600 lines of 2000 numbers counting up from -1,000,000, every third followed by „; “ and the
    // rest by „;“, so blanks after separators vary within a line.
    for (int r = 0; r < 600; ++r) {
        for (int i = 0; i < 2000; ++i)
            text += std::to_string(r * 2000 + i - 1'000'000) + (i % 3 == 0 ? "; " : ";");
        // The last separator becomes the newline, so each line ends with its last number.
        text.back() = '\n';
    }
    std::ofstream(path("a.csv")) << text;
    // Reading the text in memory is the reference that the file read must equal.
    const auto whole = core::parseArrays(text);
    const auto read = core::readArrayFile(path("a.csv"));
    ASSERT_TRUE(std::holds_alternative<core::ArrayData>(read));
    EXPECT_EQ(arraysOf(std::get<core::ArrayData>(read)),
              arraysOf(std::get<core::ArrayData>(whole)));
    // A line of 1 MiB, four times the first read, where the limits allow one that long.
    std::ofstream(path("long.txt")) << "1" << std::string(1 << 20, ' ') << "2\n";
    // {MaxArrays, 100'000} raises the element limit. With the defaults this line would exceed
    // 225568 bytes, so how long a line may be follows the limits.
    EXPECT_EQ(arraysOf(std::get<core::ArrayData>(
                  core::readArrayFile(path("long.txt"), {core::MaxArrays, 100'000}))),
              (Arrays{{1, 2}}));

    // A file larger than the limit is refused before anything is read.
    {
        std::ofstream(path("huge.csv")).put('1');
        // resize_file grows the one-byte file past MaxArrayTextBytes without writing its bytes.
        fs::resize_file(path("huge.csv"), core::MaxArrayTextBytes + 1);
    }
    const struct
    {
        std::string path;
        const char* message;
    } cases[] = {{path("missing.csv"), "gibt es nicht"},
                 {folder.string(), "ist ein Ordner"},
                 {path("huge.csv"), "ist größer als 256 MB"}};
    for (const auto& c : cases) {
        const auto result = core::readArrayFile(c.path);
        ASSERT_TRUE(std::holds_alternative<core::ReadProblem>(result)) << c.path;
        const auto& problem = std::get<core::ReadProblem>(result);
        EXPECT_EQ(problem.line, 0u);
        EXPECT_NE(problem.message.find(c.message), std::string::npos) << problem.message;
    }
}

// A FIFO that nobody writes neither blocks the opening nor the reading: progress is asked
// while waiting, and stops it.
TEST_F(TextFileTest, WaitingForAWriterCanBeCancelled)
{
    // A FIFO with no writer, so a blocking open for reading would wait for one.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    int asked = 0;
    const auto started = std::chrono::steady_clock::now();
    const auto result = core::readArrayFile(
        path("fifo"), {}, [&asked](std::size_t, std::size_t) { return ++asked < 3; });
    ASSERT_TRUE(std::holds_alternative<core::ReadProblem>(result));
    EXPECT_TRUE(std::get<core::ReadProblem>(result).cancelled);
    EXPECT_EQ(asked, 3);
    // Five seconds bounds the whole wait, so the calls came during it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

} // namespace

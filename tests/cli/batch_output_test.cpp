/*
 * Tests the batch program's result formats (CSV, workbook, JSON and table) and the summary it
 * prints on standard error. Each test runs batch::runProgram in-process with string streams, so
 * exit code, results and messages are all checked without a child process. CSV is read back by a
 * small quoted-field parser, JSON by nlohmann::json, and the workbook by a Python helper started
 * with spawn, whose JSON output is captured in a TestFolder file. The growth tests replace the
 * measured time through environment.hooks.duration, so exponents come out exact whatever the
 * machine.
 */
#include "cli/batch_main.h"
#include "cli/batch_output.h"
#include "spawn.h"
#include "test_folder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Row = std::vector<std::string>;

// RFC 4180 read back: quoted fields may hold commas, doubled quotes and line breaks.
std::vector<Row> parseCsv(const std::string& text)
{
    std::vector<Row> rows;
    Row row;
    std::string field;
    // While quoted is set, commas and line breaks are kept as text instead of ending a field or a
    // row.
    bool quoted = false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (quoted) {
            // A doubled quote inside a quoted field is one literal quote, and k skips the second
            // one, so "a""b" reads as a"b.
            if (c == '"' && k + 1 < text.size() && text[k + 1] == '"') {
                field += '"';
                ++k;
            } else if (c == '"') {
                // A lone quote only ends quoting; any characters after it, up to the next comma or
                // line break, are still appended to the same field.
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            // std::exchange moves the finished field into the row and leaves field empty for the
            // next one.
            row.push_back(std::exchange(field, {}));
        } else if (c == '\n') {
            row.push_back(std::exchange(field, {}));
            rows.push_back(std::exchange(row, {}));
        } else {
            field += c;
        }
    }
    // A last line without a break would leave its field or row pending here; they are not added to
    // rows, so this expectation reports them.
    EXPECT_TRUE(field.empty() && row.empty()) << "the last line has no line break";
    return rows;
}

// Returns the program's exit code and hands back everything it wrote to standard output and
// standard error as strings.
int runToText(const std::vector<std::string>& args, std::string& out, std::string& err)
{
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int code = batch::runProgram(args, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    return code;
}

// Needs a four-digit year, exactly three fractional second digits and a signed hh:mm offset, so a
// stamp ending in Z does not match.
const std::regex IsoStamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d)");
// Used with regex_match, so the whole field must be digits, with no sign, separator or fraction.
const std::regex WholeNumber(R"(\d+)");

TEST(CsvTest, FileParsesBackIntoOneRowPerRunWithTheSeedAndSummaryOnStandardError)
{
    TestFolder folder;
    const std::string target = folder.file("ergebnisse.csv");
    std::string out;
    std::string err;
    ASSERT_EQ(runToText({"sortierstatistik-batch", "--laeufe", "3", "--elemente", "50",
                         "--vorsortierung", "aufsteigend", "--seed", "5", "--zaehlen",
                         "--implementierung", "Beide", "--ausgabe", target},
                        out, err),
              batch::ExitOk)
        << err;
    // With --ausgabe the results go only to the file, so standard output stays empty.
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("Startwert: 5"), std::string::npos) << err;
    EXPECT_NE(err.find("Mittelwert"), std::string::npos) << err;
    // The target is the only file the run leaves in the folder.
    EXPECT_EQ(folder.names(), std::set<std::string>{"ergebnisse.csv"});

    const std::vector<Row> rows = parseCsv(TestFolder::read(target));
    // Every algorithm optimised, then textbook, on the same three arrays.
    ASSERT_EQ(rows.size(), 1u + 3u * 2u * core::AlgorithmCount);
    EXPECT_EQ(rows[0], (Row{"lauf", "algorithmus", "implementierung", "vorsortierung", "elemente",
                            "start", "ende", "dauer_ns", "sortiert", "gleiche_werte", "vergleiche",
                            "vertauschungen"}));
    for (std::size_t k = 1; k < rows.size(); ++k) {
        const Row& row = rows[k];
        ASSERT_EQ(row.size(), rows[0].size()) << "row " << k;
        // Rows come in blocks of six per algorithm: three optimised runs, then three textbook
        // runs. For k = 8, (k-1)/6 = 1 is the second algorithm, (k-1)/3 % 2 = 0 is optimised, and
        // (k-1) % 3 + 1 = 2 is run 2.
        const auto& info = core::Algorithms[(k - 1) / 6];
        const bool textbook = (k - 1) / 3 % 2 == 1;
        EXPECT_EQ(row[0], std::to_string((k - 1) % 3 + 1));
        EXPECT_EQ(row[1], info.name);
        EXPECT_EQ(row[2], textbook ? "lehrbuch" : "optimiert");
        EXPECT_EQ(row[3], "aufsteigend");
        EXPECT_EQ(row[4], "50");
        EXPECT_TRUE(std::regex_match(row[5], IsoStamp)) << row[5];
        EXPECT_TRUE(std::regex_match(row[6], IsoStamp)) << row[6];
        // Whole nanoseconds: a spreadsheet with a decimal comma would read "61.064" as 61064.
        EXPECT_TRUE(std::regex_match(row[7], WholeNumber)) << row[7];
        // Columns 5 and 6 are timestamps with fractional seconds; every other column must contain
        // no dot at all.
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c != 5 && c != 6) {
                EXPECT_EQ(row[c].find('.'), std::string::npos) << row[c];
            }
        }
        EXPECT_EQ(row[8], "ja");
        EXPECT_EQ(row[9], "ja");
        // An ascending array needs no exchange in any algorithm that swaps.
        if (info.algorithm == core::Algorithm::Bubble ||
            info.algorithm == core::Algorithm::Simple) {
            EXPECT_EQ(row[11], "0") << info.name;
        }
        // The counts are the definition's, whichever implementation was timed.
        if (textbook) {
            // Row k-3 is the optimised run with the same number on the same array, so its counts
            // must be identical.
            EXPECT_EQ(row[10], rows[k - 3][10]) << info.name;
            EXPECT_EQ(row[11], rows[k - 3][11]) << info.name;
        }
    }
}

// The workbook as a reader that is not ours sees it (openpyxl): typed numbers, counts that are
// the JSON's for the same seed, start and end as date and time, a header that stays in view,
// and a summary whose figures are those of the runs sheet.
TEST(XlsxTest, SpreadsheetReadsTypedRunsAndTheirSummary)
{
    TestFolder folder;
    const std::string book = folder.file("laufzeiten.xlsx");
    std::string out;
    std::string err;
    // The workbook and JSON runs share every argument, seed 7 included, so they sort the same
    // arrays and must report the same counts.
    const std::vector<std::string> common = {"sortierstatistik-batch",
                                             "-l",
                                             "3",
                                             "-e",
                                             "10,100",
                                             "-a",
                                             "shell",
                                             "-m",
                                             "lehrbuch",
                                             "--seed",
                                             "7",
                                             "--zaehlen"};
    std::vector<std::string> asXlsx = common;
    asXlsx.insert(asXlsx.end(), {"-f", "xlsx", "-o", book});
    ASSERT_EQ(runToText(asXlsx, out, err), batch::ExitOk) << err;
    std::vector<std::string> asJson = common;
    asJson.insert(asJson.end(), {"-f", "json"});
    ASSERT_EQ(runToText(asJson, out, err), batch::ExitOk) << err;
    // Without -o the JSON goes to standard output, which out now holds.
    const nlohmann::json json = nlohmann::json::parse(out);

    const std::string capture = folder.file("gelesen.json");
    // The helper's standard output is written to capture and its standard error discarded; a
    // nonzero exit means the workbook could not be read.
    const pid_t reader = spawn({"/usr/bin/python3", READ_WORKBOOK, book}, capture, "/dev/null");
    ASSERT_EQ(waitFor(reader), 0) << "openpyxl could not read the workbook";
    const nlohmann::json read = nlohmann::json::parse(TestFolder::read(capture));
    EXPECT_EQ(read["sheets"], (nlohmann::json{"Läufe", "Zusammenfassung"}));

    const nlohmann::json& runs = read["content"]["Läufe"];
    // A pane frozen at A2 keeps row 1, the header, in view while scrolling.
    EXPECT_EQ(runs["frozen"], "A2");
    const nlohmann::json& rows = runs["rows"];
    // 3 runs × 2 sizes, with one algorithm and one implementation.
    ASSERT_EQ(rows.size(), 1u + 6u);
    const std::vector<std::string> header = {
        "Lauf", "Algorithmus", "Implementierung", "Vorsortierung", "Elemente",   "Start",
        "Ende", "Dauer in µs", "sortiert",        "gleiche Werte", "Vergleiche", "Vertauschungen"};
    ASSERT_EQ(rows[0].size(), header.size());
    for (std::size_t c = 0; c < header.size(); ++c) {
        EXPECT_EQ(rows[0][c]["value"], header[c]);
        // Builds the letters A to L from the index; this works only while there are at most 26
        // columns.
        const std::string column(1, char('A' + c));
        // header[c].size() counts bytes, so "Dauer in µs" asks for one more unit than it has
        // characters.
        EXPECT_GE(runs["widths"][column].get<double>(), double(header[c].size()) - 2) << column;
    }
    std::map<int, std::vector<double>> durations;
    for (std::size_t k = 1; k < rows.size(); ++k) {
        const nlohmann::json& row = rows[k];
        // Workbook row k and JSON run k-1 describe the same run, so both outputs list runs in the
        // same order.
        const nlohmann::json& run = json["laeufe"][k - 1];
        EXPECT_EQ(row[0]["type"], "int");
        EXPECT_EQ(row[0]["value"], run["lauf"]);
        EXPECT_EQ(row[1]["value"], "Shell-Sort");
        EXPECT_EQ(row[2]["value"], "lehrbuch");
        EXPECT_EQ(row[2]["value"], run["implementierung"]);
        EXPECT_EQ(row[4]["value"], run["elemente"]);
        for (const int c : {5, 6}) {
            EXPECT_EQ(row[c]["type"], "datetime");
            EXPECT_TRUE(row[c]["value"].get<std::string>().starts_with(
                run[c == 5 ? "start" : "ende"].get<std::string>().substr(0, 10)));
        }
        EXPECT_EQ(row[7]["type"], "float");
        EXPECT_EQ(row[7]["format"], "#,##0.000");
        EXPECT_GT(row[7]["value"].get<double>(), 0);
        EXPECT_EQ(row[8]["value"], "ja");
        EXPECT_EQ(row[10]["type"], "int");
        EXPECT_EQ(row[10]["value"], run["vergleiche"]);
        EXPECT_EQ(row[11]["value"], run["vertauschungen"]);
        // Groups the durations by size, to rebuild the summary row for each size.
        durations[row[4]["value"].get<int>()].push_back(row[7]["value"].get<double>());
    }

    const nlohmann::json& summary = read["content"]["Zusammenfassung"];
    EXPECT_EQ(summary["frozen"], "A2");
    ASSERT_EQ(summary["rows"].size(), 1u + 2u);
    for (std::size_t k = 1; k <= 2; ++k) {
        const nlohmann::json& row = summary["rows"][k];
        // Column 1 of a summary row is its size. The three sorted durations give the minimum at
        // front, the median at index 1 and the maximum at back.
        std::vector<double> mine = durations[row[1]["value"].get<int>()];
        std::sort(mine.begin(), mine.end());
        EXPECT_EQ(row[2]["value"], "Shell-Sort");
        EXPECT_EQ(row[3]["value"], "lehrbuch");
        EXPECT_EQ(row[4]["value"], 3);
        EXPECT_NEAR(row[5]["value"].get<double>(), mine.front(), 1e-9);
        EXPECT_NEAR(row[6]["value"].get<double>(), mine[1], 1e-9);
        EXPECT_NEAR(row[8]["value"].get<double>(), mine.back(), 1e-9);
    }
}

// Two sizes: the summary per size matches its runs (quartiles between minimum and maximum),
// and every algorithm has a growth exponent as a number.
TEST(JsonTest, DocumentHoldsSettingsRunsSummaryAndGrowthThatMatchTheRuns)
{
    std::string out;
    std::string err;
    // The seed is 18446744073709551615, the largest std::uint64_t, so it must pass through option
    // parsing and JSON without losing a digit.
    ASSERT_EQ(runToText({"sortierstatistik-batch", "-l", "4", "-e", "64,128", "-a", "alle", "-s",
                         "18446744073709551615", "-f", "json"},
                        out, err),
              batch::ExitOk)
        << err;
    const nlohmann::json doc = nlohmann::json::parse(out);

    const nlohmann::json& settings = doc.at("einstellungen");
    EXPECT_EQ(settings.at("seed").get<std::uint64_t>(), 18446744073709551615u);
    EXPECT_EQ(settings.at("laeufe"), 4);
    EXPECT_EQ(settings.at("elemente"), nlohmann::json::array({64, 128}));
    // The defaults when no option sets them: random presort, no counting, only the optimised
    // implementation.
    EXPECT_EQ(settings.at("vorsortierung"), nlohmann::json::array({"zufall"}));
    EXPECT_EQ(settings.at("algorithmus"), "alle");
    EXPECT_EQ(settings.at("zaehlen"), false);
    EXPECT_EQ(settings.at("implementierung"), nlohmann::json::array({"optimiert"}));

    const nlohmann::json& runs = doc.at("laeufe");
    // 2 sizes × 4 runs × every algorithm.
    ASSERT_EQ(runs.size(), 2 * 4u * core::AlgorithmCount);
    for (const nlohmann::json& run : runs) {
        EXPECT_TRUE(std::regex_match(run.at("start").get<std::string>(), IsoStamp));
        EXPECT_TRUE(run.at("sortiert").get<bool>());
        EXPECT_TRUE(run.at("gleiche_werte").get<bool>());
        // Without counting, the keys are absent from each run rather than present with a null
        // value.
        EXPECT_FALSE(run.contains("vergleiche"));
        EXPECT_EQ(run.at("implementierung"), "optimiert");
    }
    const nlohmann::json& summary = doc.at("zusammenfassung");
    ASSERT_EQ(summary.size(), 2u * core::AlgorithmCount);
    for (std::size_t k = 0; k < summary.size(); ++k) {
        const nlohmann::json& s = summary[k];
        // Summaries run size by size and, within a size, algorithm by algorithm, so the first
        // AlgorithmCount entries are for 64 elements.
        const auto& info = core::Algorithms[k % core::AlgorithmCount];
        EXPECT_EQ(s.at("algorithmus"), info.name);
        EXPECT_EQ(s.at("elemente"), k < core::AlgorithmCount ? 64 : 128);
        EXPECT_EQ(s.at("vorsortierung"), "zufall");
        // lowest starts far above any duration, so the first run always replaces it.
        double lowest = 1e300;
        double highest = 0;
        double total = 0;
        for (std::size_t r = 0; r < 4; ++r) {
            // Runs are stored in the same order as summaries with four runs each, so runs k*4 to
            // k*4+3 belong to summary k.
            const nlohmann::json& run = runs[k * 4 + r];
            EXPECT_EQ(run.at("algorithmus"), info.name);
            EXPECT_EQ(run.at("elemente"), s.at("elemente"));
            const double us = run.at("dauer_us").get<double>();
            lowest = std::min(lowest, us);
            highest = std::max(highest, us);
            total += us;
        }
        EXPECT_DOUBLE_EQ(s.at("minimum_us").get<double>(), lowest);
        EXPECT_DOUBLE_EQ(s.at("maximum_us").get<double>(), highest);
        // Within 0.001 µs, to allow for rounding in the document's mean.
        EXPECT_NEAR(s.at("mittelwert_us").get<double>(), total / 4, 0.001);
        EXPECT_LE(s.at("minimum_us").get<double>(), s.at("unteres_quartil_us").get<double>());
        EXPECT_LE(s.at("unteres_quartil_us").get<double>(), s.at("median_us").get<double>());
        EXPECT_LE(s.at("median_us").get<double>(), s.at("oberes_quartil_us").get<double>());
        EXPECT_LE(s.at("oberes_quartil_us").get<double>(), s.at("maximum_us").get<double>());
    }
    const nlohmann::json& growth = doc.at("wachstum");
    // Growth has one entry per algorithm, fitted across both sizes.
    ASSERT_EQ(growth.size(), std::size_t{core::AlgorithmCount});
    for (std::size_t a = 0; a < growth.size(); ++a) {
        EXPECT_EQ(growth[a].at("algorithmus"), core::Algorithms[a].name);
        EXPECT_TRUE(growth[a].at("exponent").is_number());
    }
}

// Growth where it holds: on a clock that takes n^1.5 ns a run every interval reads 1,50, and
// the counts grow as the definitions do, whatever the machine: Bubble-Sort's comparisons and
// Minimax-Sort's moves (the inversions) as n^2,00 on random input, Merge-Sort's comparisons
// near n log n. The summary names each algorithm's largest interval.
TEST(JsonTest, GrowthHoldsPerIntervalForTimeAndCounts)
{
    batch::Environment environment;
    // Reports n^1.5 ns whatever was measured, so between sizes a and b the exponent
    // log(t_b/t_a)/log(b/a) is 1.5 up to truncation: 500 gives 11180 ns and 1000 gives 31622 ns.
    environment.hooks.duration = [](const batch::RunRecord& run, bool, std::int64_t) {
        return static_cast<std::int64_t>(std::pow(double(run.elements), 1.5));
    };
    const std::vector<std::string> args = {
        "sortierstatistik-batch", "-l", "3", "-e", "500,1000,4000", "-s", "4", "-z", "-f", "json"};
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(batch::runProgram(args, out, err, environment), batch::ExitOk) << err.str();
    const nlohmann::json doc = nlohmann::json::parse(out.str());
    // Growth is a JSON list, so it is keyed by algorithm name here for lookup.
    std::map<std::string, nlohmann::json> growth;
    for (const nlohmann::json& g : doc.at("wachstum"))
        growth[g.at("algorithmus")] = g;
    ASSERT_EQ(growth.size(), std::size_t{core::AlgorithmCount});
    for (const auto& [name, g] : growth) {
        SCOPED_TRACE(name);
        const nlohmann::json& local = g.at("lokal");
        // One entry per pair of neighbouring sizes.
        ASSERT_EQ(local.size(), 2u);
        EXPECT_EQ(local[0].at("von"), 500);
        EXPECT_EQ(local[0].at("bis"), 1000);
        EXPECT_EQ(local[1].at("bis"), 4000);
        for (const nlohmann::json& interval : local)
            EXPECT_NEAR(interval.at("exponent").get<double>(), 1.5, 0.001);
    }
    const auto lastComparisons = [&](const char* name) {
        // back() is the last interval, from 1000 to 4000.
        return growth[name].at("vergleiche_lokal").back().at("exponent").get<double>();
    };
    EXPECT_NEAR(lastComparisons("bubble"), 2.0, 0.01);
    // A wider tolerance than for comparisons, since the number of inversions varies from array to
    // array.
    EXPECT_NEAR(growth["minimax"].at("vertauschungen_lokal").back().at("exponent").get<double>(),
                2.0, 0.02);
    EXPECT_NEAR(lastComparisons("simple"), 2.0, 0.01);
    // n log n from 1000 to 4000: 1 + log(log 4000 / log 1000) / log 4 = 1.145.
    EXPECT_NEAR(lastComparisons("merge"), 1.145, 0.03);
    // German number format: a decimal comma in the exponent and dots as thousands separators.
    EXPECT_NE(err.str().find("n^1,50 von 1.000 bis 4.000"), std::string::npos) << err.str();
}

TEST(TableTest, ShowsGermanHeadingsAndEveryRun)
{
    std::string out;
    std::string err;
    ASSERT_EQ(runToText({"sortierstatistik-batch", "-l", "2", "-e", "20", "-f", "tabelle", "-z"},
                        out, err),
              batch::ExitOk);
    for (const char* heading : {"Lauf", "Algorithmus", "Vorsortierung", "Dauer in µs",
                                "gleiche Werte", "Vergleiche", "Vertauschungen"})
        EXPECT_NE(out.find(heading), std::string::npos) << heading;
    // Each algorithm's caption has to appear somewhere in the table.
    for (const core::AlgorithmInfo& info : core::Algorithms)
        EXPECT_NE(out.find(info.caption), std::string::npos) << info.name;
}

// Whatever the format and wherever the results go, the summary is on standard error once and
// never in the results.
TEST(SummaryTest, GoesToStandardErrorOnlyForEveryFormatAndTarget)
{
    const std::string summary = "Dauer in µs je Algorithmus";
    for (const char* format : {"csv", "json", "tabelle"}) {
        for (const bool toFile : {false, true}) {
            // Names the format and target in any failure inside this loop.
            SCOPED_TRACE(std::string(format) + (toFile ? " to a file" : " to standard output"));
            TestFolder folder;
            std::vector<std::string> args = {
                "sortierstatistik-batch", "-l", "2", "-e", "20", "-f", format};
            if (toFile)
                args.insert(args.end(), {"-o", folder.file("x")});
            std::string out;
            std::string err;
            ASSERT_EQ(runToText(args, out, err), batch::ExitOk) << err;
            const std::string results = toFile ? TestFolder::read(folder.file("x")) : out;
            if (toFile) {
                EXPECT_EQ(out, "");
            }
            // Requires substantial results, so that the summary's absence from them means
            // something.
            EXPECT_GT(results.size(), 100u);
            EXPECT_EQ(results.find(summary), std::string::npos) << results;
            EXPECT_EQ(results.find("Mittelwert"), std::string::npos) << results;
            const auto first = err.find(summary);
            EXPECT_NE(first, std::string::npos) << err;
            // Searching again after the first hit checks that the summary is printed only once.
            EXPECT_EQ(err.find(summary, first + 1), std::string::npos) << err;
        }
    }
}

} // namespace

namespace {

// The growth tables with counts and both implementations fit a terminal of 80 columns, and
// each algorithm's counts stand once, the same in both implementations.
TEST(SummaryTest, GrowthWithCountsAndBothImplementationsFitsEightyColumns)
{
    batch::Environment environment;
    // The same n^1.5 ns clock as in the growth test, so the exponents in the text read 1,50.
    environment.hooks.duration = [](const batch::RunRecord& run, bool, std::int64_t) {
        return static_cast<std::int64_t>(std::pow(double(run.elements), 1.5));
    };
    const std::vector<std::string> args = {"sortierstatistik-batch",
                                           "-l",
                                           "2",
                                           "-e",
                                           "500,1000,4000",
                                           "-z",
                                           "-m",
                                           "beide",
                                           "-f",
                                           "json"};
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(batch::runProgram(args, out, err, environment), batch::ExitOk) << err.str();
    const std::string text = err.str();
    // Only the text from the growth heading onward is measured.
    const auto growth = text.find("Wachstum der Mediandauer");
    ASSERT_NE(growth, std::string::npos) << text;
    std::istringstream lines(text.substr(growth));
    std::size_t comparisonRows = 0;
    for (std::string line; std::getline(lines, line);) {
        // Counts characters, not bytes: UTF-8 continuation bytes (10xxxxxx) are skipped, so
        // "wächst" is 7 bytes but 6 columns.
        const auto columns = std::count_if(line.begin(), line.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
        });
        EXPECT_LE(columns, 80) << line;
        // With both implementations, one "Vergleiche" row per algorithm means the counts are not
        // repeated for each implementation.
        comparisonRows += line.starts_with("  Vergleiche ") ? 1 : 0;
    }
    EXPECT_EQ(comparisonRows, std::size_t{core::AlgorithmCount}) << text;
    // The textbook implementation has its own row showing both the overall and the interval
    // exponent.
    EXPECT_NE(text.find("  Lehrbuch   wächst wie n^1,50  n^1,50 von 1.000 bis 4.000"),
              std::string::npos)
        << text;
}

} // namespace

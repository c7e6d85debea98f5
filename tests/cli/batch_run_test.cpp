#include "cli/batch_main.h"
#include "cli/batch_run.h"
#include "core/arrays/random.h"
#include "core/arrays/shapes.h"
#include "spawn.h"
#include "test_folder.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Array = std::vector<std::int32_t>;
using core::Algorithm;

batch::Options smallOptions(int runs, int elements)
{
    batch::Options options;
    options.runs = runs;
    options.sizes = {elements};
    return options;
}

// Every array each algorithm was given, by presort mode, size, algorithm, implementation and
// run.
struct Inputs
{
    using Key = std::tuple<core::PresortMode, int, Algorithm, core::Implementation, int>;
    std::map<Key, Array> arrays;

    batch::RunHooks hooks()
    {
        batch::RunHooks hooks;
        hooks.beforeSort = [this](const batch::RunRecord& run, std::span<const std::int32_t> a) {
            arrays[{run.presort, run.elements, run.algorithm, run.implementation, run.run}] =
                Array(a.begin(), a.end());
        };
        return hooks;
    }

    const Array& of(const batch::Options& options, Algorithm algorithm, int run,
                    core::Implementation implementation = core::Implementation::Optimised)
    {
        return arrays[{options.presorts.front(), options.sizes.front(), algorithm, implementation,
                       run}];
    }
};

// The arrays the window's store holds after a fill from this seed.
std::vector<Array> windowFill(const batch::Options& options, std::uint64_t seed)
{
    const auto store = std::make_unique<core::ArrayStore>();
    store->ArrayCount = static_cast<std::uint16_t>(options.runs);
    store->ElementCount = static_cast<std::uint16_t>(options.sizes.front());
    core::Random generator(seed);
    core::fillPresort(*store, options.presorts.front(), generator);
    std::vector<Array> out;
    for (int r = 1; r <= options.runs; ++r) {
        const std::int32_t* a = store->UnsortedArrays.array(r);
        out.emplace_back(a, a + options.sizes.front());
    }
    return out;
}

std::uint64_t inversions(const Array& a)
{
    std::uint64_t count = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = i + 1; j < a.size(); ++j)
            count += a[i] > a[j] ? 1 : 0;
    return count;
}

// With "alle" and both implementations every algorithm gets each run's array exactly as the
// window's store holds it after a fill from the seed, in every presort mode, although the
// runner draws one array at a time, again for each; every run passes its checks.
TEST(MeasureTest, EveryAlgorithmSortsTheArraysTheWindowFillsFromTheSeed)
{
    for (int mode = 0; mode < core::PresortModeCount; ++mode) {
        batch::Options options = smallOptions(4, 300);
        options.presorts = {core::PresortMode(mode)};
        options.implementations = {core::Implementation::Optimised, core::Implementation::Textbook};
        SCOPED_TRACE(core::PresortWords[static_cast<std::size_t>(mode)]);
        Inputs inputs;
        const batch::BatchResult result = batch::measure(options, 2024, inputs.hooks());
        const std::vector<Array> expected = windowFill(options, 2024);

        ASSERT_EQ(result.records.size(), 4u * 2u * core::AlgorithmCount);
        for (const core::AlgorithmInfo& info : core::Algorithms)
            for (const core::Implementation implementation : options.implementations)
                for (int r = 1; r <= options.runs; ++r)
                    EXPECT_EQ(inputs.of(options, info.algorithm, r, implementation),
                              expected[static_cast<std::size_t>(r - 1)])
                        << info.name << " " << core::implementationInfo(implementation).name
                        << " run " << r;
        for (const batch::RunRecord& record : result.records) {
            EXPECT_TRUE(record.sorted && record.sameValues)
                << core::algorithmInfo(record.algorithm).name << " run " << record.run;
            EXPECT_LE(record.start, record.end);
        }
        ASSERT_EQ(result.summaries.size(), 2u * core::AlgorithmCount);
        for (const batch::AlgorithmSummary& summary : result.summaries) {
            EXPECT_LE(summary.durations.minimum, summary.durations.median);
            EXPECT_LE(summary.durations.median, summary.durations.maximum);
        }
    }
}

// Times aside, a seed repeats everything: the arrays, the checks and the counts; another
// seed draws other arrays.
TEST(MeasureTest, SameSeedRepeatsTheRunsAndAnotherSeedDoesNot)
{
    batch::Options options = smallOptions(3, 200);
    options.count = true;
    const auto runWith = [&](std::uint64_t seed, Inputs& inputs) {
        return batch::measure(options, seed, inputs.hooks());
    };
    Inputs first;
    Inputs second;
    Inputs other;
    const batch::BatchResult a = runWith(99, first);
    const batch::BatchResult b = runWith(99, second);
    runWith(100, other);

    EXPECT_EQ(first.arrays, second.arrays);
    EXPECT_NE(first.arrays, other.arrays);
    ASSERT_EQ(a.records.size(), b.records.size());
    for (std::size_t k = 0; k < a.records.size(); ++k) {
        const batch::RunRecord& x = a.records[k];
        const batch::RunRecord& y = b.records[k];
        SCOPED_TRACE(std::string(core::algorithmInfo(x.algorithm).name) + " run " +
                     std::to_string(x.run));
        EXPECT_EQ(x.run, y.run);
        EXPECT_EQ(x.algorithm, y.algorithm);
        EXPECT_EQ(x.sorted, y.sorted);
        EXPECT_EQ(x.sameValues, y.sameValues);
        EXPECT_EQ(x.comparisons, y.comparisons);
        EXPECT_EQ(x.exchanges, y.exchanges);
    }
}

// A sweep measures every combination of presort mode and size, presort mode by presort mode and
// size by size as given, every algorithm on each; each combination draws the arrays it would
// draw measured alone with the same seed, so that any part of a sweep can be repeated.
TEST(SweepTest, MeasuresEveryCombinationInOrderEachAsItWouldBeAlone)
{
    batch::Options options = smallOptions(2, 30);
    options.sizes = {30, 10};
    options.presorts = {core::PresortMode::Ascending, core::OrganPipe};
    Inputs sweep;
    const batch::BatchResult result = batch::measure(options, 5, sweep.hooks());

    ASSERT_EQ(result.records.size(), 2u * 2u * core::AlgorithmCount * 2u);
    std::size_t k = 0;
    for (const core::PresortMode presort : options.presorts)
        for (const int n : options.sizes) {
            batch::Options alone = smallOptions(2, n);
            alone.presorts = {presort};
            Inputs single;
            batch::measure(alone, 5, single.hooks());
            for (const core::AlgorithmInfo& info : core::Algorithms)
                for (int run = 1; run <= 2; ++run, ++k) {
                    const batch::RunRecord& r = result.records[k];
                    SCOPED_TRACE(core::presortWord(presort) + std::string(" ") + std::to_string(n) +
                                 " " + info.name + " " + std::to_string(run));
                    EXPECT_EQ(r.presort, presort);
                    EXPECT_EQ(r.elements, n);
                    EXPECT_EQ(r.algorithm, info.algorithm);
                    EXPECT_EQ(r.run, run);
                    EXPECT_TRUE(r.sorted && r.sameValues);
                    EXPECT_EQ((sweep.arrays[{presort, n, info.algorithm,
                                             core::Implementation::Optimised, run}]),
                              single.of(alone, info.algorithm, run));
                }
        }
    EXPECT_EQ(result.summaries.size(), 2u * 2u * core::AlgorithmCount);
    EXPECT_EQ(result.growth.size(), 2u * core::AlgorithmCount);
    const auto optimised = core::Implementation::Optimised;
    EXPECT_NE((sweep.arrays[{core::OrganPipe, 30, Algorithm::Quick, optimised, 1}]),
              (sweep.arrays[{core::PresortMode::Ascending, 30, Algorithm::Quick, optimised, 1}]));
}

// The instrumented run sorts a fresh copy of the unsorted array: Minimax-Sort's moves are its
// inversions, which a run on the already sorted array would put at zero.
TEST(MeasureTest, CountsComeFromTheUnsortedArray)
{
    batch::Options options = smallOptions(3, 100);
    options.algorithm = Algorithm::Minimax;
    options.count = true;
    Inputs inputs;
    const batch::BatchResult result = batch::measure(options, 7, inputs.hooks());
    for (const batch::RunRecord& record : result.records) {
        const Array& input = inputs.of(options, Algorithm::Minimax, record.run);
        EXPECT_EQ(record.exchanges, inversions(input)) << "run " << record.run;
        EXPECT_GT(record.exchanges, 0u);
        EXPECT_GE(record.comparisons, record.exchanges);
        EXPECT_TRUE(record.sorted && record.sameValues);
    }
}

// A result out of order and a result with a changed value are each caught by their own check;
// the program still writes every row, says which runs failed, and ends with exit code 1.
TEST(MeasureTest, FailedChecksAreWrittenReportedAndEndWithExitCodeOne)
{
    TestFolder folder;
    const std::string target = folder.file("ergebnisse.csv");
    batch::Environment environment;
    environment.hooks.afterSort = [](const batch::RunRecord& run, std::span<std::int32_t> a) {
        if (run.run == 2)
            std::swap(a[0], a[a.size() - 1]);
        if (run.run == 3)
            --a[0];
    };
    const std::vector<std::string> args = {"sortierstatistik-batch",
                                           "--laeufe",
                                           "3",
                                           "--elemente",
                                           "50",
                                           "--algorithmus",
                                           "quick",
                                           "--seed",
                                           "1",
                                           "--ausgabe",
                                           target};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(batch::runProgram(args, out, err, environment), batch::ExitFailed);

    std::istringstream csv(TestFolder::read(target));
    std::vector<std::string> lines;
    for (std::string line; std::getline(csv, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[1].ends_with(",ja,ja")) << lines[1];
    EXPECT_TRUE(lines[2].ends_with(",nein,ja")) << lines[2];
    EXPECT_TRUE(lines[3].ends_with(",ja,nein")) << lines[3];
    EXPECT_NE(err.str().find("Prüfung fehlgeschlagen: Quick-Sort, Lauf 2: nicht sortiert"),
              std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("Lauf 3: sortiert, nicht die gleichen Werte"), std::string::npos)
        << err.str();
}

// The time limit on a synthetic clock, both implementations timed and counted: the quadratic
// tabs take 100 n^2 ns a timed run and 3000 n^2 ns a counting run, the others 100 n and 3000 n.
// With a limit of 1 s, counting has its own budget: the quadratic tabs are counted up to 200
// elements, timed but not counted at 500 (two counting runs predicted at 1.5 s) and 1000 (6 s,
// and as every larger size once counting stopped), and left out at 2000 in each implementation
// (two runs and a warm-up, 1.2 s). Counting charged to the first implementation timed would
// leave it out at 500 already. Runs not counted say so with blank counts, never 0, in JSON, CSV
// and workbook, and standard error names what was left out. (The real counts of a quadratic tab
// grow a little faster than n^2 between small sizes, which may raise an estimate by up to 2 %;
// no cache lies between the sizes.)
TEST(TimeLimitTest, CountingAndEachImplementationHaveTheirOwnBudget)
{
    const auto quadratic = [](Algorithm a) {
        return a == Algorithm::Bubble || a == Algorithm::Minimax || a == Algorithm::Simple ||
               a == Algorithm::Field;
    };
    batch::Environment environment;
    environment.hooks.duration = [&](const batch::RunRecord& run, bool counting, std::int64_t) {
        const std::int64_t n = run.elements;
        return (quadratic(run.algorithm) ? n * n : n) * (counting ? 3000 : 100);
    };
    environment.hooks.caches.emplace();
    std::vector<std::tuple<Algorithm, int, bool>> told;
    environment.hooks.skip = [&](const batch::Skipped& s) {
        told.emplace_back(s.algorithm, s.elements, false);
    };
    environment.hooks.skipCounting = [&](const batch::Uncounted& u) {
        told.emplace_back(u.algorithm, u.elements, true);
    };
    TestFolder folder;
    const std::string csvFile = folder.file("laeufe.csv");
    const std::string book = folder.file("laeufe.xlsx");
    const std::vector<std::string> common = {"sortierstatistik-batch",
                                             "-l",
                                             "2",
                                             "-e",
                                             "100,200,500,1000,2000",
                                             "--zeitlimit",
                                             "1",
                                             "-z",
                                             "-m",
                                             "beide",
                                             "-s",
                                             "3"};
    const auto run = [&](std::vector<std::string> format) {
        format.insert(format.begin(), common.begin(), common.end());
        std::ostringstream out;
        std::ostringstream err;
        told.clear();
        EXPECT_EQ(batch::runProgram(format, out, err, environment), batch::ExitOk) << err.str();
        return std::make_pair(out.str(), err.str());
    };
    run({"-o", csvFile});
    run({"-f", "xlsx", "-o", book});
    const auto [json, err] = run({"-f", "json"});
    const nlohmann::json doc = nlohmann::json::parse(json);

    std::vector<std::tuple<Algorithm, int, bool>> expectedOrder;
    for (const int n : {500, 1000, 2000})
        for (const core::AlgorithmInfo& info : core::Algorithms)
            if (quadratic(info.algorithm)) {
                if (n == 2000) {
                    expectedOrder.emplace_back(info.algorithm, n, false);
                    expectedOrder.emplace_back(info.algorithm, n, false);
                } else {
                    expectedOrder.emplace_back(info.algorithm, n, true);
                }
            }
    EXPECT_EQ(told, expectedOrder);
    EXPECT_NE(err.find("Nicht gezählt: Bubble-Sort bei 500 Elementen (zufall): geschätzt 2\u00a0s, "
                       "mehr als das Zeitlimit von 1\u00a0s; die Läufe werden ungezählt "
                       "gemessen."),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("Ausgelassen: Field-Sort (Lehrbuch) bei 2.000 Elementen (zufall): "
                       "geschätzt 1\u00a0s"),
              std::string::npos)
        << err;

    std::map<std::pair<std::string, int>, double> uncounted;
    for (const nlohmann::json& u : doc.at("nicht_gezaehlt"))
        uncounted[{u.at("algorithmus"), u.at("elemente")}] = u.at("geschaetzt_s");
    std::map<std::tuple<std::string, std::string, int>, double> skipped;
    for (const nlohmann::json& s : doc.at("ausgelassen"))
        skipped[{s.at("algorithmus"), s.at("implementierung"), s.at("elemente")}] =
            s.at("geschaetzt_s");
    for (const core::AlgorithmInfo& info : core::Algorithms) {
        if (!quadratic(info.algorithm))
            continue;
        EXPECT_NEAR((uncounted[{info.name, 500}]), 1.5, 0.03) << info.name;
        EXPECT_NEAR((uncounted[{info.name, 1000}]), 6.0, 0.12) << info.name;
        for (const char* implementation : {"optimiert", "lehrbuch"})
            EXPECT_NEAR((skipped[{info.name, implementation, 2000}]), 1.2, 0.024) << info.name;
    }
    EXPECT_EQ(uncounted.size(), 8u);
    EXPECT_EQ(skipped.size(), 8u);

    // Per algorithm and implementation the sizes timed, and those counted.
    std::map<std::pair<std::string, std::string>, std::set<int>> timed;
    std::map<std::pair<std::string, std::string>, std::set<int>> counted;
    const nlohmann::json& runs = doc.at("laeufe");
    for (const nlohmann::json& r : runs) {
        const std::pair<std::string, std::string> key{r.at("algorithmus"), r.at("implementierung")};
        const int n = r.at("elemente");
        timed[key].insert(n);
        EXPECT_TRUE(r.at("sortiert").get<bool>() && r.at("gleiche_werte").get<bool>());
        EXPECT_EQ(r.at("vergleiche").is_null(), r.at("vertauschungen").is_null());
        if (!r.at("vergleiche").is_null()) {
            counted[key].insert(n);
            EXPECT_GT(r.at("vergleiche").get<std::uint64_t>() +
                          r.at("vertauschungen").get<std::uint64_t>(),
                      0u);
        }
    }
    for (const nlohmann::json& s : doc.at("zusammenfassung")) {
        const std::pair<std::string, std::string> key{s.at("algorithmus"), s.at("implementierung")};
        const bool notCounted = !counted[key].contains(s.at("elemente").get<int>());
        EXPECT_EQ(s.at("vergleiche_median").is_null(), notCounted);
    }
    const std::set<int> every = {100, 200, 500, 1000, 2000};
    const std::set<int> belowTheLimit = {100, 200, 500, 1000};
    const std::set<int> countedBelowTheLimit = {100, 200};
    for (const core::AlgorithmInfo& info : core::Algorithms)
        for (const char* implementation : {"optimiert", "lehrbuch"}) {
            const bool slow = quadratic(info.algorithm);
            const std::pair<std::string, std::string> key{info.name, implementation};
            EXPECT_EQ(timed[key], slow ? belowTheLimit : every) << info.name;
            EXPECT_EQ(counted[key], slow ? countedBelowTheLimit : every) << info.name;
        }

    // The same runs in the same order in CSV and workbook, counts blank where JSON has null.
    std::istringstream csv(TestFolder::read(csvFile));
    std::vector<std::string> lines;
    for (std::string line; std::getline(csv, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), runs.size() + 1);
    const std::string capture = folder.file("gelesen.json");
    ASSERT_EQ(waitFor(spawn({"/usr/bin/python3", READ_WORKBOOK, book}, capture, "/dev/null")), 0);
    const nlohmann::json rows =
        nlohmann::json::parse(TestFolder::read(capture))["content"]["Läufe"]["rows"];
    ASSERT_EQ(rows.size(), runs.size() + 1);
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const nlohmann::json& r = runs[k];
        const bool blank = r.at("vergleiche").is_null();
        EXPECT_EQ(lines[k + 1].ends_with(",ja,ja,,"), blank) << lines[k + 1];
        EXPECT_EQ(rows[k + 1][10]["value"].is_null(), blank) << k;
        EXPECT_EQ(rows[k + 1][11]["value"].is_null(), blank) << k;
        if (!blank) {
            EXPECT_EQ(rows[k + 1][10]["value"], r.at("vergleiche"));
        }
    }
}

// Estimates that hold where the sizes below mislead, on a synthetic clock (two runs, one warm-up,
// sizes 1000, 10,000 and 20,000): a clock that triples per run once an array outgrows a cache
// of 40,000 bytes is estimated at 20,000 with the cache's step (24 s, where growth alone says
// 12 s and the runs take 36 s), and without it where no cache lies between; a clock whose linear
// share hides Bubble-Sort's n^2 below (n^1.74 from 1000 to 10,000) is grown with the exponent
// of its counts (2: 13.2 s, where the runs take 12.6 s and the time's own growth says 11 s).
TEST(TimeLimitTest, EstimatesTakeCachesAndTheGrowthOfTheCountsIntoAccount)
{
    using Clock = std::function<std::int64_t(std::int64_t n)>;
    const Clock stepAtTheCache = [](std::int64_t n) {
        return 10 * n * n * (4 * n > 40000 ? 3 : 1);
    };
    const Clock linearShare = [](std::int64_t n) {
        return 10000 * n + 10 * n * n;
    };
    const struct
    {
        const char* name;
        const char* algorithm;
        Clock clock;
        std::vector<std::int64_t> caches;
        int limit;
        std::optional<double> estimate;
    } cases[] = {
        {"a cache between", "quick", stepAtTheCache, {4000, 40000, 1 << 30}, 20, 24.0},
        {"no cache between", "quick", stepAtTheCache, {4000, 1 << 30}, 20, std::nullopt},
        {"counts grow faster", "bubble", linearShare, {}, 12, 13.2},
    };
    for (const auto& c : cases) {
        batch::Environment environment;
        environment.hooks.duration = [&](const batch::RunRecord& run, bool, std::int64_t) {
            return c.clock(run.elements);
        };
        environment.hooks.caches = c.caches;
        std::vector<std::string> args = {"sortierstatistik-batch",
                                         "-l",
                                         "2",
                                         "-e",
                                         "1000,10000,20000",
                                         "-a",
                                         c.algorithm,
                                         "-s",
                                         "1",
                                         "-f",
                                         "json",
                                         "--zeitlimit",
                                         std::to_string(c.limit)};
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(batch::runProgram(args, out, err, environment), batch::ExitOk) << c.name;
        const nlohmann::json skipped = nlohmann::json::parse(out.str()).at("ausgelassen");
        ASSERT_EQ(skipped.size(), c.estimate ? 1u : 0u) << c.name;
        if (c.estimate) {
            EXPECT_EQ(skipped[0].at("elemente"), 20000) << c.name;
            EXPECT_NEAR(skipped[0].at("geschaetzt_s").get<double>(), *c.estimate,
                        0.02 * *c.estimate)
                << c.name;
        }
    }
}

// A large size with nothing measured below it is estimated from runs at small sizes first:
// alone at 100,000 elements on a clock of 100 n^2 ns for the quadratic tabs (about 17 min for
// two runs and the warm-up) they are left out without sorting a single array of that size, and
// the others are measured.
TEST(TimeLimitTest, ALoneLargeSizeIsEstimatedFromSmallOnes)
{
    const auto quadratic = [](Algorithm a) {
        return a == Algorithm::Bubble || a == Algorithm::Minimax || a == Algorithm::Simple ||
               a == Algorithm::Field;
    };
    batch::Environment environment;
    environment.hooks.duration = [&](const batch::RunRecord& run, bool, std::int64_t) {
        const std::int64_t n = run.elements;
        return quadratic(run.algorithm) ? 100 * n * n : 100 * n;
    };
    environment.hooks.caches.emplace();
    std::set<Algorithm> sorted;
    environment.hooks.beforeSort = [&](const batch::RunRecord& run, std::span<const std::int32_t>) {
        sorted.insert(run.algorithm);
    };
    const std::vector<std::string> args = {
        "sortierstatistik-batch", "-l", "2", "-e", "100k", "-s", "1", "-f", "json"};
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(batch::runProgram(args, out, err, environment), batch::ExitOk) << err.str();
    const nlohmann::json doc = nlohmann::json::parse(out.str());
    std::map<std::string, double> skipped;
    for (const nlohmann::json& s : doc.at("ausgelassen"))
        skipped[s.at("algorithmus")] = s.at("geschaetzt_s");
    for (const core::AlgorithmInfo& info : core::Algorithms) {
        EXPECT_EQ(sorted.contains(info.algorithm), !quadratic(info.algorithm)) << info.name;
        if (quadratic(info.algorithm)) {
            EXPECT_NEAR(skipped[info.name], 3000, 0.05 * 3000) << info.name;
        }
    }
    EXPECT_EQ(skipped.size(), 4u);
}

// Beyond the window's sizes: ten million elements for every tab that the limit lets through (the
// quadratic ones are left out at a million), each run checked, from a size in short form; and the
// real program's peak memory stays within two arrays of the largest size, the largest tab's
// workspace (Bucket-Sort's, three more) and the program's fixed share, however many runs.
TEST(LargeSizeTest, TenMillionElementsSortInTheMemoryOfOneArrayAtATime)
{
    TestFolder folder;
    const std::string json = folder.file("laeufe.json");
    const pid_t child = spawn({BATCH_PROGRAM, "-l", "2", "-e", "10000,1M,1e7", "-t", "20", "-s",
                               "8", "-f", "json", "-o", json});
    int status = 0;
    rusage usage{};
    ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // In kB: two arrays (the one sorted, scratch), three more of Bucket-Sort's workspace, and
    // 30 MB for the program, its records and its output; an expected result kept beside them
    // would add 40 MB, a second run's arrays 80 MB.
    constexpr long ArrayKb = 10'000'000L * 4 / 1024;
#ifndef __SANITIZE_ADDRESS__
    // Under AddressSanitizer the peak holds its shadow memory and quarantine, not the program's.
    EXPECT_LE(usage.ru_maxrss, 5 * ArrayKb + 30 * 1024) << usage.ru_maxrss;
#endif

    const nlohmann::json doc = nlohmann::json::parse(TestFolder::read(json));
    std::map<std::string, int> largest;
    for (const nlohmann::json& run : doc.at("laeufe")) {
        EXPECT_TRUE(run.at("sortiert").get<bool>() && run.at("gleiche_werte").get<bool>());
        largest[run.at("algorithmus")] =
            std::max(largest[run.at("algorithmus")], run.at("elemente").get<int>());
    }
    std::map<std::string, int> leftOut;
    for (const nlohmann::json& s : doc.at("ausgelassen"))
        if (!leftOut.contains(s.at("algorithmus")))
            leftOut[s.at("algorithmus")] = s.at("elemente");
    for (const core::AlgorithmInfo& info : core::Algorithms) {
        SCOPED_TRACE(info.name);
        if (leftOut.contains(info.name))
            EXPECT_EQ(largest[info.name] * 100, leftOut[info.name]);
        else
            EXPECT_EQ(largest[info.name], 10'000'000);
    }
    for (const char* name : {"bubble", "minimax", "simple", "field"})
        EXPECT_EQ(leftOut[name], 1'000'000) << name;
    EXPECT_FALSE(leftOut.contains("quick"));
}

} // namespace

// The comparison of all nine algorithms on the same arrays: inputs, order, checks, counts,
// cancelling, and the summary the dialog shows.
#include "core/measuring/comparison.h"
#include "core/sorting/sort_algorithms.h"
#include "core/sorting/sort_counting.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

using Array = std::vector<std::int32_t>;
using core::Algorithm;

// A table whose arrays 1..arrays hold elements random values with many repeats, each array
// different.
class ComparisonTest : public ::testing::Test
{
protected:
    void fill(int arrays, int elements)
    {
        settings.arrays = arrays;
        settings.elements = elements;
        std::mt19937 generator(17);
        std::uniform_int_distribution<std::int32_t> value(-elements, elements);
        for (int r = 1; r <= arrays; ++r)
            for (int i = 1; i <= elements; ++i)
                (*table)(r, i) = value(generator);
    }

    Array input(int run) const
    {
        const std::int32_t* a = table->array(run);
        return Array(a, a + settings.elements);
    }

    std::vector<core::RunRecord> compare(const core::ComparisonHooks& hooks = {})
    {
        return core::compareAlgorithms(*table, settings, cancel, hooks);
    }

    std::unique_ptr<core::ArrayTable> table = std::make_unique<core::ArrayTable>();
    core::ComparisonSettings settings;
    std::atomic<bool> cancel{false};
};

// Every algorithm sorts every array exactly as the table holds it, never a result of an
// earlier run; the order rotates by one per array; every run passes both checks and the
// table is left as it was.
TEST_F(ComparisonTest, EveryAlgorithmGetsEachArrayAsFilledInRotatingOrder)
{
    fill(11, 200);
    settings.presort = core::PresortMode::Descending;
    const Array before(table->data(), table->data() + core::ArrayTable::Size);
    std::map<std::pair<Algorithm, int>, Array> given;
    std::vector<std::pair<int, Algorithm>> order;
    core::ComparisonHooks hooks;
    hooks.beforeSort = [&](Algorithm algorithm, int run, std::span<const std::int32_t> a) {
        given[{algorithm, run}] = Array(a.begin(), a.end());
        order.emplace_back(run, algorithm);
    };

    const std::vector<core::RunRecord> records = compare(hooks);

    ASSERT_EQ(records.size(), 11u * core::AlgorithmCount);
    ASSERT_EQ(order.size(), records.size());
    for (std::size_t k = 0; k < records.size(); ++k) {
        const core::RunRecord& record = records[k];
        const int run = static_cast<int>(k) / core::AlgorithmCount + 1;
        const int position = static_cast<int>(k) % core::AlgorithmCount;
        SCOPED_TRACE("record " + std::to_string(k));
        EXPECT_EQ(record.run, run);
        EXPECT_EQ(static_cast<int>(record.algorithm), (run - 1 + position) % core::AlgorithmCount);
        EXPECT_EQ(order[k], (std::pair{record.run, record.algorithm}));
        EXPECT_EQ((given[{record.algorithm, run}]), input(run));
        EXPECT_TRUE(record.sorted && record.sameValues);
        EXPECT_EQ(record.elements, 200);
        EXPECT_EQ(record.presort, core::PresortMode::Descending);
        EXPECT_GT(record.durationNs, 0);
        EXPECT_LE(record.start, record.end);
    }
    EXPECT_TRUE(std::equal(before.begin(), before.end(), table->data()));
}

// The counted runs give each record the counts of its own algorithm on its own input, and
// the progress counts them too, once each, up to the total.
TEST_F(ComparisonTest, CountsBelongToTheRecordsAlgorithmAndInput)
{
    fill(3, 150);
    settings.count = true;
    std::vector<int> progress;
    core::ComparisonHooks hooks;
    hooks.progress = [&](int done, int total) {
        EXPECT_EQ(total, 2 * 3 * core::AlgorithmCount);
        progress.push_back(done);
    };

    const std::vector<core::RunRecord> records = compare(hooks);

    ASSERT_EQ(records.size(), 3u * core::AlgorithmCount);
    core::SortWorkspace workspace;
    for (const core::RunRecord& record : records) {
        Array a = input(record.run);
        core::OperationCounter counter;
        core::sortRun(record.algorithm, a.data(), record.elements, workspace, counter);
        SCOPED_TRACE(std::string(core::algorithmInfo(record.algorithm).name) + " run " +
                     std::to_string(record.run));
        EXPECT_EQ(record.comparisons, counter.comparisons);
        EXPECT_EQ(record.exchanges, counter.exchanges);
    }
    ASSERT_EQ(progress.size(), 2u * 3 * core::AlgorithmCount);
    for (std::size_t k = 0; k < progress.size(); ++k)
        EXPECT_EQ(progress[k], static_cast<int>(k) + 1);
}

// Each choice of implementations times each algorithm on each array once per implementation,
// on the array as filled, the two runs of an algorithm side by side in an order that swaps
// from array to array; counted runs give both the same counts.
TEST_F(ComparisonTest, EachChosenImplementationSortsTheSameArrays)
{
    using core::Implementation;
    using core::ImplementationChoice;
    struct Case
    {
        ImplementationChoice choice;
        std::vector<Implementation> odd, even;
    };
    const Implementation O = Implementation::Optimised;
    const Implementation T = Implementation::Textbook;
    const Case cases[] = {
        {ImplementationChoice::Optimised, {O}, {O}},
        {ImplementationChoice::Textbook, {T}, {T}},
        {ImplementationChoice::Both, {O, T}, {T, O}},
    };
    fill(3, 120);
    settings.count = true;
    for (const Case& c : cases) {
        SCOPED_TRACE("choice " + std::to_string(int(c.choice)));
        settings.implementations = c.choice;
        std::vector<Array> given;
        int total = 0;
        core::ComparisonHooks hooks;
        hooks.beforeSort = [&](Algorithm, int, std::span<const std::int32_t> a) {
            given.emplace_back(a.begin(), a.end());
        };
        hooks.progress = [&](int, int all) {
            total = all;
        };

        const std::vector<core::RunRecord> records = compare(hooks);

        const std::size_t per = c.odd.size();
        ASSERT_EQ(records.size(), 3 * core::AlgorithmCount * per);
        ASSERT_EQ(given.size(), records.size());
        EXPECT_EQ(total, 3 * core::AlgorithmCount * int(per + 1));
        EXPECT_EQ(total, core::comparisonRunCount(settings));
        for (std::size_t k = 0; k < records.size(); ++k) {
            const core::RunRecord& record = records[k];
            const core::RunRecord& first = records[k - k % per];
            SCOPED_TRACE("record " + std::to_string(k));
            EXPECT_EQ(record.run, int(k / (core::AlgorithmCount * per)) + 1);
            EXPECT_EQ(record.algorithm, first.algorithm);
            EXPECT_EQ(record.implementation, (record.run % 2 ? c.odd : c.even)[k % per]);
            EXPECT_EQ(given[k], input(record.run));
            EXPECT_TRUE(record.sorted && record.sameValues);
            EXPECT_EQ(record.comparisons, first.comparisons);
            EXPECT_EQ(record.exchanges, first.exchanges);
        }
    }
}

// A cancel request lets the run in progress finish and starts no other; the finished runs
// come back complete. Cancelled before the start, nothing runs.
TEST_F(ComparisonTest, CancelStopsAfterTheRunInProgressAndKeepsTheFinishedOnes)
{
    fill(4, 100);
    for (const bool count : {false, true}) {
        SCOPED_TRACE(count ? "counting" : "timing only");
        settings.count = count;
        cancel = false;
        int started = 0;
        core::ComparisonHooks hooks;
        hooks.beforeSort = [&](Algorithm, int, std::span<const std::int32_t>) {
            ++started;
        };
        hooks.afterSort = [&](Algorithm, int, std::span<std::int32_t>) {
            if (started == 12)
                cancel = true;
        };
        const std::vector<core::RunRecord> records = compare(hooks);
        EXPECT_EQ(started, 12);
        ASSERT_EQ(records.size(), 12u);
        for (const core::RunRecord& record : records) {
            EXPECT_TRUE(record.sorted && record.sameValues);
            EXPECT_EQ(record.comparisons + record.exchanges > 0, count);
        }
    }

    cancel = true;
    EXPECT_TRUE(compare().empty());
}

// A result out of order and a result with a changed value are each caught by their own
// check, and the summary counts both as failed runs of their algorithm.
TEST_F(ComparisonTest, ChecksCatchAWrongOrderAndWrongValues)
{
    fill(3, 50);
    core::ComparisonHooks hooks;
    hooks.afterSort = [](Algorithm algorithm, int run, std::span<std::int32_t> a) {
        if (algorithm == Algorithm::Merge && run == 2)
            std::swap(a.front(), a.back());
        if (algorithm == Algorithm::Merge && run == 3)
            --a.front();
    };

    const std::vector<core::RunRecord> records = compare(hooks);

    for (const core::RunRecord& record : records) {
        const bool swapped = record.algorithm == Algorithm::Merge && record.run == 2;
        const bool changed = record.algorithm == Algorithm::Merge && record.run == 3;
        EXPECT_EQ(record.sorted, !swapped);
        EXPECT_EQ(record.sameValues, !changed);
    }
    for (const core::ComparisonRow& row : core::summarizeComparison(records))
        EXPECT_EQ(row.failedRuns, row.algorithm == Algorithm::Merge ? 2 : 0);
}

core::RunRecord run(Algorithm algorithm, std::int64_t durationNs, std::uint64_t comparisons = 0,
                    core::Implementation implementation = core::Implementation::Optimised)
{
    core::RunRecord record;
    record.algorithm = algorithm;
    record.implementation = implementation;
    record.durationNs = durationNs;
    record.comparisons = comparisons;
    record.exchanges = comparisons / 2;
    record.sorted = true;
    record.sameValues = true;
    return record;
}

// Rows come fastest median first, equal medians in tab order; algorithms without runs are
// left out; sums, factors and the medians of the counts follow from the runs.
TEST(SummarizeComparisonTest, RowsByMedianWithSumsFactorsAndCountMedians)
{
    const std::vector<core::RunRecord> records = {
        run(Algorithm::Field, 9000, 100), run(Algorithm::Quick, 400, 30),
        run(Algorithm::Field, 3000, 300), run(Algorithm::Quick, 200, 10),
        run(Algorithm::Index, 300, 0),    run(Algorithm::Field, 6000, 200),
        run(Algorithm::Quick, 300, 20),   run(Algorithm::Bubble, 300, 7),
    };

    const std::vector<core::ComparisonRow> rows = core::summarizeComparison(records);

    struct Expected
    {
        Algorithm algorithm;
        int runs;
        std::int64_t minimum, median, maximum, total;
        double factor;
        std::uint64_t comparisons, exchanges;
    };
    // clang-format off
    const Expected expected[] = {
        {Algorithm::Bubble, 1, 300,  300,  300,  300,   1.0,  7,   3},
        {Algorithm::Quick,  3, 200,  300,  400,  900,   1.0,  20,  10},
        {Algorithm::Index,  1, 300,  300,  300,  300,   1.0,  0,   0},
        {Algorithm::Field,  3, 3000, 6000, 9000, 18000, 20.0, 200, 100},
    };
    // clang-format on
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const core::ComparisonRow& row = rows[k];
        const Expected& want = expected[k];
        SCOPED_TRACE(core::algorithmInfo(want.algorithm).name);
        EXPECT_EQ(row.algorithm, want.algorithm);
        EXPECT_EQ(row.runs, want.runs);
        EXPECT_EQ(row.durations.minimum, want.minimum);
        EXPECT_EQ(row.durations.median, want.median);
        EXPECT_EQ(row.durations.maximum, want.maximum);
        EXPECT_EQ(row.totalNs, want.total);
        EXPECT_DOUBLE_EQ(row.factor, want.factor);
        EXPECT_EQ(row.medianComparisons, want.comparisons);
        EXPECT_EQ(row.medianExchanges, want.exchanges);
        EXPECT_EQ(row.failedRuns, 0);
    }
    EXPECT_TRUE(core::summarizeComparison({}).empty());
}

// With both implementations an algorithm has a row for each, ranked among all rows, and both
// rows carry its textbook median over its optimised one, whichever is larger; an algorithm
// measured in one implementation only has no such factor.
TEST(SummarizeComparisonTest, BothImplementationsGetRowsAndTheTextbookFactor)
{
    const core::Implementation T = core::Implementation::Textbook;
    const std::vector<core::RunRecord> records = {
        run(Algorithm::Quick, 200),       run(Algorithm::Quick, 1000, 0, T),
        run(Algorithm::Quick, 300),       run(Algorithm::Quick, 1500, 0, T),
        run(Algorithm::Bubble, 600),      run(Algorithm::Bubble, 300, 0, T),
        run(Algorithm::Shell, 900, 0, T),
    };

    const std::vector<core::ComparisonRow> rows = core::summarizeComparison(records);

    struct Expected
    {
        Algorithm algorithm;
        core::Implementation implementation;
        std::int64_t median;
        double factor, textbookFactor;
    };
    const core::Implementation O = core::Implementation::Optimised;
    // clang-format off
    const Expected expected[] = {
        {Algorithm::Quick,  O, 250,  1.0, 5.0},
        {Algorithm::Bubble, T, 300,  1.2, 0.5},
        {Algorithm::Bubble, O, 600,  2.4, 0.5},
        {Algorithm::Shell,  T, 900,  3.6, 0.0},
        {Algorithm::Quick,  T, 1250, 5.0, 5.0},
    };
    // clang-format on
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE("row " + std::to_string(k));
        EXPECT_EQ(rows[k].algorithm, expected[k].algorithm);
        EXPECT_EQ(rows[k].implementation, expected[k].implementation);
        EXPECT_EQ(rows[k].durations.median, expected[k].median);
        EXPECT_DOUBLE_EQ(rows[k].factor, expected[k].factor);
        EXPECT_DOUBLE_EQ(rows[k].textbookFactor, expected[k].textbookFactor);
    }
}

} // namespace

/*
 * Runs and summarises a side-by-side comparison of the sorting algorithms over the arrays of a
 * table. compareAlgorithms walks the arrays in turn. For each array it sorts a reference copy once
 * and, when counting, makes one counted run per algorithm into a per-algorithm counter. It then
 * makes the timed runs in comparisonOrder's rotation and implementationsOf's per-array order,
 * checks each against the reference and copies the counts into its record. summarizeComparison
 * groups those records by algorithm and implementation into rows, ranks them by median duration
 * and derives the speed ratios between rows.
 */
#include "core/measuring/comparison.h"

#include "core/measuring/timed_run.h"
#include "core/sorting/sort_algorithms.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace core {

// Rotation by array is index (run - 1 + k) modulo AlgorithmCount, so run must be at least 1 and k
// at least 0 to keep it non-negative. With nine algorithms, array 3 starts (k = 0) at index 2, and
// its last run (k = 8) wraps to (2 + 8) % 9 = 1.
Algorithm comparisonOrder(int run, int k)
{
    return static_cast<Algorithm>((run - 1 + k) % AlgorithmCount);
}

std::vector<Implementation> implementationsOf(ImplementationChoice choice, int run)
{
    switch (choice) {
    case ImplementationChoice::Optimised:
        return {Implementation::Optimised};
    case ImplementationChoice::Textbook:
        return {Implementation::Textbook};
    case ImplementationChoice::Both:
        break;
    }
    // Only Both reaches here: array 1 gives Optimised then Textbook, and array 2 gives the
    // reverse.
    if (run % 2 == 1)
        return {Implementation::Optimised, Implementation::Textbook};
    return {Implementation::Textbook, Implementation::Optimised};
}

int comparisonRunCount(const ComparisonSettings& settings)
{
    const int timed = int(implementationsOf(settings.implementations).size());
    // Only the number of implementations matters, so the default run is enough. Each array adds
    // one run per algorithm and implementation, plus one counted run per algorithm when counting:
    // 10 arrays with Both and counting give 10 × 9 × (2 + 1) = 270 with nine algorithms.
    return settings.arrays * AlgorithmCount * (timed + (settings.count ? 1 : 0));
}

std::vector<RunRecord> compareAlgorithms(const ArrayTable& table,
                                         const ComparisonSettings& settings,
                                         const std::atomic<bool>& cancel,
                                         const ComparisonHooks& hooks)
{
    const int n = settings.elements;
    const auto size = static_cast<std::size_t>(n);
    // total is what progress reports against; done reaches it only when no cancel cuts the loops
    // short.
    const int total = comparisonRunCount(settings);
    int done = 0;
    const auto ranOne = [&] {
        ++done;
        if (hooks.progress)
            hooks.progress(done, total);
    };
    const auto cancelled = [&] {
        return cancel.load(std::memory_order_relaxed);
    };

    std::vector<RunRecord> records;
    // Only timed runs produce records, so counted runs are left out of the reserve.
    records.reserve(static_cast<std::size_t>(settings.arrays) * AlgorithmCount *
                    implementationsOf(settings.implementations).size());
    // Allocated once for all arrays: a gets a fresh copy of the input before every run, expected
    // holds the sorted reference, and scratch is handed to checkSortRun.
    SortWorkspace workspace;
    std::vector<std::int32_t> a(size);
    std::vector<std::int32_t> expected(size);
    std::vector<std::int32_t> scratch(size);
    // One counter per algorithm, filled by this array's counted run and read by that algorithm's
    // timed runs of the same array in every implementation.
    std::array<OperationCounter, AlgorithmCount> counts{};

    for (int r = 1; r <= settings.arrays; ++r) {
        const std::int32_t* input = table.array(r);
        // What every run of this array must give, sorted once for all nine.
        std::copy_n(input, n, expected.begin());
        std::sort(expected.begin(), expected.end());

        if (settings.count) {
            for (int k = 0; k < AlgorithmCount; ++k) {
                // Cancel is checked before every run, counted or timed, so only a run already
                // under way finishes after it is set.
                if (cancelled())
                    return records;
                const Algorithm algorithm = comparisonOrder(r, k);
                std::copy_n(input, n, a.begin());
                OperationCounter& counter = counts[static_cast<std::size_t>(algorithm)];
                // Reset before each counted run so the counter holds this array's operations only,
                // not the previous array's.
                counter = {};
                sortRun(algorithm, a.data(), n, workspace, counter);
                ranOne();
            }
        }

        const std::vector<Implementation> implementations =
            implementationsOf(settings.implementations, r);
        // Algorithm is the outer loop and implementation the inner, so one algorithm's
        // implementations run back to back on the same array.
        for (int k = 0; k < AlgorithmCount; ++k) {
            for (const Implementation implementation : implementations) {
                if (cancelled())
                    return records;
                RunRecord record;
                record.run = r;
                record.algorithm = comparisonOrder(r, k);
                record.presort = settings.presort;
                record.elements = n;
                // Each algorithm's first timed run in an implementation is in array 1.
                if (r == 1)
                    warmUpSort(record.algorithm, input, a.data(), n, workspace, implementation);
                // Copied after the warm-up, which also sorts in a, so the timed run always gets
                // the unsorted input.
                std::copy_n(input, n, a.begin());
                if (hooks.beforeSort)
                    hooks.beforeSort(record.algorithm, r, {a.data(), size});
                timeSortRun(record, a.data(), workspace, implementation);
                if (hooks.afterSort)
                    hooks.afterSort(record.algorithm, r, {a.data(), size});
                // Checked after afterSort, so a hook that alters the output shows up as a failed
                // run.
                checkSortRun(record, a.data(), expected, scratch.data());
                if (settings.count) {
                    const OperationCounter& counter =
                        counts[static_cast<std::size_t>(record.algorithm)];
                    // Without counting, the record's counts stay as RunRecord sets them by
                    // default.
                    record.comparisons = counter.comparisons;
                    record.exchanges = counter.exchanges;
                }
                records.push_back(record);
                ranOne();
            }
        }
    }
    return records;
}

std::vector<ComparisonRow> summarizeComparison(std::span<const RunRecord> records)
{
    struct Runs
    {
        std::vector<std::int64_t> durations;
        std::vector<std::int64_t> comparisons;
        std::vector<std::int64_t> exchanges;
        int failed = 0;
    };
    // Buckets indexed by algorithm, then implementation; one pass fills them whatever order the
    // records come in.
    std::array<std::array<Runs, ImplementationCount>, AlgorithmCount> byAlgorithm;
    for (const RunRecord& record : records) {
        Runs& runs = byAlgorithm[static_cast<std::size_t>(record.algorithm)]
                                [static_cast<std::size_t>(record.implementation)];
        runs.durations.push_back(record.durationNs);
        runs.comparisons.push_back(static_cast<std::int64_t>(record.comparisons));
        runs.exchanges.push_back(static_cast<std::int64_t>(record.exchanges));
        // A run fails unless both checks held.
        runs.failed += record.sorted && record.sameValues ? 0 : 1;
    }

    std::vector<ComparisonRow> rows;
    // Rows come out in the order of the Algorithms and Implementations tables, only for buckets
    // that received a record.
    for (const AlgorithmInfo& info : Algorithms)
        for (const ImplementationInfo& implementation : Implementations) {
            const Runs& runs = byAlgorithm[static_cast<std::size_t>(info.algorithm)]
                                          [static_cast<std::size_t>(implementation.implementation)];
            if (runs.durations.empty())
                continue;
            ComparisonRow row;
            row.algorithm = info.algorithm;
            row.implementation = implementation.implementation;
            row.runs = static_cast<int>(runs.durations.size());
            row.durations = summarize(runs.durations);
            row.totalNs =
                std::accumulate(runs.durations.begin(), runs.durations.end(), std::int64_t{0});
            // Counts are summarised as medians over the same records as the durations.
            row.medianComparisons = static_cast<std::uint64_t>(summarize(runs.comparisons).median);
            row.medianExchanges = static_cast<std::uint64_t>(summarize(runs.exchanges).median);
            row.failedRuns = runs.failed;
            rows.push_back(row);
        }
    // A clock that read the same time twice must not divide by zero.
    const auto atLeastOne = [](std::int64_t median) {
        return static_cast<double>(std::max<std::int64_t>(median, 1));
    };
    for (ComparisonRow& row : rows) {
        // Looked up before the sort, since only the pair of rows of one algorithm matters. Both
        // rows get the same ratio: a textbook median of 300 and an optimised median of 100 give
        // 3.0 in each.
        const auto other = std::find_if(rows.begin(), rows.end(), [&](const ComparisonRow& x) {
            return x.algorithm == row.algorithm && x.implementation != row.implementation;
        });
        if (other == rows.end())
            continue;
        const bool textbook = row.implementation == Implementation::Textbook;
        const ComparisonRow& textbookRow = textbook ? row : *other;
        const ComparisonRow& optimisedRow = textbook ? *other : row;
        row.textbookFactor =
            atLeastOne(textbookRow.durations.median) / atLeastOne(optimisedRow.durations.median);
    }
    // Equal medians fall back to the enum order of algorithm, then implementation, so the order
    // does not depend on the input order.
    std::sort(rows.begin(), rows.end(), [](const ComparisonRow& x, const ComparisonRow& y) {
        if (x.durations.median != y.durations.median)
            return x.durations.median < y.durations.median;
        return x.algorithm != y.algorithm ? x.algorithm < y.algorithm
                                          : x.implementation < y.implementation;
    });
    if (!rows.empty()) {
        // After sorting, the front row has the smallest median, so its factor is 1; a fastest
        // median of 200 ns and a row's 500 ns give 2.5.
        const double fastest = atLeastOne(rows.front().durations.median);
        for (ComparisonRow& row : rows)
            row.factor = atLeastOne(row.durations.median) / fastest;
    }
    return rows;
}

} // namespace core

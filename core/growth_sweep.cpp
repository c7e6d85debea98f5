/*
 * Measures how sorting time grows with array size. For each size, arrays are filled from the seed,
 * and each chosen algorithm and implementation is timed on copies of them, with results checked
 * against std::sort. An optional separate pass counts comparisons and exchanges. Points predicted
 * from earlier sizes to overrun the time budget are skipped. Progress counts every planned run,
 * measured or skipped, so done reaches total unless cancelled, and a cancel returns what was
 * gathered so far.
 */
#include "core/growth_sweep.h"

#include "core/random.h"
#include "core/shapes.h"
#include "core/sort_algorithms.h"
#include "core/sort_counting.h"
#include "core/statistics.h"
#include "core/timed_run.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace core {

namespace {

std::vector<Algorithm> chosenAlgorithms(const GrowthSettings& settings)
{
    // An empty choice means every algorithm in the Algorithms table.
    if (!settings.algorithms.empty())
        return settings.algorithms;
    std::vector<Algorithm> all;
    for (const AlgorithmInfo& info : Algorithms)
        all.push_back(info.algorithm);
    return all;
}

template <class T> std::int64_t medianOf(const std::vector<T>& values)
{
    std::vector<std::int64_t> wide(values.begin(), values.end());
    return summarize(wide).median;
}

} // namespace

// The product of sizes, algorithms and runs, times one pass per implementation plus one when
// counting: 3 sizes, 2 algorithms, 5 runs, 2 implementations and counting give 3·2·5·3 = 90.
int growthRunCount(const GrowthSettings& settings)
{
    const int timed = int(implementationsOf(settings.implementations).size());
    return int(settings.sizes.size()) * int(chosenAlgorithms(settings).size()) * settings.runs *
           (timed + (settings.count ? 1 : 0));
}

// Keeps only measured points (runs above zero), and for comparisons only those that got counts, in
// the order the points were recorded.
std::vector<SizePoint> growthSeries(std::span<const GrowthPoint> points, Algorithm algorithm,
                                    Implementation implementation, bool comparisons)
{
    std::vector<SizePoint> series;
    for (const GrowthPoint& p : points)
        if (p.algorithm == algorithm && p.implementation == implementation && p.runs > 0 &&
            (!comparisons || p.medianComparisons > 0))
            series.push_back(
                {p.elements, comparisons ? double(p.medianComparisons) : double(p.medianNs)});
    return series;
}

GrowthResult measureGrowth(const GrowthSettings& settings, const std::atomic<bool>& cancel,
                           const std::function<void(int done, int total)>& progress)
{
    const auto started = std::chrono::steady_clock::now();
    // Time spent since the whole sweep began. Every budget check compares it plus a prediction
    // against budgetNs.
    const auto spentNs = [&] {
        return double(std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::steady_clock::now() - started)
                          .count());
    };
    const std::vector<Algorithm> algorithms = chosenAlgorithms(settings);
    const int total = growthRunCount(settings);
    const int runs = settings.runs;
    int done = 0;
    const auto advance = [&](int by) {
        done += by;
        if (progress)
            progress(done, total);
    };
    const auto cancelled = [&] {
        return cancel.load(std::memory_order_relaxed);
    };

    GrowthResult result;
    const auto store = std::make_unique<ArrayStore>();
    SortWorkspace workspace;
    std::vector<std::int32_t> expected;
    std::vector<std::int32_t> a;
    std::vector<std::int32_t> scratch;
    std::vector<std::int64_t> durations;
    std::vector<std::uint64_t> comparisons;
    std::vector<std::uint64_t> exchanges;
    // Per algorithm, the time per counted run at each size counted, for the budget.
    std::vector<std::vector<SizePoint>> countTimes(AlgorithmCount);

    for (std::size_t s = 0; s < settings.sizes.size(); ++s) {
        const int n = settings.sizes[s];
        const auto length = static_cast<std::size_t>(n);
        // Narrowed to the store's 16-bit counters.
        store->ArrayCount = static_cast<std::uint16_t>(runs);
        store->ElementCount = static_cast<std::uint16_t>(n);
        // A fresh generator seeded alike at every size makes each size's arrays depend only on the
        // seed and the size.
        Random generator(settings.seed);
        fillPresort(*store, settings.presort, generator);
        expected.resize(static_cast<std::size_t>(runs) * length);
        // Each array is copied and sorted with std::sort to give the expected result for its run.
        for (int r = 1; r <= runs; ++r) {
            std::int32_t* want = expected.data() + static_cast<std::size_t>(r - 1) * length;
            std::copy_n(store->UnsortedArrays.array(r), n, want);
            std::sort(want, want + n);
        }
        a.resize(length);
        scratch.resize(length);

        for (const Algorithm algorithm : algorithms) {
            workspace.reserve(algorithm, n);
            bool measured = false;
            // Marks where this algorithm's points at this size begin, so the count medians can
            // later be written into all of them.
            const std::size_t firstPoint = result.points.size();
            for (const Implementation implementation :
                 implementationsOf(settings.implementations, int(s) + 1)) {
                if (cancelled())
                    return result;
                GrowthPoint point{algorithm, implementation, n};
                // A series stops at its first skipped size: every larger one would take longer.
                const bool stopped = std::any_of(result.points.begin(), result.points.end(),
                                                 [&](const GrowthPoint& p) {
                                                     return p.skipped && p.algorithm == algorithm &&
                                                            p.implementation == implementation;
                                                 });
                const std::vector<SizePoint> before =
                    growthSeries(result.points, algorithm, implementation);
                // Without enough earlier points there is no prediction, and skipped stays false.
                if (const std::optional<double> perRun = predictDuration(before, n)) {
                    point.predictedNs = *perRun * runs;
                    point.skipped = stopped || spentNs() + point.predictedNs > settings.budgetNs;
                }
                // A skipped point is still recorded, and its runs counted as done, so progress
                // still adds up to total.
                if (point.skipped) {
                    result.points.push_back(point);
                    advance(runs);
                    continue;
                }
                warmUpSort(algorithm, store->UnsortedArrays.array(1), a.data(), n, workspace,
                           implementation);
                durations.assign(static_cast<std::size_t>(runs), 0);
                for (int r = 1; r <= runs; ++r) {
                    if (cancelled())
                        return result;
                    RunRecord record;
                    record.run = r;
                    record.algorithm = algorithm;
                    record.presort = settings.presort;
                    record.elements = n;
                    // Sorting happens in place, so each run gets a fresh copy of its array.
                    std::copy_n(store->UnsortedArrays.array(r), n, a.begin());
                    timeSortRun(record, a.data(), workspace, implementation);
                    checkSortRun(
                        record, a.data(),
                        {expected.data() + static_cast<std::size_t>(r - 1) * length, length},
                        scratch.data());
                    // A run fails when its output is not sorted or its values differ from the
                    // expected ones.
                    point.failedRuns += record.sorted && record.sameValues ? 0 : 1;
                    durations[static_cast<std::size_t>(r - 1)] = record.durationNs;
                    result.records.push_back(record);
                    advance(1);
                }
                point.runs = runs;
                point.medianNs = summarize(durations).median;
                result.points.push_back(point);
                measured = true;
            }

            if (!settings.count)
                continue;
            std::vector<SizePoint>& countTime = countTimes[std::size_t(algorithm)];
            const std::optional<double> countPerRun = predictDuration(countTime, n);
            // countTime gets one entry per size counted, so fewer entries than s means an earlier
            // count pass was skipped, and counting stays off for this algorithm. Otherwise it is
            // skipped when the predicted time for all runs would overrun the budget.
            const bool countSkipped =
                countTime.size() < std::size_t(s) ||
                (countPerRun && spentNs() + *countPerRun * runs > settings.budgetNs);
            // With no measured implementation at this size there are no points to attach counts
            // to.
            if (!measured || countSkipped) {
                advance(runs);
                continue;
            }
            // The count pass's time per run is stored so later sizes can predict their own count
            // pass.
            const double countStarted = spentNs();
            // The plain definition's counts are those of both implementations.
            comparisons.assign(static_cast<std::size_t>(runs), 0);
            exchanges.assign(static_cast<std::size_t>(runs), 0);
            for (int r = 1; r <= runs; ++r) {
                if (cancelled())
                    return result;
                std::copy_n(store->UnsortedArrays.array(r), n, a.begin());
                OperationCounter counter;
                sortRun(algorithm, a.data(), n, workspace, counter);
                comparisons[static_cast<std::size_t>(r - 1)] = counter.comparisons;
                exchanges[static_cast<std::size_t>(r - 1)] = counter.exchanges;
                advance(1);
            }
            countTime.push_back({n, (spentNs() - countStarted) / runs});
            const auto medianComparisons = static_cast<std::uint64_t>(medianOf(comparisons));
            const auto medianExchanges = static_cast<std::uint64_t>(medianOf(exchanges));
            // The counts do not depend on the implementation, so every point of this algorithm at
            // this size receives the same medians.
            for (std::size_t k = firstPoint; k < result.points.size(); ++k) {
                result.points[k].medianComparisons = medianComparisons;
                result.points[k].medianExchanges = medianExchanges;
            }
            // Records of this size and algorithm carry the counts of their own array.
            for (RunRecord& record : result.records)
                if (record.algorithm == algorithm && record.elements == n) {
                    record.comparisons = comparisons[static_cast<std::size_t>(record.run - 1)];
                    record.exchanges = exchanges[static_cast<std::size_t>(record.run - 1)];
                }
        }
    }
    return result;
}

} // namespace core

/*
 * Measures how sorting time, and optionally the operation counts, grow with array size within a
 * time budget. For each size in turn, measureGrowth fills a store with arrays from the same seed
 * and predicts each series' cost from the points already measured. It times the cheapest points
 * first and skips any that would overrun the budget, which stops that series for all larger sizes.
 * When counting is on, counted runs follow each size's timings, and their medians are written back
 * into that size's points and records. growthSeries turns the collected points into size-ordered
 * series for the predictions.
 */
#include "core/measuring/growth_sweep.h"

#include "core/arrays/random.h"
#include "core/arrays/shapes.h"
#include "core/measuring/statistics.h"
#include "core/measuring/timed_run.h"
#include "core/sorting/sort_algorithms.h"
#include "core/sorting/sort_counting.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace core {

namespace {

// An empty selection means every algorithm, in the order of the Algorithms table.
std::vector<Algorithm> chosenAlgorithms(const GrowthSettings& settings)
{
    if (!settings.algorithms.empty())
        return settings.algorithms;
    std::vector<Algorithm> all;
    for (const AlgorithmInfo& info : Algorithms)
        all.push_back(info.algorithm);
    return all;
}

template <class T> std::int64_t medianOf(const std::vector<T>& values)
{
    // Copied into 64-bit signed values so that unsigned counts go through summarize like the
    // durations.
    std::vector<std::int64_t> wide(values.begin(), values.end());
    return summarize(wide).median;
}

} // namespace

int growthRunCount(const GrowthSettings& settings)
{
    const int timed = int(implementationsOf(settings.implementations).size());
    // Sizes × algorithms × runs × (implementations + one counted pass): 3 sizes, 2 algorithms, 5
    // runs, Both and counting give 3 × 2 × 5 × 3 = 90. Skipped and cut-short work still advances
    // progress by its full share.
    return int(settings.sizes.size()) * int(chosenAlgorithms(settings).size()) * settings.runs *
           (timed + (settings.count ? 1 : 0));
}

std::vector<SizePoint> growthSeries(std::span<const GrowthPoint> points, Algorithm algorithm,
                                    Implementation implementation, GrowthQuantity quantity)
{
    std::vector<SizePoint> series;
    for (const GrowthPoint& p : points) {
        if (p.algorithm != algorithm || p.implementation != implementation || p.runs == 0)
            continue;
        const double value = quantity == GrowthQuantity::Comparisons ? double(p.medianComparisons)
                             : quantity == GrowthQuantity::Exchanges ? double(p.medianExchanges)
                                                                     : double(p.medianNs);
        // A duration is kept even at zero, but counts only when positive.
        if (quantity == GrowthQuantity::Duration || value > 0)
            series.push_back({p.elements, value});
    }
    // Smallest first, whatever order the sizes' points were measured in.
    std::stable_sort(series.begin(), series.end(), [](const SizePoint& x, const SizePoint& y) {
        return x.elements < y.elements;
    });
    return series;
}

GrowthResult measureGrowth(const GrowthSettings& settings, const std::atomic<bool>& cancel,
                           const std::function<void(int done, int total)>& progress,
                           const std::function<double()>& elapsedNs)
{
    const auto started = std::chrono::steady_clock::now();
    // Elapsed time comes from the caller's clock when one is given, otherwise from a steady clock
    // started on entry; every budget check compares against it.
    const auto spentNs = [&] {
        if (elapsedNs)
            return elapsedNs();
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
    // One store for all sizes: each size rewrites its array count, element count and contents.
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
        store->ArrayCount = static_cast<std::uint16_t>(runs);
        store->ElementCount = static_cast<std::uint16_t>(n);
        // Re-seeded at every size, so each size draws its arrays from the same seed, reproducibly.
        Random generator(settings.seed);
        fillPresort(*store, settings.presort, generator);
        // The sorted references of all runs lie end to end: run r's starts at (r - 1) × n, so run
        // 3 of 1,000-element arrays starts at 2,000.
        expected.resize(static_cast<std::size_t>(runs) * length);
        for (int r = 1; r <= runs; ++r) {
            std::int32_t* want = expected.data() + static_cast<std::size_t>(r - 1) * length;
            std::copy_n(store->UnsortedArrays.array(r), n, want);
            std::sort(want, want + n);
        }
        a.resize(length);
        scratch.resize(length);

        // The timed points of this size, cheapest expected first: what the budget cannot take
        // any more is then the most expensive, never a cheap point behind it. A point without
        // a prediction (its series' first size) costs nothing to the order and is measured.
        std::vector<GrowthPoint> planned;
        for (const Algorithm algorithm : algorithms)
            for (const Implementation implementation :
                 implementationsOf(settings.implementations, int(s) + 1)) {
                GrowthPoint point{algorithm, implementation, n};
                // A series stops at its first skipped size: every larger one would take longer.
                point.skipped = std::any_of(result.points.begin(), result.points.end(),
                                            [&](const GrowthPoint& p) {
                                                return p.skipped && p.algorithm == algorithm &&
                                                       p.implementation == implementation;
                                            });
                // The per-run estimate from the series' smaller sizes, times runs, is the point's
                // whole expected cost.
                if (const std::optional<double> perRun =
                        predictDuration(growthSeries(result.points, algorithm, implementation), n))
                    point.predictedNs = *perRun * runs;
                planned.push_back(point);
            }
        // Stable, so equal predictions keep algorithm order, then implementation order.
        std::stable_sort(planned.begin(), planned.end(),
                         [](const GrowthPoint& x, const GrowthPoint& y) {
                             return x.predictedNs < y.predictedNs;
                         });
        // This size's points start here; the counting pass below looks only from this index on.
        const std::size_t firstPoint = result.points.size();

        for (GrowthPoint point : planned) {
            if (cancelled())
                return result;
            const bool predicted = point.predictedNs > 0;
            // With a 10 s budget, 7 s spent and 4 s predicted, 7 + 4 > 10 skips the point. A point
            // without a prediction is never skipped by the budget.
            point.skipped =
                point.skipped || (predicted && spentNs() + point.predictedNs > settings.budgetNs);
            if (point.skipped) {
                // A skipped point is still stored, so later sizes see it and stop its series, and
                // progress still counts its runs.
                result.points.push_back(point);
                advance(runs);
                continue;
            }
            // The workspace is reserved for this algorithm and size before the untimed warm-up on
            // array 1.
            workspace.reserve(point.algorithm, n);
            warmUpSort(point.algorithm, store->UnsortedArrays.array(1), a.data(), n, workspace,
                       point.implementation);
            durations.clear();
            for (int r = 1; r <= runs; ++r) {
                if (cancelled())
                    return result;
                // A prediction that fell short ends the point at the budget, its runs so far
                // kept, rather than overrunning by all the runs still to come.
                if (predicted && r > 1 && spentNs() > settings.budgetNs) {
                    // The runs not made are added to progress: with 5 runs, stopping at r = 3 adds
                    // 3. The check starts at r = 2, so at least one run is always made.
                    advance(runs - r + 1);
                    break;
                }
                RunRecord record;
                // Counted below, where the budget reaches its counting runs.
                record.counted = !settings.count;
                record.run = r;
                record.algorithm = point.algorithm;
                record.presort = settings.presort;
                record.elements = n;
                std::copy_n(store->UnsortedArrays.array(r), n, a.begin());
                timeSortRun(record, a.data(), workspace, point.implementation);
                checkSortRun(record, a.data(),
                             {expected.data() + static_cast<std::size_t>(r - 1) * length, length},
                             scratch.data());
                point.failedRuns += record.sorted && record.sameValues ? 0 : 1;
                durations.push_back(record.durationNs);
                result.records.push_back(record);
                advance(1);
            }
            // It may be fewer than runs after a budget stop, but never zero, since the first run
            // is never cut; the median is over the runs made.
            point.runs = int(durations.size());
            point.medianNs = summarize(durations).median;
            result.points.push_back(point);
        }

        // Without counting, each size ends after its timings.
        if (!settings.count)
            continue;
        // Counting after the timings, the cheapest first again; counts of an algorithm are
        // made where one of its implementations was timed and its counts reached every
        // smaller size, and are kept only when all its runs were counted within the budget.
        struct CountPlan
        {
            Algorithm algorithm;
            std::optional<double> perRun;
        };
        std::vector<CountPlan> countPlans;
        for (const Algorithm algorithm : algorithms) {
            // An algorithm is counted only if one of its implementations actually ran at this
            // size; a skipped point has no runs.
            const bool timed = std::any_of(
                result.points.begin() + std::ptrdiff_t(firstPoint), result.points.end(),
                [&](const GrowthPoint& p) { return p.algorithm == algorithm && p.runs > 0; });
            const std::vector<SizePoint>& countTime = countTimes[std::size_t(algorithm)];
            // countTime needs one entry per earlier size, so the third size (s = 2) needs two.
            // Once a size's counting is dropped, the algorithm is never counted again. Its share
            // of progress is still advanced.
            if (!timed || countTime.size() < s) {
                advance(runs);
                continue;
            }
            // Counting cost per run is predicted from this algorithm's earlier counting times; at
            // the first size there are none, so there is no prediction.
            countPlans.push_back({algorithm, predictDuration(countTime, n)});
        }
        std::stable_sort(countPlans.begin(), countPlans.end(),
                         [](const CountPlan& x, const CountPlan& y) {
                             // Plans without a prediction sort as 0, ahead of the predicted ones.
                             return x.perRun.value_or(0) < y.perRun.value_or(0);
                         });
        for (const CountPlan& plan : countPlans) {
            if (cancelled())
                return result;
            // Same budget rule as for the timed points: a plan without a prediction always runs.
            if (plan.perRun && spentNs() + *plan.perRun * runs > settings.budgetNs) {
                advance(runs);
                continue;
            }
            const double countStarted = spentNs();
            // The plain definition's counts are those of both implementations.
            comparisons.clear();
            exchanges.clear();
            for (int r = 1; r <= runs; ++r) {
                if (cancelled())
                    return result;
                // Stops mid-way once the budget is spent, accounting the remaining runs to
                // progress as the timed loop does.
                if (plan.perRun && spentNs() > settings.budgetNs) {
                    advance(runs - r + 1);
                    break;
                }
                std::copy_n(store->UnsortedArrays.array(r), n, a.begin());
                OperationCounter counter;
                sortRun(plan.algorithm, a.data(), n, workspace, counter);
                comparisons.push_back(counter.comparisons);
                exchanges.push_back(counter.exchanges);
                advance(1);
            }
            // A count cut short is dropped: no medians are written and no counting time is
            // recorded, which also keeps this algorithm from being counted at larger sizes.
            if (int(comparisons.size()) < runs)
                continue;
            // The mean time per counted run at this size, which the next size's prediction for
            // this algorithm uses.
            countTimes[std::size_t(plan.algorithm)].push_back(
                {n, (spentNs() - countStarted) / runs});
            const auto medianComparisons = static_cast<std::uint64_t>(medianOf(comparisons));
            const auto medianExchanges = static_cast<std::uint64_t>(medianOf(exchanges));
            // Every point of this size for the algorithm, in each implementation, gets the same
            // medians.
            for (std::size_t k = firstPoint; k < result.points.size(); ++k)
                if (result.points[k].algorithm == plan.algorithm) {
                    result.points[k].counted = true;
                    result.points[k].medianComparisons = medianComparisons;
                    result.points[k].medianExchanges = medianExchanges;
                }
            // Records of this size and algorithm carry the counts of their own array.
            for (RunRecord& record : result.records)
                if (record.algorithm == plan.algorithm && record.elements == n) {
                    // Run r's counts sit at index r - 1; counted run r sorted the same array r as
                    // timed run r.
                    record.comparisons = comparisons[static_cast<std::size_t>(record.run - 1)];
                    record.exchanges = exchanges[static_cast<std::size_t>(record.run - 1)];
                    record.counted = true;
                }
        }
    }
    return result;
}

} // namespace core

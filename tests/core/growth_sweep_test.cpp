// The growth sweep: fresh arrays per size from the seed, every chosen algorithm and
// implementation measured and checked, counts, the time budget's skipped points, cancelling.
#include "core/arrays/random.h"
#include "core/arrays/shapes.h"
#include "core/measuring/growth_sweep.h"
#include "core/sorting/sort_algorithms.h"
#include "core/sorting/sort_counting.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace {

using core::Algorithm;
using core::Implementation;

core::GrowthSettings smallSweep()
{
    core::GrowthSettings settings;
    settings.sizes = {10, 100, 200};
    settings.runs = 3;
    settings.presort = core::PresortMode::Descending;
    settings.seed = 99;
    settings.algorithms = {Algorithm::Quick, Algorithm::Bubble};
    settings.implementations = core::ImplementationChoice::Both;
    settings.count = true;
    settings.budgetNs = 1e15;
    return settings;
}

// The median comparisons of an algorithm on the arrays the batch runner draws with the seed.
std::uint64_t medianComparisons(const core::GrowthSettings& settings, Algorithm algorithm, int n)
{
    const auto store = std::make_unique<core::ArrayStore>();
    store->ArrayCount = std::uint16_t(settings.runs);
    store->ElementCount = std::uint16_t(n);
    core::Random generator(settings.seed);
    core::fillPresort(*store, settings.presort, generator);
    std::vector<std::uint64_t> counts;
    core::SortWorkspace workspace;
    for (int r = 1; r <= settings.runs; ++r) {
        std::vector<std::int32_t> a(store->UnsortedArrays.array(r),
                                    store->UnsortedArrays.array(r) + n);
        core::OperationCounter counter;
        core::sortRun(algorithm, a.data(), n, workspace, counter);
        counts.push_back(counter.comparisons);
    }
    std::sort(counts.begin(), counts.end());
    return counts[counts.size() / 2];
}

// Within the budget every point is measured once, size by size, each algorithm in both
// implementations (at the first size in the order asked), every run checked; the counts are
// those of the arrays the seed draws, and the progress ends at its total.
TEST(GrowthSweepTest, MeasuresEveryPointOnTheSeedsArrays)
{
    const core::GrowthSettings settings = smallSweep();
    std::atomic<bool> cancel{false};
    int done = 0;
    int total = 0;
    const core::GrowthResult result =
        core::measureGrowth(settings, cancel, [&](int d, int t) { done = d, total = t; });

    EXPECT_EQ(total, core::growthRunCount(settings));
    EXPECT_EQ(done, total);
    ASSERT_EQ(result.points.size(), 3u * 2 * 2);
    ASSERT_EQ(result.records.size(), result.points.size() * 3);
    std::set<std::tuple<int, Algorithm, Implementation>> seen;
    for (std::size_t k = 0; k < result.points.size(); ++k) {
        const core::GrowthPoint& p = result.points[k];
        const std::size_t size = k / 4;
        SCOPED_TRACE("point " + std::to_string(k));
        EXPECT_EQ(p.elements, settings.sizes[size]);
        EXPECT_TRUE(seen.emplace(p.elements, p.algorithm, p.implementation).second);
        if (size == 0) {
            EXPECT_EQ(p.algorithm, settings.algorithms[k / 2]);
            EXPECT_EQ(p.implementation, core::implementationsOf(settings.implementations)[k % 2]);
        }
        EXPECT_EQ(p.runs, 3);
        EXPECT_FALSE(p.skipped);
        EXPECT_EQ(p.failedRuns, 0);
        EXPECT_GT(p.medianNs, 0);
        EXPECT_EQ(p.medianComparisons, medianComparisons(settings, p.algorithm, p.elements));
    }
    for (const core::RunRecord& record : result.records) {
        EXPECT_TRUE(record.sorted && record.sameValues);
        EXPECT_EQ(record.presort, core::PresortMode::Descending);
        EXPECT_GT(record.comparisons, 0u);
    }
    const std::vector<core::SizePoint> series =
        core::growthSeries(result.points, Algorithm::Bubble, Implementation::Textbook,
                           core::GrowthQuantity::Comparisons);
    ASSERT_EQ(series.size(), 3u);
    EXPECT_EQ(series[2].elements, 200);
    EXPECT_EQ(series[2].duration, double(medianComparisons(settings, Algorithm::Bubble, 200)));
}

// On a budget spent at once, every series is measured at its smallest size only; every larger
// point is skipped with its predicted time, growing with the size, and still counted as done.
TEST(GrowthSweepTest, PointsBeyondTheBudgetAreSkippedWithTheirPrediction)
{
    core::GrowthSettings settings = smallSweep();
    settings.sizes = {10, 100, 1000};
    settings.budgetNs = 1;
    std::atomic<bool> cancel{false};
    int done = 0;
    const core::GrowthResult result =
        core::measureGrowth(settings, cancel, [&](int d, int) { done = d; });

    EXPECT_EQ(done, core::growthRunCount(settings));
    ASSERT_EQ(result.points.size(), 3u * 2 * 2);
    for (const core::GrowthPoint& p : result.points) {
        SCOPED_TRACE(std::to_string(p.elements));
        EXPECT_EQ(p.skipped, p.elements > 10);
        EXPECT_EQ(p.runs, p.elements > 10 ? 0 : 3);
        if (p.skipped) {
            const auto smaller = std::find_if(
                result.points.begin(), result.points.end(), [&](const core::GrowthPoint& q) {
                    return q.algorithm == p.algorithm && q.implementation == p.implementation &&
                           q.elements * 10 == p.elements;
                });
            ASSERT_NE(smaller, result.points.end());
            const double below =
                smaller->skipped ? smaller->predictedNs : double(smaller->medianNs * 3);
            EXPECT_GT(p.predictedNs, below);
        }
    }
    EXPECT_EQ(result.records.size(), 2u * 2 * 3);
}

// On a clock that charges every run one second: the first size is measured whole; at the next
// the cheaper series goes first although listed second, ends at the budget with its runs so
// far, and the dearer one is left out there and beyond, as is everything after the budget.
TEST(GrowthSweepTest, CheapestPointsGoFirstAndTheBudgetEndsAPointInItsRuns)
{
    core::GrowthSettings settings = smallSweep();
    settings.sizes = {200, 2000, 20000};
    settings.algorithms = {Algorithm::Bubble, Algorithm::Quick};
    settings.implementations = core::ImplementationChoice::Textbook;
    settings.count = false;
    settings.budgetNs = 7.5e9;
    std::atomic<bool> cancel{false};
    int done = 0;
    const core::GrowthResult result = core::measureGrowth(
        settings, cancel, [&](int d, int) { done = d; }, [&] { return done * 1e9; });

    ASSERT_EQ(result.points.size(), 6u);
    const auto point = [&](std::size_t k) {
        const core::GrowthPoint& p = result.points[k];
        return std::tuple(p.algorithm, p.elements, p.runs, p.skipped);
    };
    EXPECT_EQ(point(0), std::tuple(Algorithm::Bubble, 200, 3, false));
    EXPECT_EQ(point(1), std::tuple(Algorithm::Quick, 200, 3, false));
    EXPECT_EQ(point(2), std::tuple(Algorithm::Quick, 2000, 2, false));
    EXPECT_EQ(point(3), std::tuple(Algorithm::Bubble, 2000, 0, true));
    EXPECT_EQ(result.points[3].predictedNs > result.points[2].predictedNs, true);
    for (std::size_t k = 4; k < 6; ++k) {
        EXPECT_EQ(result.points[k].elements, 20000);
        EXPECT_TRUE(result.points[k].skipped);
    }
    EXPECT_EQ(result.records.size(), 8u);
    EXPECT_EQ(done, core::growthRunCount(settings));
}

// Where the budget reaches the timed runs of a size but not its counting runs, the records say
// they were not counted, so that they are written blank rather than as no comparisons at all.
TEST(GrowthSweepTest, RunsTheBudgetLeftUncountedSaySo)
{
    core::GrowthSettings settings = smallSweep();
    settings.sizes = {200, 2000};
    settings.algorithms = {Algorithm::Quick};
    settings.implementations = core::ImplementationChoice::Textbook;
    settings.budgetNs = 8.5e9;
    std::atomic<bool> cancel{false};
    int done = 0;
    const core::GrowthResult result = core::measureGrowth(
        settings, cancel, [&](int d, int) { done = d; }, [&] { return done * 1e9; });

    ASSERT_EQ(result.records.size(), 6u);
    for (const core::RunRecord& record : result.records) {
        SCOPED_TRACE(record.elements);
        EXPECT_EQ(record.counted, record.elements == 200);
        EXPECT_EQ(record.comparisons > 0, record.elements == 200);
    }
    for (const core::GrowthPoint& point : result.points)
        EXPECT_EQ(point.counted, point.elements == 200) << point.elements;
}

// Index-Sort compares nothing: its points are counted all the same, with 0 comparisons, so that
// nothing calls them "not counted".
TEST(GrowthSweepTest, ACountOfZeroIsCounted)
{
    core::GrowthSettings settings = smallSweep();
    settings.sizes = {10, 100};
    settings.algorithms = {Algorithm::Index};
    std::atomic<bool> cancel{false};
    const core::GrowthResult result = core::measureGrowth(settings, cancel);
    ASSERT_FALSE(result.points.empty());
    for (const core::GrowthPoint& point : result.points) {
        SCOPED_TRACE(point.elements);
        EXPECT_TRUE(point.counted);
        EXPECT_EQ(point.medianComparisons, 0u);
        EXPECT_GT(point.medianExchanges, 0u);
    }
}

// A cancel lets the run in progress end and starts none after it.
TEST(GrowthSweepTest, CancelStopsAfterTheRunInProgress)
{
    const core::GrowthSettings settings = smallSweep();
    std::atomic<bool> cancel{false};
    const core::GrowthResult result = core::measureGrowth(settings, cancel, [&](int done, int) {
        if (done == 7)
            cancel = true;
    });
    // Quick-Sort's three timed runs in each implementation, then Bubble-Sort's first.
    EXPECT_EQ(result.records.size(), 7u);
    EXPECT_EQ(result.points.size(), 2u);
}

} // namespace

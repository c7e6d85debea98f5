#pragma once

#include "core/measuring/comparison.h"
#include "core/measuring/growth.h"
#include "core/measuring/run_record.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace core {

// What a growth sweep measures: every chosen algorithm in every chosen implementation on fresh
// arrays at every size, as long as the time budget allows.
struct GrowthSettings
{
    // Ascending, each 1..MaxElements.
    std::vector<int> sizes;
    // Arrays per size, 1..MaxArrays.
    int runs = 1;
    // A drawn mode (not Loaded); each size's arrays come from a generator seeded with seed, as
    // the batch runner's --seed draws them, so that a sweep is repeatable.
    PresortMode presort = PresortMode::Random;
    std::uint64_t seed = 0;
    // In the order measured; empty: all nine in the order of the tabs.
    std::vector<Algorithm> algorithms;
    ImplementationChoice implementations = ImplementationChoice::Optimised;
    // Also count comparisons and exchanges, in runs of their own after the timed ones, within
    // the budget as the timed ones are: counts that would exceed it, or that it ran out
    // during, are left out (0 in the points, records not counted), at that size and every
    // larger one.
    bool count = false;
    // How long the sweep may take, in nanoseconds of the steady clock.
    double budgetNs = 60e9;
};

// One algorithm in one implementation at one size.
struct GrowthPoint
{
    Algorithm algorithm = Algorithm::Bubble;
    Implementation implementation = Implementation::Optimised;
    int elements = 0;
    // Measured runs: settings.runs; fewer when the budget ran out in the middle of a point
    // that had a prediction (the runs made are kept); 0 when skipped.
    int runs = 0;
    std::int64_t medianNs = 0;
    // Whether its algorithm's runs at this size were counted, and the medians of the counted
    // runs (0 without counting; Index-Sort counts 0 comparisons and is counted all the same).
    bool counted = false;
    std::uint64_t medianComparisons = 0;
    std::uint64_t medianExchanges = 0;
    int failedRuns = 0;
    // Left out because its runs were expected to take predictedNs together (predictDuration
    // from the smaller sizes of its algorithm and implementation, times the runs), more than
    // was left of the budget. A point after a skipped one of its series is skipped too.
    bool skipped = false;
    double predictedNs = 0;
};

struct GrowthResult
{
    // Size by size, in each size in the order measured: the cheapest predicted first (the
    // first size in the order of the algorithms, each in the order of implementationsOf).
    std::vector<GrowthPoint> points;
    // The timed runs of the measured points, in the order they ran.
    std::vector<RunRecord> records;
};

// The progress measureGrowth reports in all: timed and counted runs, skipped ones included.
int growthRunCount(const GrowthSettings& settings);

// Measures the sweep size by size, smallest first: the timed points cheapest first, each a
// warm-up and then each array's run, checked; then the counted runs. A point is left out when
// the time spent so far and its predicted time would exceed the budget, and ends early when
// the budget runs out during its runs; a point without a smaller measured size is always
// measured whole. Once cancel is set no further run starts; the points finished so far are
// returned. The budget is charged with elapsedNs, the time spent so far (by default the steady
// clock since the call).
GrowthResult measureGrowth(const GrowthSettings& settings, const std::atomic<bool>& cancel,
                           const std::function<void(int done, int total)>& progress = {},
                           const std::function<double()>& elapsedNs = {});

// What a series of growth points shows: the median duration, or the median comparisons or
// exchanges of a counted run.
enum class GrowthQuantity { Duration, Comparisons, Exchanges };

// The measured medians of one algorithm in one implementation over the sizes, of the sizes
// where the quantity was measured (a count of 0 was not counted).
std::vector<SizePoint> growthSeries(std::span<const GrowthPoint> points, Algorithm algorithm,
                                    Implementation implementation,
                                    GrowthQuantity quantity = GrowthQuantity::Duration);

} // namespace core

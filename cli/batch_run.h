#pragma once

#include "cli/batch_options.h"
#include "cli/growth.h"
#include "core/measuring/run_record.h"
#include "core/measuring/statistics.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace batch {

using core::RunRecord;

using core::Implementation;

// What the runs of one algorithm in one implementation on one presort mode and size give.
struct AlgorithmSummary
{
    core::PresortMode presort = core::PresortMode::Random;
    int elements = 0;
    core::Algorithm algorithm = core::Algorithm::Bubble;
    Implementation implementation = Implementation::Optimised;
    core::DurationSummary durations;
    // The quartiles of the durations in nanoseconds, interpolated between neighbouring runs
    // as spreadsheets do, for the spread of the runs.
    double lowerQuartile = 0;
    double upperQuartile = 0;
    // The medians of the counts per run, when they were counted (see counted), and of the
    // counting runs' durations in nanoseconds, in the summary they were counted for.
    double comparisons = 0;
    double exchanges = 0;
    double countDuration = 0;
    // Whether the runs were counted: not without counting, nor where the time limit left
    // counting out.
    bool counted = false;
};

// An algorithm in one implementation left out at one presort mode and size, because its runs
// there were predicted to take longer than the time limit.
struct Skipped
{
    core::PresortMode presort = core::PresortMode::Random;
    int elements = 0;
    core::Algorithm algorithm = core::Algorithm::Bubble;
    Implementation implementation = Implementation::Optimised;
    // The predicted duration of its runs there, warm-up and counting included, in nanoseconds.
    double estimate = 0;
};

// An algorithm whose runs at one presort mode and size were timed but not counted, because its
// counting runs there were predicted to take longer than the time limit.
struct Uncounted
{
    core::PresortMode presort = core::PresortMode::Random;
    int elements = 0;
    core::Algorithm algorithm = core::Algorithm::Bubble;
    // The predicted duration of its counting runs there, in nanoseconds.
    double estimate = 0;
};

// How the median duration of one algorithm in one implementation on one presort mode grows
// with the size.
struct Growth
{
    core::PresortMode presort = core::PresortMode::Random;
    core::Algorithm algorithm = core::Algorithm::Bubble;
    Implementation implementation = Implementation::Optimised;
    // The k of "grows like n^k" (see growthExponent).
    double exponent = 0;
    // Between each pair of neighbouring sizes measured, smallest first (see localExponents).
    std::vector<LocalGrowth> local;
    // With counting: the same for the medians of comparisons and of exchanges, where they are
    // positive.
    std::optional<double> comparisonExponent = {};
    std::vector<LocalGrowth> comparisonLocal = {};
    std::optional<double> exchangeExponent = {};
    std::vector<LocalGrowth> exchangeLocal = {};
};

struct BatchResult
{
    Options options;
    // The seed the arrays were drawn with, given or from the clock.
    std::uint64_t seed = 0;
    // Wall-clock time of the first run's start and the last run's end.
    std::chrono::system_clock::time_point start;
    std::chrono::system_clock::time_point end;
    // Presort mode by presort mode and size by size as given, then algorithm by algorithm in
    // the order of the window's tabs, implementation by implementation as given, run by run.
    std::vector<RunRecord> records;
    // In the same order, one per algorithm and implementation on each presort mode and size.
    std::vector<AlgorithmSummary> summaries;
    // For every algorithm, implementation and presort mode measured at two or more sizes.
    std::vector<Growth> growth;
    // In the order the runner came to them.
    std::vector<Skipped> skipped;
    std::vector<Uncounted> uncounted;

    bool allChecksPassed() const;
    // The summary of one algorithm in one implementation on one presort mode and size, if it
    // was measured.
    const AlgorithmSummary* summary(core::PresortMode presort, int elements,
                                    core::Algorithm algorithm, Implementation implementation) const;
    // The growth of one algorithm in one implementation on one presort mode, if there is one.
    const Growth* growthOf(core::PresortMode presort, core::Algorithm algorithm,
                           Implementation implementation) const;
    std::optional<double> exponent(core::PresortMode presort, core::Algorithm algorithm,
                                   Implementation implementation) const;
    // The algorithms measured, in the order of the window's tabs.
    std::vector<core::Algorithm> algorithms() const;
};

// Where a caller looks on while the runs go.
struct RunHooks
{
    // Before each timed run, with the run's settings and the array as the algorithm gets it.
    std::function<void(const RunRecord& run, std::span<const std::int32_t> input)> beforeSort;
    // After each timed run and before its checks, with the array as the algorithm left it;
    // lets a test spoil a result to see the checks catch it.
    std::function<void(const RunRecord& run, std::span<std::int32_t> output)> afterSort;
    // After each run, timed or counted: done of total runs (skipped runs count as done).
    std::function<void(std::int64_t done, std::int64_t total, const RunRecord& run)> progress;
    // When an algorithm is left out at a size, before the runner goes on.
    std::function<void(const Skipped& skipped)> skip;
    // When an algorithm's counting is left out at a size, before the runner goes on.
    std::function<void(const Uncounted& uncounted)> skipCounting;
    // The clock: given a run, whether it counted, and the nanoseconds measured, the nanoseconds
    // to record. Tests give durations of their own here, to try the time limit without waiting.
    // Runs that only try an algorithm at a small size for the time limit's estimates pass
    // through it too, with run 0.
    std::function<std::int64_t(const RunRecord& run, bool counting, std::int64_t measured)>
        duration;
    // The sizes in bytes of the data caches the time limit's estimates take into account (see
    // core::predictDurationAcrossCaches); this machine's when not given.
    std::optional<std::vector<std::int64_t>> caches;
};

// Measures every combination of presort mode and size in options: takes options.arrays when
// given (see readInput), else fills options.runs arrays from seed, for every combination afresh
// and exactly as the window would with that seed (so that any part of a sweep can be repeated
// alone), lets every chosen algorithm sort all of them in every chosen implementation, each
// starting after one untimed sort of a copy of array 1 (so that its run 1 is measured like the
// others), and checks every run. An algorithm whose runs in one implementation at a size are
// predicted to take longer than options.timeLimitSeconds is left out there and at every larger
// size: predicted from the sizes below, or, for a large size with none below, from a few runs
// at small sizes first, and with the growth of its counts and the machine's caches taken into
// account (see core::predictDurationAcrossCaches). With counting, the counting runs have a limit of
// their own: counting beyond it stops there and at every larger size, and the timed runs go on
// uncounted. The arrays are drawn again for every algorithm and implementation, one at a time, so
// that memory holds two arrays of the size (the one sorted and scratch) besides the workspace,
// whatever the runs. A run's values are checked by their fingerprint (see
// core::valueFingerprint) against the input's; the warm-up sorts at most the first 131,072
// elements of array 1.
BatchResult measure(const Options& options, std::uint64_t seed, const RunHooks& hooks = {});

} // namespace batch

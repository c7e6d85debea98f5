#pragma once

#include "cli/batch_options.h"
#include "core/run_record.h"
#include "core/statistics.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace batch {

using core::RunRecord;

struct AlgorithmSummary
{
    core::Algorithm algorithm = core::Algorithm::Bubble;
    core::DurationSummary durations;
};

struct BatchResult
{
    Options options;
    // The seed the arrays were drawn with, given or from the clock.
    std::uint64_t seed = 0;
    // Algorithm by algorithm in the order of the window's tabs, run by run.
    std::vector<RunRecord> records;
    std::vector<AlgorithmSummary> summaries;

    bool allChecksPassed() const;
};

// Where a caller looks on while the runs go.
struct RunHooks
{
    // Before each timed run, with the array as the algorithm gets it.
    std::function<void(core::Algorithm, int run, std::span<const std::int32_t> input)> beforeSort;
    // After each timed run and before its checks, with the array as the algorithm left it;
    // lets a test spoil a result to see the checks catch it.
    std::function<void(core::Algorithm, int run, std::span<std::int32_t> output)> afterSort;
    // After each run, timed or counted: done of total runs.
    std::function<void(int done, int total, core::Algorithm)> progress;
};

// Fills options.runs arrays from seed exactly as the window does, then lets every chosen
// algorithm sort all of them, each algorithm starting from the unsorted arrays afresh, and
// checks every run. Allocates the store (80 MB) and the expected results (runs x elements).
BatchResult measure(const Options& options, std::uint64_t seed, const RunHooks& hooks = {});

} // namespace batch

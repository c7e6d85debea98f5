#pragma once

#include "core/arrays/array_store.h"
#include "core/arrays/fill.h"
#include "core/measuring/run_record.h"
#include "core/measuring/statistics.h"
#include "core/sorting/implementation.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace core {

// Which implementations a comparison times: one of them, or both on the same arrays.
enum class ImplementationChoice : int { Optimised = 0, Textbook = 1, Both = 2 };

// The implementations of a choice in the order array `run` (from 1) times them: with both, odd
// arrays start with the optimised run and even ones with the textbook run, so that neither
// always finds the caches as the other left them.
std::vector<Implementation> implementationsOf(ImplementationChoice choice, int run = 1);

// What a comparison of all nine algorithms sorts.
struct ComparisonSettings
{
    // Arrays 1..arrays of the table (at most MaxArrays), elements 1..elements of each.
    int arrays = 0;
    int elements = 0;
    // How the arrays were filled; only written into the records.
    PresortMode presort = PresortMode::Random;
    // Also count comparisons and exchanges, in separate runs so that the timed ones stay as
    // fast as without counting.
    bool count = false;
    ImplementationChoice implementations = ImplementationChoice::Optimised;
    // The seed the arrays were drawn from; a growth sweep draws its own arrays with it.
    std::uint64_t seed = 0;
};

// Where a caller looks on while the runs go.
struct ComparisonHooks
{
    // Before each timed run, with the array as the algorithm gets it.
    std::function<void(Algorithm, int run, std::span<const std::int32_t> input)> beforeSort;
    // After each timed run and before its checks, with the array as the algorithm left it;
    // lets a test spoil a result to see the checks catch it.
    std::function<void(Algorithm, int run, std::span<std::int32_t> output)> afterSort;
    // After each run, timed or counted: done of total runs.
    std::function<void(int done, int total)> progress;
};

// The algorithm that sorts array `run` (from 1) as the k-th (from 0). The order rotates by one
// per array, array 1 starting with Bubble-Sort and array 2 with Minimax-Sort, so that a drift
// of the machine's speed hits every algorithm alike.
Algorithm comparisonOrder(int run, int k);

// How many runs compareAlgorithms makes, counted ones included.
int comparisonRunCount(const ComparisonSettings& settings);

// Sorts a fresh copy of each of the arrays with each of the nine algorithms, array by array in
// comparisonOrder and, per algorithm, in each chosen implementation (implementationsOf), times
// and checks every run, and returns the records of the finished timed runs in the order they
// ran. Before its first timed run in an implementation each algorithm sorts a copy of the first
// array once in it, untimed and unreported, so that its first run is measured like the others.
// With counting, an array's counted runs come before its timed
// ones, so that every record returned carries its counts. Once cancel is set no further run
// starts, and the runs finished so far are returned. Only reads the table, which must not
// change meanwhile.
std::vector<RunRecord> compareAlgorithms(const ArrayTable& table,
                                         const ComparisonSettings& settings,
                                         const std::atomic<bool>& cancel,
                                         const ComparisonHooks& hooks = {});

// One algorithm's line of a comparison, in one implementation.
struct ComparisonRow
{
    Algorithm algorithm = Algorithm::Bubble;
    Implementation implementation = Implementation::Optimised;
    int runs = 0;
    DurationSummary durations;
    std::int64_t totalNs = 0;
    // The median over the fastest algorithm's median: 1 for the fastest.
    double factor = 1.0;
    // The algorithm's textbook median over its optimised median, in both of its rows; 0 unless
    // both were measured.
    double textbookFactor = 0.0;
    // Medians over the runs, from the counted runs; 0 without counting.
    std::uint64_t medianComparisons = 0;
    std::uint64_t medianExchanges = 0;
    // Runs whose result was not ascending or did not hold the input's values.
    int failedRuns = 0;
};

// One row per algorithm and implementation with runs in records (at most MaxArrays each),
// fastest median first, equal medians in the order of the tabs, the optimised first.
std::vector<ComparisonRow> summarizeComparison(std::span<const RunRecord> records);

} // namespace core

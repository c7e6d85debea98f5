#include "cli/batch_run.h"

#include "core/array_store.h"
#include "core/random.h"
#include "core/shapes.h"
#include "core/sort_counting.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace batch {

namespace {

// The timed sort in a function of its own, as the window's and the benchmarks' sorts are: left
// to inline into the long loop below, the compiler lays out the same algorithm differently and
// a run took up to 15 % longer than the same run in the window.
[[gnu::noinline]] void timedSort(core::Algorithm algorithm, std::int32_t* a, int n,
                                 core::SortWorkspace& workspace)
{
    core::sortRun(algorithm, a, n, workspace, core::NoProgress{});
}

} // namespace

bool BatchResult::allChecksPassed() const
{
    return std::all_of(records.begin(), records.end(),
                       [](const RunRecord& r) { return r.sorted && r.sameValues; });
}

BatchResult measure(const Options& options, std::uint64_t seed, const RunHooks& hooks)
{
    const int runs = options.runs;
    const int n = options.elements;
    const auto store = std::make_unique<core::ArrayStore>();
    store->ArrayCount = static_cast<std::uint16_t>(runs);
    store->ElementCount = static_cast<std::uint16_t>(n);
    core::Random generator(seed);
    core::fillPresort(*store, options.presort, generator);

    // What every run must give: the unsorted array sorted by the standard library, once per
    // array, since every algorithm sorts the same arrays.
    std::vector<std::int32_t> expected(static_cast<std::size_t>(runs) * n);
    for (int r = 1; r <= runs; ++r) {
        std::int32_t* want = expected.data() + static_cast<std::size_t>(r - 1) * n;
        std::copy_n(store->UnsortedArrays.array(r), n, want);
        std::sort(want, want + n);
    }

    std::vector<core::Algorithm> algorithms;
    if (options.algorithm)
        algorithms.push_back(*options.algorithm);
    else
        for (const core::AlgorithmInfo& info : core::Algorithms)
            algorithms.push_back(info.algorithm);

    BatchResult result;
    result.options = options;
    result.seed = seed;
    result.records.reserve(algorithms.size() * static_cast<std::size_t>(runs));
    const int total = static_cast<int>(algorithms.size()) * runs * (options.count ? 2 : 1);
    int done = 0;
    core::SortWorkspace workspace;
    std::vector<std::int32_t> scratch(static_cast<std::size_t>(n));
    std::vector<std::int64_t> durations(static_cast<std::size_t>(runs));

    for (const core::Algorithm algorithm : algorithms) {
        store->copyUnsortedToSorted();
        const std::size_t first = result.records.size();
        for (int r = 1; r <= runs; ++r) {
            std::int32_t* a = store->SortedArrays.array(r);
            if (hooks.beforeSort)
                hooks.beforeSort(algorithm, r, {a, static_cast<std::size_t>(n)});
            RunRecord record;
            record.run = r;
            record.algorithm = algorithm;
            record.presort = options.presort;
            record.elements = n;
            record.start = std::chrono::system_clock::now();
            const auto begin = std::chrono::steady_clock::now();
            timedSort(algorithm, a, n, workspace);
            const auto finish = std::chrono::steady_clock::now();
            record.end = std::chrono::system_clock::now();
            record.durationNs =
                std::chrono::duration_cast<std::chrono::nanoseconds>(finish - begin).count();
            if (hooks.afterSort)
                hooks.afterSort(algorithm, r, {a, static_cast<std::size_t>(n)});
            // Two checks, so that a failure says which: the order, and the values, which are
            // the same as before exactly when the result sorted equals the expected array.
            const std::int32_t* want = expected.data() + static_cast<std::size_t>(r - 1) * n;
            record.sorted = std::is_sorted(a, a + n);
            if (record.sorted) {
                record.sameValues = std::equal(a, a + n, want);
            } else {
                std::copy_n(a, n, scratch.data());
                std::sort(scratch.begin(), scratch.end());
                record.sameValues = std::equal(scratch.begin(), scratch.end(), want);
            }
            durations[static_cast<std::size_t>(r - 1)] = record.durationNs;
            result.records.push_back(record);
            if (hooks.progress)
                hooks.progress(++done, total, algorithm);
        }
        result.summaries.push_back({algorithm, core::summarize(durations)});

        // Counted after all timed runs of the algorithm, on fresh copies, so that the timed
        // runs follow each other just as without counting.
        if (options.count) {
            for (int r = 1; r <= runs; ++r) {
                std::copy_n(store->UnsortedArrays.array(r), n, scratch.data());
                core::OperationCounter counter;
                core::sortRun(algorithm, scratch.data(), n, workspace, counter);
                RunRecord& record = result.records[first + static_cast<std::size_t>(r - 1)];
                record.comparisons = counter.comparisons;
                record.exchanges = counter.exchanges;
                if (hooks.progress)
                    hooks.progress(++done, total, algorithm);
            }
        }
    }
    return result;
}

} // namespace batch

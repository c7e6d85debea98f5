#include "cli/batch_run.h"

#include "cli/growth.h"
#include "core/array_store.h"
#include "core/random.h"
#include "core/shapes.h"
#include "core/sort_counting.h"
#include "core/timed_run.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace batch {

namespace {

template <class Number> double median(std::vector<Number> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    if (n == 0)
        return 0;
    return n % 2 == 1 ? double(values[n / 2])
                      : (double(values[n / 2 - 1]) + double(values[n / 2])) / 2;
}

} // namespace

bool BatchResult::allChecksPassed() const
{
    return std::all_of(records.begin(), records.end(),
                       [](const RunRecord& r) { return r.sorted && r.sameValues; });
}

const AlgorithmSummary* BatchResult::summary(core::PresortMode presort, int elements,
                                             core::Algorithm algorithm,
                                             Implementation implementation) const
{
    const auto at =
        std::find_if(summaries.begin(), summaries.end(), [&](const AlgorithmSummary& s) {
            return s.presort == presort && s.elements == elements && s.algorithm == algorithm &&
                   s.implementation == implementation;
        });
    return at == summaries.end() ? nullptr : &*at;
}

std::optional<double> BatchResult::exponent(core::PresortMode presort, core::Algorithm algorithm,
                                            Implementation implementation) const
{
    for (const Growth& g : growth)
        if (g.presort == presort && g.algorithm == algorithm && g.implementation == implementation)
            return g.exponent;
    return std::nullopt;
}

std::vector<core::Algorithm> BatchResult::algorithms() const
{
    if (options.algorithm)
        return {*options.algorithm};
    std::vector<core::Algorithm> all;
    for (const core::AlgorithmInfo& info : core::Algorithms)
        all.push_back(info.algorithm);
    return all;
}

BatchResult measure(const Options& options, std::uint64_t seed, const RunHooks& hooks)
{
    const int runs = options.runs;
    const auto store = std::make_unique<core::ArrayStore>();
    store->ArrayCount = static_cast<std::uint16_t>(runs);

    BatchResult result;
    result.options = options;
    result.seed = seed;
    const std::vector<core::Algorithm> algorithms = result.algorithms();
    // Grown as the runs are made: a job the options allow is known to fit (see
    // timedRunCount), but the memory it takes comes only as it is needed.
    const std::int64_t total = timedRunCount(options) * (options.count ? 2 : 1);
    std::int64_t done = 0;
    core::SortWorkspace workspace;
    std::vector<std::int32_t> expected;
    std::vector<std::int32_t> scratch;
    std::vector<std::int64_t> durations(static_cast<std::size_t>(runs));
    std::vector<std::uint64_t> comparisons(static_cast<std::size_t>(runs));
    std::vector<std::uint64_t> exchanges(static_cast<std::size_t>(runs));
    result.start = std::chrono::system_clock::now();

    for (const core::PresortMode presort : options.presorts) {
        for (const int n : options.sizes) {
            const auto length = static_cast<std::size_t>(n);
            store->ElementCount = static_cast<std::uint16_t>(n);
            if (options.arrays) {
                core::writeUnsorted(*options.arrays, *store);
            } else {
                core::Random generator(seed);
                core::fillPresort(*store, presort, generator);
            }

            // What every run must give: the unsorted array sorted by the standard library,
            // once per array, since every algorithm sorts the same arrays.
            expected.resize(static_cast<std::size_t>(runs) * length);
            scratch.resize(length);
            for (int r = 1; r <= runs; ++r) {
                std::int32_t* want = expected.data() + static_cast<std::size_t>(r - 1) * length;
                std::copy_n(store->UnsortedArrays.array(r), n, want);
                std::sort(want, want + n);
            }

            for (const core::Algorithm algorithm : algorithms)
                for (const Implementation implementation : options.implementations) {
                    for (int r = 1; r <= runs; ++r)
                        std::copy_n(store->UnsortedArrays.array(r), n,
                                    store->SortedArrays.array(r));
                    core::warmUpSort(algorithm, store->UnsortedArrays.array(1), scratch.data(), n,
                                     workspace, implementation);
                    const std::size_t first = result.records.size();
                    for (int r = 1; r <= runs; ++r) {
                        std::int32_t* a = store->SortedArrays.array(r);
                        RunRecord record;
                        record.run = r;
                        record.algorithm = algorithm;
                        record.presort = presort;
                        record.elements = n;
                        record.implementation = implementation;
                        if (hooks.beforeSort)
                            hooks.beforeSort(record, {a, length});
                        core::timeSortRun(record, a, workspace, implementation);
                        if (hooks.afterSort)
                            hooks.afterSort(record, {a, length});
                        core::checkSortRun(
                            record, a,
                            {expected.data() + static_cast<std::size_t>(r - 1) * length, length},
                            scratch.data());
                        durations[static_cast<std::size_t>(r - 1)] = record.durationNs;
                        result.records.push_back(record);
                        if (hooks.progress)
                            hooks.progress(++done, total, record);
                    }

                    AlgorithmSummary summary;
                    summary.presort = presort;
                    summary.elements = n;
                    summary.algorithm = algorithm;
                    summary.implementation = implementation;
                    summary.durations = core::summarize(durations);
                    std::vector<std::int64_t> sorted = durations;
                    std::sort(sorted.begin(), sorted.end());
                    summary.lowerQuartile = core::quantile(sorted, 0.25);
                    summary.upperQuartile = core::quantile(sorted, 0.75);

                    // Counted after all timed runs of the algorithm, on fresh copies, so that the
                    // timed runs follow each other just as without counting.
                    if (options.count) {
                        for (int r = 1; r <= runs; ++r) {
                            std::copy_n(store->UnsortedArrays.array(r), n, scratch.data());
                            core::OperationCounter counter;
                            core::sortRun(algorithm, scratch.data(), n, workspace, counter);
                            RunRecord& record =
                                result.records[first + static_cast<std::size_t>(r - 1)];
                            record.comparisons = counter.comparisons;
                            record.exchanges = counter.exchanges;
                            comparisons[static_cast<std::size_t>(r - 1)] = counter.comparisons;
                            exchanges[static_cast<std::size_t>(r - 1)] = counter.exchanges;
                            if (hooks.progress)
                                hooks.progress(++done, total, record);
                        }
                        summary.comparisons = median(comparisons);
                        summary.exchanges = median(exchanges);
                    }
                    result.summaries.push_back(summary);
                }
        }
    }
    result.end = std::chrono::system_clock::now();

    for (const core::PresortMode presort : options.presorts)
        for (const core::Algorithm algorithm : algorithms)
            for (const Implementation implementation : options.implementations) {
                std::vector<SizePoint> points;
                for (const int n : options.sizes)
                    points.push_back(
                        {n, double(result.summary(presort, n, algorithm, implementation)
                                       ->durations.median)});
                if (const std::optional<double> k = growthExponent(points))
                    result.growth.push_back({presort, algorithm, implementation, *k});
            }
    return result;
}

} // namespace batch

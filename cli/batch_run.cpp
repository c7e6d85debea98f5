#include "cli/batch_run.h"

#include "cli/growth.h"
#include "core/random.h"
#include "core/shapes.h"
#include "core/sort_counting.h"
#include "core/timed_run.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <ranges>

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

namespace {

// The arrays of one presort mode and size, handed out one at a time in run order: the file's,
// or those the window's fill draws from the seed, drawn afresh each time the source restarts.
class ArraySource
{
public:
    ArraySource(const Options& options, core::PresortMode presort, int n, std::uint64_t seed)
        : m_options(options), m_presort(presort), m_n(n), m_seed(seed)
    {}

    void restart()
    {
        m_generator.seed(m_seed);
        m_next = 1;
    }

    // Writes the next array to a; scratch (n entries) may be overwritten on the way.
    void next(std::int32_t* a, std::int32_t* scratch)
    {
        if (m_options.arrays)
            std::ranges::copy(m_options.arrays->array(m_next), a);
        else
            core::fillPresortArray(a, m_n, m_presort, m_generator, scratch);
        ++m_next;
    }

private:
    const Options& m_options;
    core::PresortMode m_presort;
    int m_n;
    std::uint64_t m_seed;
    core::Random m_generator;
    int m_next = 1;
};

} // namespace

BatchResult measure(const Options& options, std::uint64_t seed, const RunHooks& hooks)
{
    const int runs = options.runs;
    BatchResult result;
    result.options = options;
    result.seed = seed;
    const std::vector<core::Algorithm> algorithms = result.algorithms();
    // The counts are the definition's whichever implementation is timed, so each algorithm is
    // counted once.
    const std::int64_t timed = timedRunCount(options);
    const std::int64_t total =
        timed + (options.count ? timed / std::int64_t(options.implementations.size()) : 0);
    std::int64_t done = 0;
    core::SortWorkspace workspace;
    // One array at a time: the one sorted, what it must become (the unsorted array sorted by
    // the standard library) and scratch for the checks and the warm-up.
    std::vector<std::int32_t> array;
    std::vector<std::int32_t> expected;
    std::vector<std::int32_t> scratch;
    std::vector<std::int64_t> durations(static_cast<std::size_t>(runs));
    std::vector<std::uint64_t> comparisons(static_cast<std::size_t>(runs));
    std::vector<std::uint64_t> exchanges(static_cast<std::size_t>(runs));
    result.start = std::chrono::system_clock::now();

    for (const core::PresortMode presort : options.presorts) {
        for (const int n : options.sizes) {
            const auto length = static_cast<std::size_t>(n);
            array.resize(length);
            expected.resize(length);
            scratch.resize(length);
            ArraySource source(options, presort, n, seed);

            for (const core::Algorithm algorithm : algorithms) {
                // Where the first implementation's counted runs are, for the others.
                std::size_t counted = 0;
                for (std::size_t impl = 0; impl < options.implementations.size(); ++impl) {
                    const Implementation implementation = options.implementations[impl];
                    source.restart();
                    source.next(array.data(), expected.data());
                    core::warmUpSort(algorithm, array.data(), scratch.data(), n, workspace,
                                     implementation);
                    source.restart();
                    const std::size_t first = result.records.size();
                    for (int r = 1; r <= runs; ++r) {
                        std::int32_t* a = array.data();
                        source.next(a, expected.data());
                        std::copy_n(a, n, expected.data());
                        std::sort(expected.begin(), expected.end());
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
                        core::checkSortRun(record, a, expected, scratch.data());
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

                    // Counted after all timed runs of the algorithm, on the arrays drawn
                    // afresh, so that the timed runs follow each other just as without
                    // counting.
                    if (options.count) {
                        if (impl == 0)
                            counted = first;
                        source.restart();
                        for (int r = 1; r <= runs; ++r) {
                            const auto k = static_cast<std::size_t>(r - 1);
                            RunRecord& record = result.records[first + k];
                            if (impl == 0) {
                                source.next(array.data(), expected.data());
                                core::OperationCounter counter;
                                core::sortRun(algorithm, array.data(), n, workspace, counter);
                                record.comparisons = counter.comparisons;
                                record.exchanges = counter.exchanges;
                                if (hooks.progress)
                                    hooks.progress(++done, total, record);
                            } else {
                                record.comparisons = result.records[counted + k].comparisons;
                                record.exchanges = result.records[counted + k].exchanges;
                            }
                            comparisons[k] = record.comparisons;
                            exchanges[k] = record.exchanges;
                        }
                        summary.comparisons = median(comparisons);
                        summary.exchanges = median(exchanges);
                    }
                    result.summaries.push_back(summary);
                }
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

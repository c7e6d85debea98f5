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

const Growth* BatchResult::growthOf(core::PresortMode presort, core::Algorithm algorithm,
                                    Implementation implementation) const
{
    for (const Growth& g : growth)
        if (g.presort == presort && g.algorithm == algorithm && g.implementation == implementation)
            return &g;
    return nullptr;
}

std::optional<double> BatchResult::exponent(core::PresortMode presort, core::Algorithm algorithm,
                                            Implementation implementation) const
{
    const Growth* g = growthOf(presort, algorithm, implementation);
    return g ? std::optional<double>(g->exponent) : std::nullopt;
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

// The estimate of a job at size n when it exceeds the time limit, or when the job was left out
// at a smaller size already; nothing when it may run.
std::optional<double> overLimit(const Options& options, std::optional<double> estimate,
                                bool leftOutBelow)
{
    if (options.timeLimitSeconds <= 0)
        return std::nullopt;
    if (leftOutBelow)
        return estimate.value_or(0);
    if (estimate && *estimate > double(options.timeLimitSeconds) * 1e9)
        return estimate;
    return std::nullopt;
}

// The predicted duration of an algorithm's timed runs in one implementation at size n when it
// exceeds the time limit (see overLimit).
std::optional<double> timingOverLimit(const BatchResult& result, core::PresortMode presort, int n,
                                      core::Algorithm algorithm, Implementation implementation)
{
    std::vector<SizePoint> timed;
    for (const AlgorithmSummary& s : result.summaries)
        if (s.presort == presort && s.algorithm == algorithm && s.implementation == implementation)
            timed.push_back({s.elements, double(s.durations.median)});
    const bool leftOutBelow =
        std::any_of(result.skipped.begin(), result.skipped.end(), [&](const Skipped& s) {
            return s.presort == presort && s.algorithm == algorithm &&
                   s.implementation == implementation && s.elements < n;
        });
    return overLimit(result.options, predictTiming(timed, n, result.options.runs), leftOutBelow);
}

// The predicted duration of an algorithm's counting runs at size n when it exceeds the time
// limit (see overLimit).
std::optional<double> countingOverLimit(const BatchResult& result, core::PresortMode presort, int n,
                                        core::Algorithm algorithm)
{
    std::vector<SizePoint> counted;
    for (const AlgorithmSummary& s : result.summaries)
        if (s.presort == presort && s.algorithm == algorithm && s.countDuration > 0)
            counted.push_back({s.elements, s.countDuration});
    const bool leftOutBelow =
        std::any_of(result.uncounted.begin(), result.uncounted.end(), [&](const Uncounted& u) {
            return u.presort == presort && u.algorithm == algorithm && u.elements < n;
        });
    return overLimit(result.options, predictCounting(counted, n, result.options.runs),
                     leftOutBelow);
}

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
    // One array at a time: the one sorted, what it must become (the unsorted array sorted by
    // the standard library) and scratch for the checks and the warm-up.
    std::vector<std::int32_t> array;
    std::vector<std::int32_t> expected;
    std::vector<std::int32_t> scratch;
    std::vector<std::int64_t> durations(static_cast<std::size_t>(runs));
    std::vector<std::uint64_t> comparisons(static_cast<std::size_t>(runs));
    std::vector<std::uint64_t> exchanges(static_cast<std::size_t>(runs));
    std::vector<std::int64_t> countDurations(static_cast<std::size_t>(runs));
    result.start = std::chrono::system_clock::now();

    for (const core::PresortMode presort : options.presorts) {
        for (const int n : options.sizes) {
            const auto length = static_cast<std::size_t>(n);
            array.resize(length);
            expected.resize(length);
            scratch.resize(length);
            ArraySource source(options, presort, n, seed);

            for (const core::Algorithm algorithm : algorithms) {
                // Each algorithm's own, so that the memory one tab's workspace takes at a
                // large size is given back before the next tab fills its own.
                core::SortWorkspace workspace;
                // The first record and the summary of each implementation measured, for the
                // counts.
                std::vector<std::pair<std::size_t, std::size_t>> measured;
                for (const Implementation implementation : options.implementations) {
                    if (const std::optional<double> estimate =
                            timingOverLimit(result, presort, n, algorithm, implementation)) {
                        const Skipped skipped{presort, n, algorithm, implementation, *estimate};
                        result.skipped.push_back(skipped);
                        if (hooks.skip)
                            hooks.skip(skipped);
                        done += runs;
                        continue;
                    }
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
                        if (hooks.duration)
                            record.durationNs = hooks.duration(record, false, record.durationNs);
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

                    measured.emplace_back(first, result.summaries.size());
                    result.summaries.push_back(summary);
                }
                if (!options.count)
                    continue;
                if (measured.empty()) {
                    done += runs;
                    continue;
                }
                if (const std::optional<double> estimate =
                        countingOverLimit(result, presort, n, algorithm)) {
                    const Uncounted uncounted{presort, n, algorithm, *estimate};
                    result.uncounted.push_back(uncounted);
                    if (hooks.skipCounting)
                        hooks.skipCounting(uncounted);
                    for (const auto& m : measured)
                        for (int r = 0; r < runs; ++r)
                            result.records[m.first + static_cast<std::size_t>(r)].counted = false;
                    done += runs;
                    continue;
                }
                // Counted once after the timed runs of every implementation, on the arrays
                // drawn afresh, so that the timed runs follow each other just as without
                // counting: the counts are the definition's whichever implementation is timed.
                source.restart();
                for (int r = 1; r <= runs; ++r) {
                    const auto k = static_cast<std::size_t>(r - 1);
                    source.next(array.data(), expected.data());
                    core::OperationCounter counter;
                    const auto begin = std::chrono::steady_clock::now();
                    core::sortRun(algorithm, array.data(), n, workspace, counter);
                    std::int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now() - begin)
                                          .count();
                    RunRecord* record = nullptr;
                    for (const auto& m : measured) {
                        record = &result.records[m.first + k];
                        record->comparisons = counter.comparisons;
                        record->exchanges = counter.exchanges;
                    }
                    if (hooks.duration)
                        ns = hooks.duration(*record, true, ns);
                    countDurations[k] = ns;
                    comparisons[k] = counter.comparisons;
                    exchanges[k] = counter.exchanges;
                    if (hooks.progress)
                        hooks.progress(++done, total, *record);
                }
                for (const auto& m : measured) {
                    AlgorithmSummary& summary = result.summaries[m.second];
                    summary.comparisons = median(comparisons);
                    summary.exchanges = median(exchanges);
                    summary.counted = true;
                }
                result.summaries[measured.front().second].countDuration = median(countDurations);
            }
        }
    }
    result.end = std::chrono::system_clock::now();

    for (const core::PresortMode presort : options.presorts)
        for (const core::Algorithm algorithm : algorithms)
            for (const Implementation implementation : options.implementations) {
                std::vector<SizePoint> points;
                std::vector<SizePoint> comparisons;
                std::vector<SizePoint> exchanges;
                for (const int n : options.sizes)
                    if (const AlgorithmSummary* s =
                            result.summary(presort, n, algorithm, implementation)) {
                        points.push_back({n, double(s->durations.median)});
                        if (s->counted) {
                            comparisons.push_back({n, s->comparisons});
                            exchanges.push_back({n, s->exchanges});
                        }
                    }
                const std::optional<double> k = growthExponent(points);
                if (!k)
                    continue;
                Growth g{presort, algorithm, implementation, *k, localExponents(points)};
                if (options.count) {
                    g.comparisonExponent = growthExponent(comparisons);
                    g.comparisonLocal = localExponents(comparisons);
                    g.exchangeExponent = growthExponent(exchanges);
                    g.exchangeLocal = localExponents(exchanges);
                }
                result.growth.push_back(std::move(g));
            }
    return result;
}

} // namespace batch

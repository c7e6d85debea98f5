#include "cli/batch_run.h"

#include "cli/growth.h"
#include "cli/machine.h"
#include "core/arrays/random.h"
#include "core/arrays/shapes.h"
#include "core/measuring/timed_run.h"
#include "core/measuring/value_fingerprint.h"
#include "core/sorting/sort_counting.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <ranges>
#include <tuple>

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

// A counting run of the definition, and how long it took on the steady clock: counting is
// charged to the time limit apart from the timed runs.
struct CountedRun
{
    core::OperationCounter counter;
    std::int64_t ns = 0;
};

CountedRun countedRun(core::Algorithm algorithm, std::int32_t* a, int n,
                      core::SortWorkspace& workspace)
{
    CountedRun run;
    const auto begin = std::chrono::steady_clock::now();
    core::sortRun(algorithm, a, n, workspace, run.counter);
    run.ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                                  begin)
                 .count();
    return run;
}

// The small sizes at which the runner tries an algorithm for the time limit's estimates: how
// its work grows, and, before a size with nothing measured below it, how long its runs take.
// A run there takes milliseconds, even a textbook Bubble-Sort's.
constexpr int CalibrationSizes[] = {1000, 4000};
// A size with nothing measured below it is estimated from the calibration sizes above this;
// up to it, it is simply measured.
constexpr int CalibrationAbove = 4 * CalibrationSizes[1];

// The most elements the warm-up before an algorithm's runs sorts, the start of array 1. An array
// this size no longer fits the caches, so a longer warm-up warms nothing more, and at a million
// elements a full one would add a tenth to ten runs.
constexpr int WarmUpElements = 1 << 17;

// An algorithm tried at the calibration sizes on one presort mode, once each, on arrays of
// that size as a run 1 gets them (drawn from the seed, or the start of the first array read),
// for the estimates alone: nothing of it is recorded.
class Calibration
{
public:
    Calibration(const Options& options, std::uint64_t seed, const RunHooks& hooks)
        : m_options(options), m_seed(seed), m_hooks(hooks)
    {}

    // The comparisons and exchanges of one counted run per calibration size.
    const std::vector<SizePoint>& work(core::PresortMode presort, core::Algorithm algorithm)
    {
        return counted(presort, algorithm).work;
    }

    // The duration of one counted run per calibration size.
    const std::vector<SizePoint>& counting(core::PresortMode presort, core::Algorithm algorithm)
    {
        return counted(presort, algorithm).durations;
    }

    // The median duration of three timed runs per calibration size, after a warm-up.
    const std::vector<SizePoint>& timing(core::PresortMode presort, core::Algorithm algorithm,
                                         Implementation implementation)
    {
        const auto key = std::tuple(presort, algorithm, implementation);
        if (const auto at = m_timed.find(key); at != m_timed.end())
            return at->second;
        std::vector<SizePoint>& points = m_timed[key];
        core::SortWorkspace workspace;
        for (const int c : CalibrationSizes) {
            fill(presort, c);
            core::warmUpSort(algorithm, m_input.data(), m_copy.data(), c, workspace,
                             implementation);
            std::vector<std::int64_t> durations;
            for (int k = 0; k < 3; ++k) {
                std::copy_n(m_input.begin(), c, m_copy.begin());
                RunRecord record;
                record.algorithm = algorithm;
                record.presort = presort;
                record.elements = c;
                core::timeSortRun(record, m_copy.data(), workspace, implementation);
                durations.push_back(m_hooks.duration
                                        ? m_hooks.duration(record, false, record.durationNs)
                                        : record.durationNs);
            }
            points.push_back({c, median(durations)});
        }
        return points;
    }

private:
    struct Counted
    {
        std::vector<SizePoint> work;
        std::vector<SizePoint> durations;
    };

    const Counted& counted(core::PresortMode presort, core::Algorithm algorithm)
    {
        const auto key = std::pair(presort, algorithm);
        if (const auto at = m_counted.find(key); at != m_counted.end())
            return at->second;
        Counted& counted = m_counted[key];
        core::SortWorkspace workspace;
        for (const int c : CalibrationSizes) {
            fill(presort, c);
            std::copy_n(m_input.begin(), c, m_copy.begin());
            auto [counter, ns] = countedRun(algorithm, m_copy.data(), c, workspace);
            RunRecord record;
            record.algorithm = algorithm;
            record.presort = presort;
            record.elements = c;
            if (m_hooks.duration)
                ns = m_hooks.duration(record, true, ns);
            counted.work.push_back({c, double(counter.comparisons + counter.exchanges)});
            counted.durations.push_back({c, double(ns)});
        }
        return counted;
    }

    // The array of c elements a run 1 gets, in m_input.
    void fill(core::PresortMode presort, int c)
    {
        const auto length = static_cast<std::size_t>(c);
        m_input.resize(length);
        m_copy.resize(length);
        if (m_options.arrays) {
            std::copy_n(m_options.arrays->array(1).begin(), c, m_input.begin());
        } else {
            core::Random generator(m_seed);
            core::fillPresortArray(m_input.data(), c, presort, generator, m_copy.data());
        }
    }

    const Options& m_options;
    std::uint64_t m_seed;
    const RunHooks& m_hooks;
    std::vector<std::int32_t> m_input;
    std::vector<std::int32_t> m_copy;
    std::map<std::pair<core::PresortMode, core::Algorithm>, Counted> m_counted;
    std::map<std::tuple<core::PresortMode, core::Algorithm, Implementation>, std::vector<SizePoint>>
        m_timed;
};

// What the estimates of an algorithm at size n on one presort mode take beyond its durations:
// how its work grows below n, from its counted runs where two sizes below n were counted, else
// from the calibration; and the data caches.
Foresight foresight(const BatchResult& result, core::PresortMode presort, int n,
                    core::Algorithm algorithm, Calibration& calibration,
                    std::span<const std::int64_t> caches)
{
    std::vector<SizePoint> work;
    for (const AlgorithmSummary& s : result.summaries)
        if (s.presort == presort && s.algorithm == algorithm && s.counted)
            work.push_back({s.elements, s.comparisons + s.exchanges});
    std::optional<double> exponent = core::workExponent(work, n);
    if (!exponent && n > CalibrationSizes[1])
        exponent = core::workExponent(calibration.work(presort, algorithm), n);
    return {exponent, caches};
}

// The estimate of a job at size n when it exceeds the time limit, or when the job was left out
// at a smaller size already; nothing when it may run.
std::optional<double> overLimit(const Options& options, std::optional<double> estimate,
                                bool leftOutBelow)
{
    if (leftOutBelow)
        return estimate.value_or(0);
    if (estimate && *estimate > double(options.timeLimitSeconds) * 1e9)
        return estimate;
    return std::nullopt;
}

// Whether a size has nothing measured below it in points, and is large enough to be estimated
// from the calibration sizes instead.
bool calibrates(std::span<const SizePoint> points, int n)
{
    return n > CalibrationAbove &&
           std::none_of(points.begin(), points.end(),
                        [n](const SizePoint& p) { return p.elements < n && p.duration > 0; });
}

// The predicted duration of an algorithm's timed runs in one implementation at size n when it
// exceeds the time limit (see overLimit).
std::optional<double> timingOverLimit(const BatchResult& result, core::PresortMode presort, int n,
                                      core::Algorithm algorithm, Implementation implementation,
                                      Calibration& calibration,
                                      std::span<const std::int64_t> caches)
{
    if (result.options.timeLimitSeconds <= 0)
        return std::nullopt;
    std::vector<SizePoint> timed;
    for (const AlgorithmSummary& s : result.summaries)
        if (s.presort == presort && s.algorithm == algorithm && s.implementation == implementation)
            timed.push_back({s.elements, double(s.durations.median)});
    if (calibrates(timed, n))
        timed = calibration.timing(presort, algorithm, implementation);
    const bool leftOutBelow =
        std::any_of(result.skipped.begin(), result.skipped.end(), [&](const Skipped& s) {
            return s.presort == presort && s.algorithm == algorithm &&
                   s.implementation == implementation && s.elements < n;
        });
    return overLimit(result.options,
                     predictTiming(timed, n, result.options.runs,
                                   foresight(result, presort, n, algorithm, calibration, caches)),
                     leftOutBelow);
}

// The predicted duration of an algorithm's counting runs at size n when it exceeds the time
// limit (see overLimit).
std::optional<double> countingOverLimit(const BatchResult& result, core::PresortMode presort, int n,
                                        core::Algorithm algorithm, Calibration& calibration,
                                        std::span<const std::int64_t> caches)
{
    if (result.options.timeLimitSeconds <= 0)
        return std::nullopt;
    std::vector<SizePoint> counted;
    for (const AlgorithmSummary& s : result.summaries)
        if (s.presort == presort && s.algorithm == algorithm && s.countDuration > 0)
            counted.push_back({s.elements, s.countDuration});
    if (calibrates(counted, n))
        counted = calibration.counting(presort, algorithm);
    const bool leftOutBelow =
        std::any_of(result.uncounted.begin(), result.uncounted.end(), [&](const Uncounted& u) {
            return u.presort == presort && u.algorithm == algorithm && u.elements < n;
        });
    return overLimit(result.options,
                     predictCounting(counted, n, result.options.runs,
                                     foresight(result, presort, n, algorithm, calibration, caches)),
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
    // One array at a time: the one sorted, and scratch for the fill and the warm-up.
    std::vector<std::int32_t> array;
    std::vector<std::int32_t> scratch;
    std::vector<std::int64_t> durations(static_cast<std::size_t>(runs));
    std::vector<std::uint64_t> comparisons(static_cast<std::size_t>(runs));
    std::vector<std::uint64_t> exchanges(static_cast<std::size_t>(runs));
    std::vector<std::int64_t> countDurations(static_cast<std::size_t>(runs));
    Calibration calibration(options, seed, hooks);
    std::vector<std::int64_t> caches;
    if (hooks.caches) {
        caches = *hooks.caches;
    } else {
        for (const DataCache& cache : readDataCaches(CacheFolder))
            caches.push_back(cache.bytes);
    }
    result.start = std::chrono::system_clock::now();

    for (const core::PresortMode presort : options.presorts) {
        for (const int n : options.sizes) {
            const auto length = static_cast<std::size_t>(n);
            array.resize(length);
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
                    if (const std::optional<double> estimate = timingOverLimit(
                            result, presort, n, algorithm, implementation, calibration, caches)) {
                        const Skipped skipped{presort, n, algorithm, implementation, *estimate};
                        result.skipped.push_back(skipped);
                        if (hooks.skip)
                            hooks.skip(skipped);
                        done += runs;
                        continue;
                    }
                    source.restart();
                    source.next(array.data(), scratch.data());
                    workspace.reserve(algorithm, n);
                    core::warmUpSort(algorithm, array.data(), scratch.data(),
                                     std::min(n, WarmUpElements), workspace, implementation);
                    source.restart();
                    const std::size_t first = result.records.size();
                    for (int r = 1; r <= runs; ++r) {
                        std::int32_t* a = array.data();
                        source.next(a, scratch.data());
                        const std::uint64_t values = core::valueFingerprint({a, length});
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
                        const core::ResultCheck check = core::checkResult({a, length});
                        record.sorted = check.ascending;
                        record.sameValues = check.fingerprint == values;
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
                        countingOverLimit(result, presort, n, algorithm, calibration, caches)) {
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
                    source.next(array.data(), scratch.data());
                    auto [counter, ns] = countedRun(algorithm, array.data(), n, workspace);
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

#pragma once

// A candidate and its baseline measured in turns, A B, B A, A B, …, each pair on the same input,
// and judged by the median of the ratios within pairs. Two benchmarks run minutes apart each
// meet another load of a shared machine; a pair meets the same, and the median drops the pairs
// that a build's burst split unevenly.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <utility>
#include <vector>

namespace bench {

// The processor time the calling thread has used, in seconds: what a build running beside it
// takes is not in it.
inline double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    return (*middle + *std::max_element(values.begin(), middle)) / 2.0;
}

// Calls measure(true) for the candidate and measure(false) for the baseline in turns, the one
// that goes first changing from pair to pair, until at least minPairs pairs have run and they
// took minSeconds of wall time together (never more than maxPairs). measure prepares its input
// itself and returns what it measured (a Sample); the result holds each pair as (candidate,
// baseline).
template <class Sample, class Measure>
std::vector<std::pair<Sample, Sample>> inTurns(Measure&& measure, int minPairs, double minSeconds,
                                               int maxPairs = 100000)
{
    std::vector<std::pair<Sample, Sample>> pairs;
    const auto started = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    while (static_cast<int>(pairs.size()) < maxPairs &&
           (static_cast<int>(pairs.size()) < minPairs || elapsed() < minSeconds)) {
        std::pair<Sample, Sample> pair;
        if (pairs.size() % 2 == 0) {
            pair.first = measure(true);
            pair.second = measure(false);
        } else {
            pair.second = measure(false);
            pair.first = measure(true);
        }
        pairs.push_back(pair);
    }
    return pairs;
}

// The median over the pairs of of(candidate) / of(baseline).
template <class Sample, class Of>
double medianRatio(const std::vector<std::pair<Sample, Sample>>& pairs, Of&& of)
{
    std::vector<double> ratios;
    for (const auto& [candidate, baseline] : pairs)
        ratios.push_back(of(candidate) / of(baseline));
    return median(std::move(ratios));
}

// The median of of(sample) over the candidates (first) or the baselines.
template <class Sample, class Of>
double medianOf(const std::vector<std::pair<Sample, Sample>>& pairs, bool first, Of&& of)
{
    std::vector<double> values;
    for (const auto& [candidate, baseline] : pairs)
        values.push_back(of(first ? candidate : baseline));
    return median(std::move(values));
}

} // namespace bench

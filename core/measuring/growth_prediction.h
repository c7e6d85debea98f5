#pragma once

#include "core/measuring/growth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

namespace core {

// How much dearer a run gets, beyond what the sizes below show, for each data cache that an
// array outgrows on the way to the size predicted. Measured from 10,000 to 100,000 elements
// (an array leaving a 48 KB L1) the vector kernels took 1.3 to 2.8 times what their own
// growth and their counts foretold, the scalar textbook loops no more: 2 keeps the estimate
// of either within about a factor of 2 of what the runs take.
inline constexpr double CacheStep = 2.0;

// The bytes of one element of an array.
inline constexpr std::int64_t ElementBytes = 4;

// How an algorithm's work grows below n: the local exponent of the largest interval below n
// of work (comparisons and exchanges per run, over sizes); nothing with fewer than two sizes
// below n or without work at them.
inline std::optional<double> workExponent(std::span<const SizePoint> work, int n)
{
    std::vector<SizePoint> below;
    for (const SizePoint& p : work)
        if (p.elements < n)
            below.push_back(p);
    const std::vector<LocalGrowth> growth = localExponents(below);
    if (growth.empty())
        return std::nullopt;
    return growth.back().exponent;
}

// The duration expected at size n from the durations measured at smaller sizes, for a time
// limit that should hold: the largest size measured, grown with the largest of the local
// exponent of the largest interval below n, work (how the algorithm's comparisons and exchanges
// grow, when known: fixed costs and vector lanes can hide the class of an algorithm over small
// sizes, its counts cannot) and 1; with a single size and no work, WorstExponent. Then times
// CacheStep for every data cache (cacheBytes) that holds an array of the largest size
// measured but not one of n elements. Nothing without a measured size below n.
inline std::optional<double> predictDurationAcrossCaches(std::span<const SizePoint> points, int n,
                                                         std::optional<double> work,
                                                         std::span<const std::int64_t> cacheBytes)
{
    std::vector<SizePoint> below;
    std::copy_if(points.begin(), points.end(), std::back_inserter(below), [n](const SizePoint& p) {
        return p.elements > 0 && p.elements < n && p.duration > 0;
    });
    if (below.empty())
        return std::nullopt;
    const SizePoint largest =
        *std::max_element(below.begin(), below.end(), [](const SizePoint& a, const SizePoint& b) {
            return a.elements < b.elements;
        });
    const std::vector<LocalGrowth> growth = localExponents(below);
    double exponent =
        growth.empty() ? (work ? 1.0 : WorstExponent) : std::max(1.0, growth.back().exponent);
    if (work)
        exponent = std::max(exponent, *work);
    double duration = largest.duration * std::pow(double(n) / double(largest.elements), exponent);
    for (const std::int64_t bytes : cacheBytes)
        if (ElementBytes * largest.elements <= bytes && ElementBytes * std::int64_t(n) > bytes)
            duration *= CacheStep;
    return duration;
}

} // namespace core

#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

namespace core {

// One measured size and the median duration of a run at that size.
struct SizePoint
{
    int elements = 0;
    double duration = 0;
};

// How a duration grows with the size: the k of "grows like n^k", the least-squares slope of
// log(duration) over log(n). Nothing unless two or more different sizes were measured, each
// with a positive duration (a logarithm needs one).
inline std::optional<double> growthExponent(std::span<const SizePoint> points)
{
    if (points.size() < 2)
        return std::nullopt;
    double meanX = 0;
    double meanY = 0;
    for (const SizePoint& p : points) {
        if (p.elements <= 0 || !(p.duration > 0))
            return std::nullopt;
        meanX += std::log(double(p.elements));
        meanY += std::log(p.duration);
    }
    meanX /= double(points.size());
    meanY /= double(points.size());
    double covariance = 0;
    double variance = 0;
    for (const SizePoint& p : points) {
        const double dx = std::log(double(p.elements)) - meanX;
        covariance += dx * (std::log(p.duration) - meanY);
        variance += dx * dx;
    }
    if (variance == 0)
        return std::nullopt;
    return covariance / variance;
}

// How a duration grows between two neighbouring sizes: the slope of the line through their
// two points on log-log axes. Over sizes where fixed costs still dominate it is small; where
// the algorithm's own growth has taken over it reads as its class (2 for quadratic).
struct LocalGrowth
{
    int from = 0;
    int to = 0;
    double exponent = 0;
};

// The local exponent between each pair of neighbouring sizes, smallest sizes first; a pair
// whose durations are not both positive has none and is left out, as is a size measured twice
// (its first measurement counts).
inline std::vector<LocalGrowth> localExponents(std::span<const SizePoint> points)
{
    std::vector<SizePoint> sorted(points.begin(), points.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const SizePoint& a, const SizePoint& b) {
        return a.elements < b.elements;
    });
    std::vector<LocalGrowth> growth;
    for (std::size_t k = 1; k < sorted.size(); ++k) {
        const SizePoint& a = sorted[k - 1];
        const SizePoint& b = sorted[k];
        if (a.elements <= 0 || b.elements <= a.elements || !(a.duration > 0) || !(b.duration > 0))
            continue;
        growth.push_back({a.elements, b.elements,
                          std::log(b.duration / a.duration) /
                              std::log(double(b.elements) / double(a.elements))});
    }
    return growth;
}

// The exponent assumed for a prediction from a single size: no algorithm here grows faster.
inline constexpr double WorstExponent = 2.0;

// The duration expected at size n from the durations measured at smaller sizes: the largest
// size measured, grown with the local exponent of the largest interval, at least 1 (no
// algorithm here does less than look at every element) and at most WorstExponent (no
// algorithm here grows faster: a steeper interval between small sizes is a disturbed run, and
// grown over a decade or two it would predict years); WorstExponent with a single size.
// Nothing without a measured size below n.
inline std::optional<double> predictDuration(std::span<const SizePoint> points, int n)
{
    const SizePoint* largest = nullptr;
    for (const SizePoint& p : points)
        if (p.elements > 0 && p.elements < n && p.duration > 0 &&
            (!largest || p.elements > largest->elements))
            largest = &p;
    if (!largest)
        return std::nullopt;
    std::vector<SizePoint> below;
    for (const SizePoint& p : points)
        if (p.elements < n)
            below.push_back(p);
    const std::vector<LocalGrowth> growth = localExponents(below);
    const double exponent =
        growth.empty() ? WorstExponent : std::clamp(growth.back().exponent, 1.0, WorstExponent);
    return largest->duration * std::pow(double(n) / double(largest->elements), exponent);
}

} // namespace core

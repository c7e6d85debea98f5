#pragma once

#include <cmath>
#include <optional>
#include <span>

namespace batch {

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

} // namespace batch

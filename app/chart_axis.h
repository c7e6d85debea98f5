#pragma once

#include <cmath>

// What the window's charts share about their axes.
namespace chart_axis {

// The smallest of 1, 2 and 5 times a power of ten that is at least value (> 0): a step
// between ticks that reads at a glance.
inline double niceStep(double value)
{
    const double magnitude = std::pow(10.0, std::floor(std::log10(value)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (factor * magnitude >= value * (1 - 1e-9))
            return factor * magnitude;
    return 10 * magnitude;
}

} // namespace chart_axis

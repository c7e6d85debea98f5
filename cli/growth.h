#pragma once

// The growth of durations over sizes lives in core, where the window's growth sweep uses it
// too; the batch runner keeps its names.
#include "core/growth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace batch {

using core::growthExponent;
using core::localExponents;
using core::LocalGrowth;
using core::predictDuration;
using core::SizePoint;
using core::WorstExponent;

// What measuring one algorithm at size n is expected to take, in the unit of the durations:
// runs timed runs and one untimed warm-up, each predicted from timed (see predictDuration),
// and with counting runs counted runs predicted from counted. Nothing where no smaller size
// was measured, so nothing can be said.
inline std::optional<double> predictJob(std::span<const SizePoint> timed,
                                        std::span<const SizePoint> counted, int n, int runs,
                                        bool counting)
{
    const std::optional<double> run = predictDuration(timed, n);
    if (!run)
        return std::nullopt;
    double total = *run * double(runs + 1);
    if (counting) {
        // A counting run sorts the textbook way with an observer, never faster than a timed
        // run; until one was measured below n, take it as a timed one.
        const std::optional<double> count = predictDuration(counted, n);
        total += std::max(count.value_or(*run), 0.0) * double(runs);
    }
    return total;
}

// A long duration as a reader takes it in at a glance, in German: "45 s", "12 min",
// "3 h 20 min", "2 d 5 h"; seconds and below as "0 s" to "59 s", rounded.
inline std::string roughDuration(double nanoseconds)
{
    const auto seconds = static_cast<std::int64_t>(std::llround(std::max(0.0, nanoseconds) / 1e9));
    const auto both = [](std::int64_t major, const char* majorUnit, std::int64_t minor,
                         const char* minorUnit) {
        return std::to_string(major) + "\u00a0" + majorUnit +
               (minor > 0 ? " " + std::to_string(minor) + "\u00a0" + minorUnit : "");
    };
    if (seconds < 60)
        return std::to_string(seconds) + "\u00a0s";
    if (seconds < 3600)
        return both(seconds / 60, "min", seconds % 60, "s");
    const std::int64_t minutes = (seconds + 30) / 60;
    if (minutes < 24 * 60)
        return both(minutes / 60, "h", minutes % 60, "min");
    const std::int64_t hours = (minutes + 30) / 60;
    return both(hours / 24, "d", hours % 24, "h");
}

} // namespace batch

#pragma once

// The growth of durations over sizes lives in core, where the window's growth sweep uses it
// too; the batch runner keeps its names.
#include "core/measuring/growth.h"
#include "core/measuring/growth_prediction.h"
#include "core/text/german_text.h"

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
using core::predictDurationAcrossCaches;
using core::SizePoint;
using core::WorstExponent;

// What the time limit's estimates know of an algorithm beyond the durations measured: how its
// work grows (see core::workExponent) and the data caches of the machine, in bytes.
struct Foresight
{
    std::optional<double> work;
    std::span<const std::int64_t> caches;
};

// What counting one algorithm's runs at size n is expected to take: runs counting runs, each
// predicted from the counting runs' durations at smaller sizes, counted (see
// core::predictDurationAcrossCaches). Nothing where no smaller size was measured, so nothing
// can be said.
inline std::optional<double> predictCounting(std::span<const SizePoint> counted, int n, int runs,
                                             const Foresight& foresight = {})
{
    const std::optional<double> run =
        predictDurationAcrossCaches(counted, n, foresight.work, foresight.caches);
    if (!run)
        return std::nullopt;
    return *run * double(runs);
}

// What timing one algorithm in one implementation at size n is expected to take, in the unit
// of the durations: runs timed runs and one untimed warm-up, each predicted from timed as
// predictCounting predicts a counted run.
inline std::optional<double> predictTiming(std::span<const SizePoint> timed, int n, int runs,
                                           const Foresight& foresight = {})
{
    return predictCounting(timed, n, runs + 1, foresight);
}

// A long duration as a reader takes it in at a glance, in German: "45 s", "12 min",
// "3 h 20 min", "2 d 5 h", "mehr als 1.000 Tage"; seconds and below as "0 s" to "59 s",
// rounded.
inline std::string roughDuration(double nanoseconds)
{
    if (!(nanoseconds >= 59.5e9))
        return std::to_string(std::llround(std::max(0.0, nanoseconds) / 1e9)) + "\u00a0s";
    return core::estimateText(std::max(nanoseconds, 60e9));
}

} // namespace batch

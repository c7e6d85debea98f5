#pragma once

#include <cstdint>
#include <span>

namespace core {

// Minimum, median, mean and maximum of a set of run durations (nanoseconds).
struct DurationSummary
{
    std::int64_t minimum = 0;
    // The middle value; for an even count the mean of the two middle values, rounded down.
    std::int64_t median = 0;
    double mean = 0.0;
    std::int64_t maximum = 0;
};

// Summarises at most MaxArrays durations without allocating; an empty set gives all zeros.
DurationSummary summarize(std::span<const std::int64_t> durations);

// The value below which the share p of the sorted values lie, interpolated linearly between
// neighbours as spreadsheets do (0 for none).
double quantile(std::span<const std::int64_t> sorted, double p);

} // namespace core

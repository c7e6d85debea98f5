#pragma once

#include "core/sorting/detail/cpu_features.h"
#include "core/sorting/detail/value_range.h"

#include <cstdint>

namespace core::detail {

// How a vector kernel holds the values of one run: in 16-bit lanes relative to the smallest
// value, in 32-bit lanes, or not at all (no AVX2, or too few elements to pay).
enum class LaneWidth : std::uint8_t { Scalar, Int16, Int32 };

struct LaneChoice
{
    LaneWidth width = LaneWidth::Scalar;
    std::int32_t lowest = 0;
};

// The lanes for a[0..n-1]: 16 bits when its values lie at most maxSpan16 apart, else 32 bits;
// Scalar without AVX2 or below minElements elements.
inline LaneChoice chooseLanes(const std::int32_t* a, int n, int minElements,
                              std::uint32_t maxSpan16 = 0xFFFF)
{
    if (n < minElements || n < 1 || !hasAvx2())
        return {};
    std::int32_t lowest = 0;
    std::int32_t highest = 0;
    valueRange(a, n, lowest, highest);
    const std::uint32_t span =
        static_cast<std::uint32_t>(highest) - static_cast<std::uint32_t>(lowest);
    return {span <= maxSpan16 ? LaneWidth::Int16 : LaneWidth::Int32, lowest};
}

} // namespace core::detail

#pragma once

#include "core/arrays/array_store.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace core {

// How fillArrays shapes every array; the values are the indices of the window's choices.
enum class PresortMode { Random = 0, Ascending = 1, Descending = 2, Equal = 3 };

namespace detail {

// The counters are 16-bit and not checked by the window's controls alone, so clamp them to
// the table's capacity rather than write past it.
inline int usedArrays(const ArrayStore& store)
{
    return std::min<int>(store.ArrayCount, MaxArrays);
}

inline int usedElements(const ArrayStore& store)
{
    return std::min<int>(store.ElementCount, MaxElements);
}

} // namespace detail

// The largest step of an ascending or descending fill of n elements: n / 5 as the window
// draws it, and smaller where n such steps from the start value would leave 32 bits (from about
// 100,000 elements on), so that every array keeps its shape.
inline std::uint32_t riseStepBound(int n)
{
    const std::int64_t room = (std::int64_t{INT32_MAX} - n) / std::max(1, n - 1) + 1;
    return static_cast<std::uint32_t>(std::min<std::int64_t>(n / 5, room));
}

// Fills a[0..n-1] as fillArrays fills one array in the given mode, drawing the same values in
// the same order from generator; any other mode writes nothing and draws nothing.
template <class Generator> void fillArray(std::int32_t* a, int n, int mode, Generator& generator)
{
    const auto valueBound = static_cast<std::uint32_t>(2 * n);
    const auto offset = static_cast<std::int32_t>(n);

    // Each mode gets its own loop so that the per-element work is just the draw and a store.
    switch (mode) {
    case static_cast<int>(PresortMode::Random):
        for (int i = 0; i < n; ++i)
            a[i] = static_cast<std::int32_t>(generator.draw(valueBound)) - offset;
        break;
    case static_cast<int>(PresortMode::Ascending): {
        const std::uint32_t stepBound = riseStepBound(n);
        // Drawn even for an empty array, so every array costs one start draw whatever its
        // length.
        std::int32_t v = static_cast<std::int32_t>(generator.draw(valueBound)) - offset;
        if (n > 0)
            a[0] = v;
        for (int i = 1; i < n; ++i) {
            v += static_cast<std::int32_t>(generator.draw(stepBound));
            a[i] = v;
        }
        break;
    }
    case static_cast<int>(PresortMode::Descending): {
        const std::uint32_t stepBound = riseStepBound(n);
        std::int32_t v = static_cast<std::int32_t>(generator.draw(valueBound)) - offset;
        if (n > 0)
            a[0] = v;
        for (int i = 1; i < n; ++i) {
            v -= static_cast<std::int32_t>(generator.draw(stepBound));
            a[i] = v;
        }
        break;
    }
    case static_cast<int>(PresortMode::Equal):
        std::fill_n(a, n,
                    static_cast<std::int32_t>(generator.draw(static_cast<std::uint32_t>(n / 5))));
        break;
    default:
        break;
    }
}

// Fills elements 1..ElementCount of UnsortedArrays arrays 1..ArrayCount in the given mode
// (see PresortMode; any other value writes nothing). Draws go array by array, element by
// element, a start value before the steps; nothing else of the store is touched, so the
// caller copies to SortedArrays when it wants to. Generator needs draw(uint32_t n) -> 0..n-1.
template <class Generator> void fillArrays(ArrayStore& store, int mode, Generator& generator)
{
    const int arrays = detail::usedArrays(store);
    const int n = detail::usedElements(store);
    for (int r = 1; r <= arrays; ++r)
        fillArray(store.UnsortedArrays.array(r), n, mode, generator);
}

} // namespace core

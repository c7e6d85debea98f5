#pragma once

#include "core/array_store.h"

#include <algorithm>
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

// Fills elements 1..ElementCount of UnsortedArrays arrays 1..ArrayCount in the given mode
// (see PresortMode; any other value writes nothing). Draws go array by array, element by
// element, a start value before the steps; nothing else of the store is touched, so the
// caller copies to SortedArrays when it wants to. Generator needs draw(uint32_t n) -> 0..n-1.
template <class Generator> void fillArrays(ArrayStore& store, int mode, Generator& generator)
{
    const int arrays = detail::usedArrays(store);
    const int n = detail::usedElements(store);
    const auto valueBound = static_cast<std::uint32_t>(2 * n);
    const auto stepBound = static_cast<std::uint32_t>(n / 5);
    const auto offset = static_cast<std::int32_t>(n);

    // Each mode gets its own loop so that the per-element work is just the draw and a store.
    switch (mode) {
    case static_cast<int>(PresortMode::Random):
        for (int r = 1; r <= arrays; ++r) {
            std::int32_t* a = store.UnsortedArrays.array(r);
            for (int i = 0; i < n; ++i)
                a[i] = static_cast<std::int32_t>(generator.draw(valueBound)) - offset;
        }
        break;
    case static_cast<int>(PresortMode::Ascending):
        for (int r = 1; r <= arrays; ++r) {
            std::int32_t* a = store.UnsortedArrays.array(r);
            // Drawn even for an empty array, so every array costs one start draw whatever
            // its length.
            std::int32_t v = static_cast<std::int32_t>(generator.draw(valueBound)) - offset;
            if (n > 0)
                a[0] = v;
            for (int i = 1; i < n; ++i) {
                v += static_cast<std::int32_t>(generator.draw(stepBound));
                a[i] = v;
            }
        }
        break;
    case static_cast<int>(PresortMode::Descending):
        for (int r = 1; r <= arrays; ++r) {
            std::int32_t* a = store.UnsortedArrays.array(r);
            // Drawn even for an empty array, so every array costs one start draw whatever
            // its length.
            std::int32_t v = static_cast<std::int32_t>(generator.draw(valueBound)) - offset;
            if (n > 0)
                a[0] = v;
            for (int i = 1; i < n; ++i) {
                v -= static_cast<std::int32_t>(generator.draw(stepBound));
                a[i] = v;
            }
        }
        break;
    case static_cast<int>(PresortMode::Equal):
        for (int r = 1; r <= arrays; ++r) {
            const auto v = static_cast<std::int32_t>(generator.draw(stepBound));
            std::fill_n(store.UnsortedArrays.array(r), n, v);
        }
        break;
    default:
        break;
    }
}

} // namespace core

#pragma once

#include <cstdint>

namespace core::detail {

// Smallest and greatest of a[0..n-1], n >= 1. Bucket-Sort sizes its buckets and Index-Sort
// its count table by them.
inline void valueRange(const std::int32_t* a, int n, std::int32_t& lowest, std::int32_t& highest)
{
    lowest = a[0];
    highest = a[0];
    for (int i = 1; i < n; ++i) {
        lowest = a[i] < lowest ? a[i] : lowest;
        highest = a[i] > highest ? a[i] : highest;
    }
}

} // namespace core::detail

#pragma once

#include "core/sorting/detail/avx2_vectors.h"
#include "core/sorting/detail/cpu_features.h"
#include "core/sorting/sort_observer.h"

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

// The run of Bucket- or Index-Sort over n elements of one value: both passes put every element
// back where it was, which the plain loops walk through about as fast as the work itself
// would go, so only the passes and their steps are announced. Returns the last pass, 2.
template <class Progress> std::uint32_t oneValueRun(int n, Progress& progress)
{
    progress.pass(1);
    noteSteps(progress, 1, static_cast<std::uint32_t>(n));
    progress.pass(2);
    noteSteps(progress, 1, static_cast<std::uint32_t>(n));
    return 2;
}

#if SORTIERSTATISTIK_X86

// The same, eight lanes at a time, in two pairs of vectors so that the minima and maxima of
// neighbouring vectors do not wait on each other.
SORTIERSTATISTIK_AVX2 inline void valueRangeAvx2(const std::int32_t* a, int n, std::int32_t& lowest,
                                                 std::int32_t& highest)
{
    if (n < 16) {
        valueRange(a, n, lowest, highest);
        return;
    }
    __m256i low0 = load8(a);
    __m256i low1 = load8(a + 8);
    __m256i high0 = low0;
    __m256i high1 = low1;
    int i = 16;
    for (; i + 16 <= n; i += 16) {
        const __m256i v0 = load8(a + i);
        const __m256i v1 = load8(a + i + 8);
        low0 = _mm256_min_epi32(low0, v0);
        low1 = _mm256_min_epi32(low1, v1);
        high0 = _mm256_max_epi32(high0, v0);
        high1 = _mm256_max_epi32(high1, v1);
    }
    // The last sixteen elements once more cover the rest.
    low0 = _mm256_min_epi32(low0, _mm256_min_epi32(load8(a + n - 16), load8(a + n - 8)));
    high0 = _mm256_max_epi32(high0, _mm256_max_epi32(load8(a + n - 16), load8(a + n - 8)));
    low0 = _mm256_min_epi32(low0, low1);
    high0 = _mm256_max_epi32(high0, high1);
    alignas(32) std::int32_t lows[8];
    alignas(32) std::int32_t highs[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lows), low0);
    _mm256_store_si256(reinterpret_cast<__m256i*>(highs), high0);
    lowest = lows[0];
    highest = highs[0];
    for (int k = 1; k < 8; ++k) {
        lowest = lows[k] < lowest ? lows[k] : lowest;
        highest = highs[k] > highest ? highs[k] : highest;
    }
}

#endif

// valueRange for the generic bodies of the runs, and for their AVX2 bodies.
struct GenericValueRange
{
    static void find(const std::int32_t* a, int n, std::int32_t& lowest, std::int32_t& highest)
    {
        valueRange(a, n, lowest, highest);
    }
};

#if SORTIERSTATISTIK_X86
struct Avx2ValueRange
{
    SORTIERSTATISTIK_AVX2 static void find(const std::int32_t* a, int n, std::int32_t& lowest,
                                           std::int32_t& highest)
    {
        valueRangeAvx2(a, n, lowest, highest);
    }
};
#else
using Avx2ValueRange = GenericValueRange;
#endif

} // namespace core::detail

#pragma once

// Whether a stretch of elements is in ascending order already. On such a stretch the plain
// loops of several definitions run through quickly, their branches all predicted, and a fast
// kernel that does not notice would do its full vector work there and lose to them.

#include "core/sorting/detail/avx2_vectors.h"
#include "core/sorting/detail/cpu_features.h"

#include <cstdint>

namespace core::detail {

// True when no element of a[0..n-1] is greater than its right neighbour. Checked in blocks
// without an early exit inside a block, so that the compiler vectorises the block, but with
// one between blocks: while a run is far from done the first block already finds a descent.
inline bool isAscending(const std::int32_t* a, int n)
{
    constexpr int Block = 64;
    int k = 1;
    for (; k + Block <= n; k += Block) {
        unsigned descents = 0;
        for (int j = k; j < k + Block; ++j)
            descents |= static_cast<unsigned>(a[j - 1] > a[j]);
        if (descents != 0)
            return false;
    }
    unsigned descents = 0;
    for (; k < n; ++k)
        descents |= static_cast<unsigned>(a[k - 1] > a[k]);
    return descents == 0;
}

#if SORTIERSTATISTIK_X86

// The lanes of a[k..k+7] that are greater than their right neighbour.
SORTIERSTATISTIK_AVX2 inline __m256i descentsAt(const std::int32_t* a, int k)
{
    return _mm256_cmpgt_epi32(load8(a + k), load8(a + k + 1));
}

// isAscending eight neighbours at a time, leaving soon after the first descent; fewer than
// nine elements are compared without a branch, since a short range of a random array
// has a descent where a branch would guess wrong.
SORTIERSTATISTIK_AVX2 inline bool isAscendingAvx2(const std::int32_t* a, int n)
{
    if (n < 9) {
        unsigned descents = 0;
        for (int k = 1; k < n; ++k)
            descents |= static_cast<unsigned>(a[k - 1] > a[k]);
        return descents == 0;
    }
    // The last nine elements first: a range that climbs and then falls (an organ pipe, the
    // parts a partition leaves of one) shows a descent there at once.
    const __m256i last = descentsAt(a, n - 9);
    if (!_mm256_testz_si256(last, last))
        return false;
    // Eight vectors between two branches, so that a long ascending array is checked as fast
    // as the loads go.
    int k = 0;
    for (; k + 65 <= n; k += 64) {
        const __m256i descents = _mm256_or_si256(
            _mm256_or_si256(_mm256_or_si256(descentsAt(a, k), descentsAt(a, k + 8)),
                            _mm256_or_si256(descentsAt(a, k + 16), descentsAt(a, k + 24))),
            _mm256_or_si256(_mm256_or_si256(descentsAt(a, k + 32), descentsAt(a, k + 40)),
                            _mm256_or_si256(descentsAt(a, k + 48), descentsAt(a, k + 56))));
        if (!_mm256_testz_si256(descents, descents))
            return false;
    }
    for (; k + 9 <= n; k += 8) {
        const __m256i descents = descentsAt(a, k);
        if (!_mm256_testz_si256(descents, descents))
            return false;
    }
    return true;
}

#endif

// isAscending for the generic bodies of the runs, and for their AVX2 bodies.
struct GenericOrder
{
    static bool ascending(const std::int32_t* a, int n) { return isAscending(a, n); }
};

#if SORTIERSTATISTIK_X86
struct Avx2Order
{
    SORTIERSTATISTIK_AVX2 static bool ascending(const std::int32_t* a, int n)
    {
        return isAscendingAvx2(a, n);
    }
};
#else
using Avx2Order = GenericOrder;
#endif

} // namespace core::detail

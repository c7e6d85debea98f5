#pragma once

// Ways to merge two ascending runs into one without a branch on which run gives the next
// element (the choice is a 0 or 1 that the pointers advance by: GCC turns a conditional
// increment into a branch, which random data mispredicts half of the time). Integers that compare
// equal are indistinguishable, so every correct merge writes exactly the same output as the plain
// one that takes equal elements from the left run first.

#include "core/sorting/detail/avx2_vectors.h"
#include "core/sorting/detail/cpu_features.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if SORTIERSTATISTIK_X86
#include <immintrin.h>
#endif

namespace core::detail {

// Writes the smaller of the elements at a and b to out, a's where they are equal, and moves
// past it. The choice is arithmetic: a branch would guess wrong half of the time on random runs.
inline void mergeStep(const std::int32_t*& a, const std::int32_t*& b, std::int32_t*& out)
{
    const std::int32_t x = *a;
    const std::int32_t y = *b;
    const std::intptr_t takeB = y < x;
    *out++ = takeB ? y : x;
    b += takeB;
    a += 1 - takeB;
}

// Copies what is left of a run, then of the other, to out, once either is used up.
inline void copyRests(const std::int32_t* a, const std::int32_t* aEnd, const std::int32_t* b,
                      const std::int32_t* bEnd, std::int32_t* out)
{
    std::memcpy(out, a, static_cast<std::size_t>(aEnd - a) * sizeof(std::int32_t));
    out += aEnd - a;
    std::memcpy(out, b, static_cast<std::size_t>(bEnd - b) * sizeof(std::int32_t));
}

// Merges a[0..aLength-1] and b[0..bLength-1] into out, one element at a time; once either run
// is used up the rest of the other is one block copy.
inline void mergeScalar(const std::int32_t* a, int aLength, const std::int32_t* b, int bLength,
                        std::int32_t* out)
{
    const std::int32_t* const aEnd = a + aLength;
    const std::int32_t* const bEnd = b + bLength;
    while (a != aEnd && b != bEnd)
        mergeStep(a, b, out);
    copyRests(a, aEnd, b, bEnd, out);
}

// mergeScalar that copies a stretch of either run that comes before the other run's next
// element eight elements at a time: for the end of a vector merge, where a few elements meet
// what is left of a long run. Presorted input leaves long stretches there (a run whose last
// element lies beyond all of the other one), which one element at a time would walk as slowly
// as random runs.
inline void mergeStretches(const std::int32_t* a, int aLength, const std::int32_t* b, int bLength,
                           std::int32_t* out)
{
    const std::int32_t* const aEnd = a + aLength;
    const std::int32_t* const bEnd = b + bLength;
    while (a != aEnd && b != bEnd) {
        if (bEnd - b >= 8 && b[7] < *a) {
            std::memcpy(out, b, 8 * sizeof(std::int32_t));
            out += 8;
            b += 8;
        } else if (aEnd - a >= 8 && a[7] <= *b) {
            std::memcpy(out, a, 8 * sizeof(std::int32_t));
            out += 8;
            a += 8;
        } else {
            mergeStep(a, b, out);
        }
    }
    copyRests(a, aEnd, b, bEnd, out);
}

// Merges two runs of the same length w into out[0..2w-1] from both ends at once: the front
// takes the w smallest elements, the back the w largest. Neither end can use up a run before
// its last step, so neither needs a bounds test, and the two ends are independent chains of
// work that the processor overlaps.
inline void mergeFromBothEnds(const std::int32_t* a, const std::int32_t* b, int w,
                              std::int32_t* out)
{
    const std::int32_t* frontA = a;
    const std::int32_t* frontB = b;
    const std::int32_t* backA = a + w - 1;
    const std::int32_t* backB = b + w - 1;
    std::int32_t* front = out;
    std::int32_t* back = out + 2 * w - 1;
    for (int k = 0; k < w; ++k) {
        const std::int32_t x = *frontA;
        const std::int32_t y = *frontB;
        const std::intptr_t takeB = y < x;
        *front++ = takeB ? y : x;
        frontB += takeB;
        frontA += 1 - takeB;

        const std::int32_t u = *backA;
        const std::int32_t v = *backB;
        const std::intptr_t takeA = v < u;
        *back-- = takeA ? u : v;
        backA -= takeA;
        backB -= 1 - takeA;
    }
}

// True when runs a and b, of eight elements or more each, need not be merged whole: the first
// eight elements of one come before all of the other, or the last eight of one after all of the
// other. Presorted input has such runs at every width, ascending or descending; random runs
// almost never, so that the branch on it costs them nothing.
inline bool endsApart(const std::int32_t* a, int aLength, const std::int32_t* b, int bLength)
{
    const std::int32_t aLast = a[aLength - 1];
    const std::int32_t bLast = b[bLength - 1];
    return (a[7] <= b[0]) | (b[7] < a[0]) | (b[bLength - 8] >= aLast) | (a[aLength - 8] > bLast);
}

// Merges runs a and b into out with merge(a, aLength, b, bLength, out) after copying what needs
// no merging: the front of either run that comes before all of the other, and the back of
// either that comes after all of the other (equal elements from a first). Both runs have eight
// elements or more.
template <class Merge>
inline void mergeApartEnds(const std::int32_t* a, int aLength, const std::int32_t* b, int bLength,
                           std::int32_t* out, Merge&& merge)
{
    const auto copy = [](std::int32_t* to, const std::int32_t* from, int count) {
        std::memcpy(to, from, static_cast<std::size_t>(count) * sizeof(std::int32_t));
    };
    if (a[7] <= b[0]) {
        const auto front = static_cast<int>(std::upper_bound(a + 8, a + aLength, b[0]) - a);
        copy(out, a, front);
        a += front;
        aLength -= front;
        out += front;
    } else if (b[7] < a[0]) {
        const auto front = static_cast<int>(std::lower_bound(b + 8, b + bLength, a[0]) - b);
        copy(out, b, front);
        b += front;
        bLength -= front;
        out += front;
    }
    if (aLength > 0 && bLength >= 8 && b[bLength - 8] >= a[aLength - 1]) {
        const auto back =
            static_cast<int>(b + bLength - std::lower_bound(b, b + bLength - 8, a[aLength - 1]));
        bLength -= back;
        copy(out + aLength + bLength, b + bLength, back);
    } else if (bLength > 0 && aLength >= 8 && a[aLength - 8] > b[bLength - 1]) {
        const auto back =
            static_cast<int>(a + aLength - std::upper_bound(a, a + aLength - 8, b[bLength - 1]));
        aLength -= back;
        copy(out + aLength + bLength, a + aLength, back);
    }
    merge(a, aLength, b, bLength, out);
}

// Merges the neighbouring runs from[lo..mid-1] and from[mid..hi-1] into to[lo..hi-1].
inline void mergePair(const std::int32_t* from, std::int32_t* to, int lo, int mid, int hi)
{
    if (mid - lo >= 8 && hi - mid >= 8 && endsApart(from + lo, mid - lo, from + mid, hi - mid))
        mergeApartEnds(from + lo, mid - lo, from + mid, hi - mid, to + lo, mergeScalar);
    else if (mid - lo == hi - mid)
        mergeFromBothEnds(from + lo, from + mid, mid - lo, to + lo);
    else
        mergeScalar(from + lo, mid - lo, from + mid, hi - mid, to + lo);
}

// One bottom-up pass: merges the neighbouring runs of width w of from[0..n-1] into to.
inline void mergePassScalar(const std::int32_t* from, std::int32_t* to, int n, int w)
{
    for (int lo = 0; lo < n; lo += 2 * w) {
        const int mid = lo + w < n ? lo + w : n;
        const int hi = mid + w < n ? mid + w : n;
        mergePair(from, to, lo, mid, hi);
    }
}

#if SORTIERSTATISTIK_X86

// --- Eight lanes at a time ---------------------------------------------------------------------

// Sorts the bitonic sequence v (ascending then descending, or the reverse) ascending: the
// half-cleaners at distances 4, 2 and 1.
SORTIERSTATISTIK_AVX2 inline __m256i sortBitonic8(__m256i v)
{
    __m256i s = _mm256_permute2x128_si256(v, v, 0x01);
    v = _mm256_blend_epi32(_mm256_min_epi32(v, s), _mm256_max_epi32(v, s), 0xF0);
    s = _mm256_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2));
    v = _mm256_blend_epi32(_mm256_min_epi32(v, s), _mm256_max_epi32(v, s), 0xCC);
    s = _mm256_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1));
    return _mm256_blend_epi32(_mm256_min_epi32(v, s), _mm256_max_epi32(v, s), 0xAA);
}

// Merges the ascending vectors a and b: low gets the eight smallest elements, high the eight
// largest, both ascending.
SORTIERSTATISTIK_AVX2 inline void merge8(__m256i a, __m256i b, __m256i& low, __m256i& high)
{
    const __m256i reversed =
        _mm256_permutevar8x32_epi32(b, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
    low = sortBitonic8(_mm256_min_epi32(a, reversed));
    high = sortBitonic8(_mm256_max_epi32(a, reversed));
}

// The pass of width 1, 2 or 4 on one vector: each group of 2w lanes holds two ascending runs
// of w, and comes out as one ascending run.
template <int W> SORTIERSTATISTIK_AVX2 inline __m256i mergeWithinVector(__m256i v)
{
    if constexpr (W == 1) {
        const __m256i s = _mm256_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1));
        return _mm256_blend_epi32(_mm256_min_epi32(v, s), _mm256_max_epi32(v, s), 0xAA);
    } else if constexpr (W == 2) {
        // Reversing the second run of each group makes the group bitonic.
        v = _mm256_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 1, 0));
        __m256i s = _mm256_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2));
        v = _mm256_blend_epi32(_mm256_min_epi32(v, s), _mm256_max_epi32(v, s), 0xCC);
        s = _mm256_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1));
        return _mm256_blend_epi32(_mm256_min_epi32(v, s), _mm256_max_epi32(v, s), 0xAA);
    } else {
        static_assert(W == 4);
        return sortBitonic8(
            _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(0, 1, 2, 3, 7, 6, 5, 4)));
    }
}

// The passes of width 1, 2 and 4: whole vectors while they last, the rest pair by pair.
template <int W>
SORTIERSTATISTIK_AVX2 inline void mergePassWithinVectors(const std::int32_t* from, std::int32_t* to,
                                                         int n)
{
    int lo = 0;
    for (; lo + 8 <= n; lo += 8)
        store8(to + lo, mergeWithinVector<W>(load8(from + lo)));
    for (; lo < n; lo += 2 * W) {
        const int mid = lo + W < n ? lo + W : n;
        const int hi = mid + W < n ? mid + W : n;
        mergeScalar(from + lo, mid - lo, from + mid, hi - mid, to + lo);
    }
}

// The pass of width 8: two vectors merged per pair, the last pair by itself if it is short.
SORTIERSTATISTIK_AVX2 inline void mergePassOfEights(const std::int32_t* from, std::int32_t* to,
                                                    int n)
{
    int lo = 0;
    for (; lo + 16 <= n; lo += 16) {
        __m256i low;
        __m256i high;
        merge8(load8(from + lo), load8(from + lo + 8), low, high);
        store8(to + lo, low);
        store8(to + lo + 8, high);
    }
    if (lo < n) {
        const int mid = lo + 8 < n ? lo + 8 : n;
        mergeScalar(from + lo, mid - lo, from + mid, n - mid, to + lo);
    }
}

// One merge of two runs eight elements at a time: the vector high holds the eight largest
// elements taken in so far; each step takes the next eight from the run whose next element is
// smaller, merges them with high and writes the lower eight.
struct VectorMerge
{
    const std::int32_t* a;
    const std::int32_t* aEnd;
    const std::int32_t* b;
    const std::int32_t* bEnd;
    std::int32_t* out;
    __m256i high;

    // True when both runs still have eight elements.
    bool canStep() const { return aEnd - a >= 8 && bEnd - b >= 8; }

    // Takes in the first eight of each run; both need eight.
    SORTIERSTATISTIK_AVX2 void start()
    {
        __m256i low;
        merge8(load8(a), load8(b), low, high);
        store8(out, low);
        a += 8;
        b += 8;
        out += 8;
    }

    SORTIERSTATISTIK_AVX2 void step()
    {
        const std::intptr_t takeA = *a <= *b;
        const std::int32_t* const next = takeA ? a : b;
        a += 8 * takeA;
        b += 8 - 8 * takeA;
        __m256i low;
        merge8(load8(next), high, low, high);
        store8(out, low);
        out += 8;
    }

    // Steps while both runs have eight elements, then merges the rest.
    SORTIERSTATISTIK_AVX2 void finishSteps()
    {
        while (canStep())
            step();
        finish();
    }

    // Merges what is left: high, and what remains of both runs, of which one is short.
    SORTIERSTATISTIK_AVX2 void finish()
    {
        alignas(32) std::int32_t held[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(held), high);
        const bool aShort = aEnd - a < 8;
        const std::int32_t* const shortRun = aShort ? a : b;
        const int shortLength = static_cast<int>(aShort ? aEnd - a : bEnd - b);
        const std::int32_t* const longRun = aShort ? b : a;
        const int longLength = static_cast<int>(aShort ? bEnd - b : aEnd - a);
        std::int32_t small[16];
        mergeScalar(held, 8, shortRun, shortLength, small);
        mergeStretches(small, 8 + shortLength, longRun, longLength, out);
    }
};

// The number of elements of a[0..aLength-1] among the h smallest of both runs, where b has
// bLength elements: the merge of both splits there into two independent merges.
inline int splitPoint(const std::int32_t* a, int aLength, const std::int32_t* b, int bLength, int h)
{
    int lo = h > bLength ? h - bLength : 0;
    int hi = h < aLength ? h : aLength;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (a[mid - 1] <= b[h - mid])
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// Merges a and b (aLength, bLength elements) into out, as two vector merges side by side: the
// lower half of the output and the upper half, split where the merge reaches half way. Each
// vector merge waits on its own last step, so two of them keep the processor busy.
SORTIERSTATISTIK_AVX2 inline void mergeVectors(const std::int32_t* a, int aLength,
                                               const std::int32_t* b, int bLength,
                                               std::int32_t* out)
{
    const int h = (aLength + bLength) / 2;
    const int i = splitPoint(a, aLength, b, bLength, h);
    VectorMerge lower{a, a + i, b, b + (h - i), out, {}};
    VectorMerge upper{a + i, a + aLength, b + (h - i), b + bLength, out + h, {}};
    if (lower.canStep() && upper.canStep()) {
        lower.start();
        upper.start();
        while (lower.canStep() && upper.canStep()) {
            lower.step();
            upper.step();
        }
        lower.finishSteps();
        upper.finishSteps();
        return;
    }
    // A half with a short run: the runs interleave little (presorted input, where one run
    // lies mostly before the other) or have very different lengths. One vector merge over the
    // whole then still compares every element of a run that comes first with the other's
    // front, as the plain merge does, only eight at a time.
    VectorMerge whole{a, a + aLength, b, b + bLength, out, {}};
    if (whole.canStep()) {
        whole.start();
        whole.finishSteps();
    } else {
        mergeScalar(a, aLength, b, bLength, out);
    }
}

// A pass of width 16 or more.
SORTIERSTATISTIK_AVX2 inline void mergePassVectors(const std::int32_t* from, std::int32_t* to,
                                                   int n, int w)
{
    for (int lo = 0; lo < n; lo += 2 * w) {
        const int mid = lo + w < n ? lo + w : n;
        const int hi = mid + w < n ? mid + w : n;
        if (hi - mid >= 8 && endsApart(from + lo, mid - lo, from + mid, hi - mid))
            mergeApartEnds(from + lo, mid - lo, from + mid, hi - mid, to + lo, mergeVectors);
        else
            mergeVectors(from + lo, mid - lo, from + mid, hi - mid, to + lo);
    }
}

// One bottom-up pass of width w from from[0..n-1] into to.
SORTIERSTATISTIK_AVX2 inline void mergePassAvx2(const std::int32_t* from, std::int32_t* to, int n,
                                                int w)
{
    switch (w) {
    case 1:
        mergePassWithinVectors<1>(from, to, n);
        break;
    case 2:
        mergePassWithinVectors<2>(from, to, n);
        break;
    case 4:
        mergePassWithinVectors<4>(from, to, n);
        break;
    case 8:
        mergePassOfEights(from, to, n);
        break;
    default:
        mergePassVectors(from, to, n, w);
        break;
    }
}

#endif

} // namespace core::detail

#pragma once

// Hoare's partition done block-wise: the positions where Hoare's two scans stop are gathered
// branch-free into lists, a block of the range at a time, and the k-th stop of the left scan is
// exchanged with the k-th stop of the right scan. That is exactly the plain partition's
// sequence of exchanges, so the array, the split point and the positions the scans look at are
// the plain partition's; only the branch on every element that random data mispredicts is gone.

#include "core/sorting/detail/cpu_features.h"

#include <array>
#include <cstdint>
#include <utility>

#if SORTIERSTATISTIK_X86
#include <immintrin.h>
#endif

namespace core::detail {

// How many positions a scan block covers. Larger blocks cost more rescanning where the two
// scans meet, smaller ones more rounds of exchanges.
inline constexpr int PartitionBlock = 64;

// Entries each of the two position lists needs: a block's stops, the unscanned rest (under two
// blocks), a block beyond it on the other side and its neighbour, the stopper, and the slack of
// one vector store.
inline constexpr int PartitionListCapacity = 4 * PartitionBlock + 32;

// Where the plain partition's scans end: the left one at i, the right one at j; the parts are
// lo..j and j+1..hi.
struct ScanEnds
{
    int i;
    int j;
};

// Lists of stopping positions, one element at a time without branches. Each function writes
// its list to out and returns its length; out needs room for the list plus 8 entries.
struct GenericStops
{
    // Positions first..last, ascending, whose element is not smaller than pivot.
    static int notSmaller(const std::int32_t* a, int first, int last, std::int32_t pivot,
                          std::int32_t* out)
    {
        int count = 0;
        for (int p = first; p <= last; ++p) {
            out[count] = p;
            count += a[p] >= pivot ? 1 : 0;
        }
        return count;
    }

    // Positions last..first, descending, whose element is not greater than pivot.
    static int notGreater(const std::int32_t* a, int first, int last, std::int32_t pivot,
                          std::int32_t* out)
    {
        int count = 0;
        for (int p = last; p >= first; --p) {
            out[count] = p;
            count += a[p] <= pivot ? 1 : 0;
        }
        return count;
    }

    // For a[first..first+count-1], count <= 64: bit t of notSmaller is set when a[first+t] is
    // not smaller than pivot, bit t of notGreater when it is not greater.
    static void stopMasks(const std::int32_t* a, int first, int count, std::int32_t pivot,
                          std::uint64_t& notSmaller, std::uint64_t& notGreater)
    {
        notSmaller = 0;
        notGreater = 0;
        for (int t = 0; t < count; ++t) {
            notSmaller |= std::uint64_t{a[first + t] >= pivot} << t;
            notGreater |= std::uint64_t{a[first + t] <= pivot} << t;
        }
    }
};

#if SORTIERSTATISTIK_X86

// For each 8-bit mask of lanes, the set lanes' numbers packed one per byte, lowest lane first
// (Ascending) or highest first, and how many there are.
struct LaneTables
{
    std::array<std::uint64_t, 256> ascending{};
    std::array<std::uint64_t, 256> descending{};
    std::array<std::uint8_t, 256> count{};
};

inline constexpr LaneTables Lanes = [] {
    LaneTables t;
    for (unsigned mask = 0; mask < 256; ++mask) {
        int up = 0;
        int down = 0;
        for (unsigned lane = 0; lane < 8; ++lane) {
            if ((mask >> lane) & 1u)
                t.ascending[mask] |= std::uint64_t{lane} << (8 * up++);
            if ((mask >> (7 - lane)) & 1u)
                t.descending[mask] |= std::uint64_t{7 - lane} << (8 * down++);
        }
        t.count[mask] = static_cast<std::uint8_t>(up);
    }
    return t;
}();

// The same lists eight elements at a time: a vector compare gives a mask of the stopping
// lanes, and a table turns it into their positions, stored at once.
struct Avx2Stops
{
    SORTIERSTATISTIK_AVX2 static __m256i positions(std::uint64_t lanes, int base)
    {
        const __m256i numbers =
            _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(lanes)));
        return _mm256_add_epi32(numbers, _mm256_set1_epi32(base));
    }

    SORTIERSTATISTIK_AVX2 static int notSmaller(const std::int32_t* a, int first, int last,
                                                std::int32_t pivot, std::int32_t* out)
    {
        const __m256i pivots = _mm256_set1_epi32(pivot);
        int count = 0;
        int p = first;
        for (; p + 7 <= last; p += 8) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + p));
            const auto smaller = static_cast<unsigned>(
                _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(pivots, v))));
            const unsigned stops = ~smaller & 0xFFu;
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + count),
                                positions(Lanes.ascending[stops], p));
            count += Lanes.count[stops];
        }
        return count + GenericStops::notSmaller(a, p, last, pivot, out + count);
    }

    SORTIERSTATISTIK_AVX2 static int notGreater(const std::int32_t* a, int first, int last,
                                                std::int32_t pivot, std::int32_t* out)
    {
        const __m256i pivots = _mm256_set1_epi32(pivot);
        int count = 0;
        int p = last;
        for (; p - 7 >= first; p -= 8) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + p - 7));
            const auto greater = static_cast<unsigned>(
                _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(v, pivots))));
            const unsigned stops = ~greater & 0xFFu;
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + count),
                                positions(Lanes.descending[stops], p - 7));
            count += Lanes.count[stops];
        }
        return count + GenericStops::notGreater(a, first, p, pivot, out + count);
    }

    SORTIERSTATISTIK_AVX2 static void stopMasks(const std::int32_t* a, int first, int count,
                                                std::int32_t pivot, std::uint64_t& notSmaller,
                                                std::uint64_t& notGreater)
    {
        const __m256i pivots = _mm256_set1_epi32(pivot);
        const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        notSmaller = 0;
        notGreater = 0;
        for (int t = 0; t < count; t += 8) {
            // Lanes beyond the range are neither loaded nor counted: the range may end at the
            // end of the array.
            const int inRange = count - t < 8 ? count - t : 8;
            const __m256i load = _mm256_cmpgt_epi32(_mm256_set1_epi32(inRange), lanes);
            const __m256i v = _mm256_maskload_epi32(a + first + t, load);
            const auto smaller = static_cast<unsigned>(
                _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(pivots, v))));
            const auto greater = static_cast<unsigned>(
                _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(v, pivots))));
            const unsigned valid = (1u << inRange) - 1;
            notSmaller |= std::uint64_t{~smaller & valid} << t;
            notGreater |= std::uint64_t{~greater & valid} << t;
        }
    }
};

#else

using Avx2Stops = GenericStops;

#endif

// Partitions a[lo..hi] as Hoare's partition does around pivot, given a[lo] <= pivot <= a[hi]
// and hi - lo >= 2, and returns where its scans end. left and right need
// PartitionListCapacity entries each.
//
// The plain scans' k-th exchange is the k-th element not smaller than the pivot from the left
// with the k-th not greater from the right, as long as the first lies before the second;
// positions between the last exchanged pair still hold their original elements. Blocks from
// both ends are scanned while both still fit; the rest is one list from each side over what is
// left between the last exchanged pair, where the scans cross.
template <class Stops>
[[gnu::always_inline]] inline ScanEnds hoarePartition(std::int32_t* a, int lo, int hi,
                                                      std::int32_t pivot, std::int32_t* left,
                                                      std::int32_t* right)
{
    constexpr int B = PartitionBlock;
    int i = lo; // the last exchanged pair, at first the two stoppers
    int j = hi;
    int l = lo + 1; // a[l..r] is not scanned yet
    int r = hi - 1;
    int leftCount = 0; // stops scanned but not exchanged: left[leftNext..], right[rightNext..]
    int rightCount = 0;
    int leftNext = 0;
    int rightNext = 0;
    for (;;) {
        if (leftCount == 0) {
            if (r - l + 1 < (rightCount == 0 ? 2 * B : B))
                break;
            leftCount = Stops::notSmaller(a, l, l + B - 1, pivot, left);
            leftNext = 0;
            l += B;
        }
        if (rightCount == 0) {
            if (r - l + 1 < B)
                break;
            rightCount = Stops::notGreater(a, r - B + 1, r, pivot, right);
            rightNext = 0;
            r -= B;
        }
        const int pairs = leftCount < rightCount ? leftCount : rightCount;
        for (int k = 0; k < pairs; ++k)
            std::swap(a[left[leftNext + k]], a[right[rightNext + k]]);
        if (pairs > 0) {
            i = left[leftNext + pairs - 1];
            j = right[rightNext + pairs - 1];
        }
        leftNext += pairs;
        rightNext += pairs;
        leftCount -= pairs;
        rightCount -= pairs;
    }

    // Where the lists cross, the left scan may run on into the last right block (every
    // position between it and j not in the right list is a stop) and the right scan back into
    // the last left block, but never further: one position beyond either block is a stop.
    for (int k = 0; k < leftCount; ++k)
        left[k] = left[leftNext + k];
    for (int k = 0; k < rightCount; ++k)
        right[k] = right[rightNext + k];
    const int leftEnd = r + B + 1 < j - 1 ? r + B + 1 : j - 1;
    const int rightEnd = l - B - 1 > i + 1 ? l - B - 1 : i + 1;
    leftCount += Stops::notSmaller(a, l, leftEnd, pivot, left + leftCount);
    rightCount += Stops::notGreater(a, rightEnd, r, pivot, right + rightCount);
    left[leftCount] = j;
    right[rightCount] = i;
    int k = 0;
    while (left[k] < right[k]) {
        std::swap(a[left[k]], a[right[k]]);
        ++k;
    }
    // In the crossing round each scan stops at its next stop or at the other's last exchange.
    const int lastLeft = k > 0 ? left[k - 1] : i;
    const int lastRight = k > 0 ? right[k - 1] : j;
    return {left[k] < lastRight ? left[k] : lastRight, right[k] > lastLeft ? right[k] : lastLeft};
}

// How many elements a range may have for hoarePartitionSmall.
inline constexpr int SmallPartition = 64;

// hoarePartition for a range of at most SmallPartition elements, with the stops as bits of a
// word each: the k-th stop from the left is the lowest bit left, the k-th from the right the
// highest, and no list is written.
template <class Stops>
[[gnu::always_inline]] inline ScanEnds hoarePartitionSmall(std::int32_t* a, int lo, int hi,
                                                           std::int32_t pivot)
{
    // Bit t stands for position lo + t; the stoppers a[lo] and a[hi] are stops as well.
    const int last = hi - lo;
    std::uint64_t notSmaller = 0;
    std::uint64_t notGreater = 0;
    Stops::stopMasks(a, lo + 1, last - 1, pivot, notSmaller, notGreater);
    notSmaller = notSmaller << 1 | std::uint64_t{1} << last;
    notGreater = notGreater << 1 | 1;
    int lastLeft = 0;
    int lastRight = last;
    int i = __builtin_ctzll(notSmaller);
    int j = 63 - __builtin_clzll(notGreater);
    while (i < j) {
        std::swap(a[lo + i], a[lo + j]);
        lastLeft = i;
        lastRight = j;
        notSmaller &= notSmaller - 1;
        notGreater ^= std::uint64_t{1} << j;
        i = __builtin_ctzll(notSmaller);
        j = 63 - __builtin_clzll(notGreater);
    }
    return {lo + (i < lastRight ? i : lastRight), lo + (j > lastLeft ? j : lastLeft)};
}

} // namespace core::detail

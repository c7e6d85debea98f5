#pragma once

// Index-Sort's count table: counting the values, and walking the table upwards to write each
// value as often as it was counted, sixteen slots at a time, so that groups of empty slots
// cost one test and the table is zero again behind the walk.

#include "core/detail/avx2_vectors.h"
#include "core/detail/cpu_features.h"

#include <cstdint>
#include <cstring>

namespace core::detail {

// How many slots one bit of the block map stands for, and how many slots one word of it.
inline constexpr int CountBlockSlots = 64;
inline constexpr int CountWordSlots = 64 * CountBlockSlots;

// A table wider than this many slots per element is mostly empty, and the walk visits only
// the blocks that the count marked in the block map.
inline constexpr std::int64_t SparseSlotsPerElement = 32;

// Counts every a[i] at counts[a[i] - lowest].
inline void countValues(const std::int32_t* a, int n, std::int32_t lowest, std::uint16_t* counts)
{
    for (int i = 0; i < n; ++i)
        ++counts[static_cast<std::uint32_t>(a[i]) - static_cast<std::uint32_t>(lowest)];
}

// The same, and marks the block of every slot counted in blocks.
inline void countValuesMarkingBlocks(const std::int32_t* a, int n, std::int32_t lowest,
                                     std::uint16_t* counts, std::uint64_t* blocks)
{
    for (int i = 0; i < n; ++i) {
        const std::uint32_t slot =
            static_cast<std::uint32_t>(a[i]) - static_cast<std::uint32_t>(lowest);
        ++counts[slot];
        blocks[slot / CountWordSlots] |= std::uint64_t{1} << (slot / CountBlockSlots % 64);
    }
}

// Writes value count times from a[k] on, and advances k.
inline void writeRepeated(std::int32_t* a, int& k, std::int32_t value, int count)
{
    for (int m = 0; m < count; ++m)
        a[k + m] = value;
    k += count;
}

// Writing the counted values one element at a time. Every slot up to the last counted one
// lies below n elements written, so a[k] may be written before looking at the count.
struct GenericCountWalk
{
    // Takes the counts of slots[0..15] into out and zeroes them; false if all were zero.
    static bool take16(std::uint16_t* slots, std::uint16_t* out)
    {
        std::uint64_t words[4];
        std::memcpy(words, slots, sizeof words);
        if ((words[0] | words[1] | words[2] | words[3]) == 0)
            return false;
        std::memcpy(out, slots, sizeof words);
        std::memset(slots, 0, sizeof words);
        return true;
    }

    // Writes firstValue + t counts[t] times for t = 0..slots-1, from a[k] on.
    static void write(const std::uint16_t* counts, int slots, std::int32_t firstValue,
                      std::int32_t* a, int& k, int /*n*/)
    {
        for (int t = 0; t < slots; ++t) {
            const int c = counts[t];
            const std::int32_t value = firstValue + t;
            a[k] = value;
            if (c > 1)
                writeRepeated(a, k, value, c);
            else
                k += c;
        }
    }
};

#if SORTIERSTATISTIK_X86

// Eight copies of a value stored at once, wherever eight elements are left to write: one
// store whatever the count up to eight, and no branch on it.
struct Avx2CountWalk
{
    SORTIERSTATISTIK_AVX2 static void valueRange(const std::int32_t* a, int n, std::int32_t& lowest,
                                                 std::int32_t& highest)
    {
        valueRangeAvx2(a, n, lowest, highest);
    }

    SORTIERSTATISTIK_AVX2 static bool take16(std::uint16_t* slots, std::uint16_t* out)
    {
        const __m256i c = load8(slots);
        if (_mm256_testz_si256(c, c))
            return false;
        store8(out, c);
        store8(slots, _mm256_setzero_si256());
        return true;
    }

    SORTIERSTATISTIK_AVX2 static void write(const std::uint16_t* counts, int slots,
                                            std::int32_t firstValue, std::int32_t* a, int& k, int n)
    {
        __m256i values = _mm256_set1_epi32(firstValue);
        const __m256i one = _mm256_set1_epi32(1);
        for (int t = 0; t < slots; ++t) {
            int c = counts[t];
            if (c <= 8 && k + 8 <= n) {
                store8(a + k, values);
                k += c;
            } else {
                const std::int32_t value = firstValue + t;
                for (; c >= 8 && k + 8 <= n; c -= 8, k += 8)
                    store8(a + k, values);
                writeRepeated(a, k, value, c);
            }
            values = _mm256_add_epi32(values, one);
        }
    }
};

#else

using Avx2CountWalk = GenericCountWalk;

#endif

// Writes the values of counts[first..last] (lowest + slot, each as often as counted) from a[k]
// on, and leaves those slots zero.
template <class Walk>
[[gnu::always_inline]] inline void walkSlots(std::uint16_t* counts, std::int64_t first,
                                             std::int64_t last, std::int32_t lowest,
                                             std::int32_t* a, int& k, int n)
{
    alignas(32) std::uint16_t taken[16];
    std::int64_t v = first;
    for (; v + 15 <= last; v += 16)
        if (Walk::take16(counts + v, taken))
            Walk::write(taken, 16, static_cast<std::int32_t>(lowest + v), a, k, n);
    const int rest = static_cast<int>(last - v + 1);
    if (rest > 0) {
        std::memcpy(taken, counts + v, static_cast<std::size_t>(rest) * sizeof(std::uint16_t));
        std::memset(counts + v, 0, static_cast<std::size_t>(rest) * sizeof(std::uint16_t));
        Walk::write(taken, rest, static_cast<std::int32_t>(lowest + v), a, k, n);
    }
}

// Writes the values counted in counts[0..span-1] into a[0..n-1], ascending; the table is zero
// afterwards.
template <class Walk>
[[gnu::always_inline]] inline void writeCounted(std::uint16_t* counts, std::int64_t span,
                                                std::int32_t lowest, std::int32_t* a, int n)
{
    int k = 0;
    walkSlots<Walk>(counts, 0, span - 1, lowest, a, k, n);
}

// The same where only the blocks marked in blocks hold counts; the map is zero afterwards.
template <class Walk>
[[gnu::always_inline]] inline void writeCountedBlocks(std::uint16_t* counts, std::uint64_t* blocks,
                                                      std::int64_t span, std::int32_t lowest,
                                                      std::int32_t* a, int n)
{
    int k = 0;
    const std::int64_t words = (span + CountWordSlots - 1) / CountWordSlots;
    for (std::int64_t w = 0; w < words; ++w) {
        std::uint64_t marked = blocks[w];
        blocks[w] = 0;
        while (marked != 0) {
            const std::int64_t first =
                w * CountWordSlots + std::int64_t{__builtin_ctzll(marked)} * CountBlockSlots;
            const std::int64_t last =
                first + CountBlockSlots - 1 < span - 1 ? first + CountBlockSlots - 1 : span - 1;
            walkSlots<Walk>(counts, first, last, lowest, a, k, n);
            marked &= marked - 1;
        }
    }
}

} // namespace core::detail

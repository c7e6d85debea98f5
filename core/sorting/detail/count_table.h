#pragma once

// Index-Sort's count table: counting the values, and walking the table upwards to write each
// value as often as it was counted, sixteen slots at a time, so that groups of empty slots
// cost one test and the table is zero again behind the walk.

#include "core/sorting/detail/avx2_vectors.h"
#include "core/sorting/detail/cpu_features.h"
#include "core/sorting/sort_workspace.h"

#include <cstdint>
#include <cstring>

namespace core::detail {

// How many slots one bit of the block map stands for, and how many slots one word of it.
inline constexpr int CountBlockSlots = IndexBlockSlots;
inline constexpr int CountWordSlots = 64 * CountBlockSlots;

// A table wider than this many slots per element is mostly empty, and the walk visits only
// the blocks that the count marked in the block map.
inline constexpr std::int64_t SparseSlotsPerElement = 32;

// Asks for the cache line at p ahead of its use. An asm statement on x86, because GCC deletes a
// loop that does nothing but __builtin_prefetch.
inline void fetchAhead(const void* p)
{
#if SORTIERSTATISTIK_X86
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));
#else
    __builtin_prefetch(p, 1);
#endif
}

// Counts every a[i] at counts[a[i] - lowest]. Count is std::uint16_t for up to
// IndexNarrowCountElements elements, else std::uint32_t.
template <class Count>
inline void countValues(const std::int32_t* a, int n, std::int32_t lowest, Count* counts)
{
    for (int i = 0; i < n; ++i)
        ++counts[static_cast<std::uint32_t>(a[i]) - static_cast<std::uint32_t>(lowest)];
}

// The same, and marks the block of every slot counted in blocks.
// In a wide table nearly every count misses the caches, so the slot of an element further on
// is fetched ahead while this one is counted.
template <class Count>
inline void countValuesMarkingBlocks(const std::int32_t* a, int n, std::int32_t lowest,
                                     Count* counts, std::uint64_t* blocks)
{
    constexpr int Ahead = 32;
    const auto slotOf = [lowest](std::int32_t value) {
        return static_cast<std::uint32_t>(value) - static_cast<std::uint32_t>(lowest);
    };
    for (int i = 0; i < n; ++i) {
        if (i + Ahead < n)
            fetchAhead(counts + slotOf(a[i + Ahead]));
        const std::uint32_t slot = slotOf(a[i]);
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
    // Takes the counts of group[0..15] into out and zeroes them; false if all were zero.
    template <class Count> static bool take16(Count* group, Count* out)
    {
        std::uint64_t words[2 * sizeof(Count)];
        std::memcpy(words, group, sizeof words);
        std::uint64_t any = 0;
        for (const std::uint64_t word : words)
            any |= word;
        if (any == 0)
            return false;
        std::memcpy(out, group, sizeof words);
        std::memset(group, 0, sizeof words);
        return true;
    }

    // Writes firstValue + t counts[t] times for t = 0..count-1, from a[k] on.
    template <class Count>
    static void write(const Count* counts, int count, std::int32_t firstValue, std::int32_t* a,
                      int& k, int /*n*/)
    {
        for (int t = 0; t < count; ++t) {
            const int c = counts[t];
            const std::int32_t value = firstValue + t;
            a[k] = value;
            if (c > 1)
                writeRepeated(a, k, value, c);
            else
                k += c;
        }
    }

    // The same for sixteen slots of which few are counted: four at a time, skipping empty
    // fours.
    template <class Count>
    static void writeFew(const Count* counts, std::int32_t firstValue, std::int32_t* a, int& k,
                         int n)
    {
        constexpr int PerWord = 8 / sizeof(Count);
        for (int t = 0; t < 16; t += PerWord) {
            std::uint64_t word = 0;
            std::memcpy(&word, counts + t, sizeof word);
            if (word != 0)
                write(counts + t, PerWord, firstValue + t, a, k, n);
        }
    }
};

#if SORTIERSTATISTIK_X86

// Eight copies of a value stored at once, wherever eight elements are left to write: one
// store whatever the count up to eight, and no branch on it.
struct Avx2CountWalk
{
    template <class Count> SORTIERSTATISTIK_AVX2 static bool take16(Count* group, Count* out)
    {
        if constexpr (sizeof(Count) == 2) {
            const __m256i c = load8(group);
            if (_mm256_testz_si256(c, c))
                return false;
            store8(out, c);
            store8(group, _mm256_setzero_si256());
        } else {
            const __m256i low = load8(group);
            const __m256i high = load8(group + 8);
            const __m256i both = _mm256_or_si256(low, high);
            if (_mm256_testz_si256(both, both))
                return false;
            store8(out, low);
            store8(out + 8, high);
            store8(group, _mm256_setzero_si256());
            store8(group + 8, _mm256_setzero_si256());
        }
        return true;
    }

    template <class Count>
    SORTIERSTATISTIK_AVX2 static void write(const Count* counts, int count, std::int32_t firstValue,
                                            std::int32_t* a, int& k, int n)
    {
        __m256i values = _mm256_set1_epi32(firstValue);
        const __m256i one = _mm256_set1_epi32(1);
        for (int t = 0; t < count; ++t) {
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

    // The same for sixteen slots of which few are counted: only those.
    template <class Count>
    SORTIERSTATISTIK_AVX2 static void writeFew(const Count* counts, std::int32_t firstValue,
                                               std::int32_t* a, int& k, int n)
    {
        if constexpr (sizeof(Count) == 2) {
            const __m256i zero = _mm256_cmpeq_epi16(load8(counts), _mm256_setzero_si256());
            // Two bits per slot.
            auto counted = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(zero));
            while (counted != 0) {
                const int t = __builtin_ctz(counted) / 2;
                write(counts + t, 1, firstValue + t, a, k, n);
                counted &= counted - 1;
                counted &= counted - 1;
            }
        } else {
            const __m256i zero = _mm256_setzero_si256();
            const __m256i lowZero = _mm256_cmpeq_epi32(load8(counts), zero);
            const __m256i highZero = _mm256_cmpeq_epi32(load8(counts + 8), zero);
            // One bit per slot.
            unsigned counted =
                ~(static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(lowZero))) |
                  static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(highZero))) << 8) &
                0xFFFFu;
            while (counted != 0) {
                const int t = __builtin_ctz(counted);
                write(counts + t, 1, firstValue + t, a, k, n);
                counted &= counted - 1;
            }
        }
    }
};

#else

using Avx2CountWalk = GenericCountWalk;

#endif

// Writes the values of counts[first..last] (lowest + slot, each as often as counted) from a[k]
// on, and leaves those slots zero. Few says that only few of the slots are counted.
template <class Walk, bool Few, class Count>
[[gnu::always_inline]] inline void walkSlots(Count* counts, std::int64_t first, std::int64_t last,
                                             std::int32_t lowest, std::int32_t* a, int& k, int n)
{
    alignas(32) Count taken[16];
    std::int64_t v = first;
    for (; v + 15 <= last; v += 16) {
        if (!Walk::take16(counts + v, taken))
            continue;
        const auto value = static_cast<std::int32_t>(lowest + v);
        if constexpr (Few)
            Walk::writeFew(taken, value, a, k, n);
        else
            Walk::write(taken, 16, value, a, k, n);
    }
    const int rest = static_cast<int>(last - v + 1);
    if (rest > 0) {
        std::memcpy(taken, counts + v, static_cast<std::size_t>(rest) * sizeof(Count));
        std::memset(counts + v, 0, static_cast<std::size_t>(rest) * sizeof(Count));
        Walk::write(taken, rest, static_cast<std::int32_t>(lowest + v), a, k, n);
    }
}

// Writes the values counted in counts[0..span-1] into a[0..n-1], ascending; the table is zero
// afterwards.
template <class Walk, class Count>
[[gnu::always_inline]] inline void writeCounted(Count* counts, std::int64_t span,
                                                std::int32_t lowest, std::int32_t* a, int n)
{
    int k = 0;
    walkSlots<Walk, false>(counts, 0, span - 1, lowest, a, k, n);
}

// The same where only the blocks marked in blocks hold counts; the map is zero afterwards.
template <class Walk, class Count>
[[gnu::always_inline]] inline void writeCountedBlocks(Count* counts, std::uint64_t* blocks,
                                                      std::int64_t span, std::int32_t lowest,
                                                      std::int32_t* a, int n)
{
    // The blocks marked a few words on are fetched ahead while these are walked.
    constexpr std::int64_t AheadWords = 2;
    const auto fetch = [counts, blocks](std::int64_t word) {
        for (std::uint64_t marked = blocks[word]; marked != 0; marked &= marked - 1) {
            const Count* block = counts + word * CountWordSlots +
                                 std::int64_t{__builtin_ctzll(marked)} * CountBlockSlots;
            fetchAhead(block);
        }
    };
    int k = 0;
    const std::int64_t words = (span + CountWordSlots - 1) / CountWordSlots;
    for (std::int64_t w = 0; w < AheadWords && w < words; ++w)
        fetch(w);
    for (std::int64_t w = 0; w < words; ++w) {
        if (w + AheadWords < words)
            fetch(w + AheadWords);
        std::uint64_t marked = blocks[w];
        blocks[w] = 0;
        while (marked != 0) {
            const std::int64_t first =
                w * CountWordSlots + std::int64_t{__builtin_ctzll(marked)} * CountBlockSlots;
            const std::int64_t last =
                first + CountBlockSlots - 1 < span - 1 ? first + CountBlockSlots - 1 : span - 1;
            walkSlots<Walk, true>(counts, first, last, lowest, a, k, n);
            marked &= marked - 1;
        }
    }
}

} // namespace core::detail

#pragma once

// Values of a run in the lanes of AVX2 registers, for the kernels that hold one pass per lane.
// A register is used as two halves of 128 bits that shift their lanes independently (the
// shifts of AVX2 do not cross halves, and need no cross-half move). Int16Lanes packs a value
// into 16 bits relative to an offset, for runs whose values lie at most 65535 apart; Int32Lanes
// takes any values as they are. Only compiled code marked SORTIERSTATISTIK_AVX2 may use this.

#include "core/sorting/detail/cpu_features.h"

#if SORTIERSTATISTIK_X86

#include <cstdint>
#include <immintrin.h>

namespace core::detail::avx2 {

SORTIERSTATISTIK_AVX2 inline int sumOfInt32(__m256i v)
{
    __m128i s = _mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0x4E));
    s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0xB1));
    return _mm_cvtsi128_si32(s);
}

struct Int16Lanes
{
    // Lanes per half register.
    static constexpr int PerHalf = 8;
    // The smallest and greatest lane value.
    static constexpr std::int32_t Min = -32768;
    static constexpr std::int32_t Max = 32767;

    // What is subtracted from a value (modulo 2^32) to fit a lane: the smallest value of the
    // run goes to Min.
    static std::uint32_t offsetFor(std::int32_t lowest)
    {
        return static_cast<std::uint32_t>(lowest) - static_cast<std::uint32_t>(Min);
    }

    SORTIERSTATISTIK_AVX2 static __m256i splat(std::int32_t v)
    {
        return _mm256_set1_epi16(static_cast<std::int16_t>(v));
    }
    SORTIERSTATISTIK_AVX2 static __m256i add(__m256i a, __m256i b)
    {
        return _mm256_add_epi16(a, b);
    }
    SORTIERSTATISTIK_AVX2 static __m256i sub(__m256i a, __m256i b)
    {
        return _mm256_sub_epi16(a, b);
    }
    SORTIERSTATISTIK_AVX2 static __m256i min(__m256i a, __m256i b)
    {
        return _mm256_min_epi16(a, b);
    }
    SORTIERSTATISTIK_AVX2 static __m256i max(__m256i a, __m256i b)
    {
        return _mm256_max_epi16(a, b);
    }
    SORTIERSTATISTIK_AVX2 static __m256i greater(__m256i a, __m256i b)
    {
        return _mm256_cmpgt_epi16(a, b);
    }
    SORTIERSTATISTIK_AVX2 static __m256i equal(__m256i a, __m256i b)
    {
        return _mm256_cmpeq_epi16(a, b);
    }
    // Per half: lane 0 takes lane PerHalf-1 of `from`, lane i+1 takes lane i of `into`.
    SORTIERSTATISTIK_AVX2 static __m256i shiftIn(__m256i into, __m256i from)
    {
        return _mm256_alignr_epi8(into, from, 14);
    }
    // Per half: lane i+1 takes lane i, lane 0 gets 0.
    SORTIERSTATISTIK_AVX2 static __m256i advance(__m256i v) { return _mm256_slli_si256(v, 2); }
    // Per half, the lane numbers 0..PerHalf-1.
    SORTIERSTATISTIK_AVX2 static __m256i laneNumbers()
    {
        return _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7);
    }
    // Across the whole register, the lane numbers 0..2 * PerHalf - 1.
    SORTIERSTATISTIK_AVX2 static __m256i numbers()
    {
        return _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    }
    // The sum of all lanes.
    SORTIERSTATISTIK_AVX2 static int sum(__m256i v)
    {
        return sumOfInt32(_mm256_madd_epi16(v, _mm256_set1_epi16(1)));
    }
    // Bit i * sizeof(lane) of the result is set when lane i of the half is all ones.
    SORTIERSTATISTIK_AVX2 static unsigned laneBits(__m128i v)
    {
        return static_cast<unsigned>(_mm_movemask_epi8(v)) & 0x5555u;
    }
    static constexpr int BitsPerLane = 2;

    // PerHalf values from p, in memory order, less the offset.
    SORTIERSTATISTIK_AVX2 static __m128i load(const std::int32_t* p, std::uint32_t offset)
    {
        const __m256i v = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
                                           _mm256_set1_epi32(static_cast<std::int32_t>(offset)));
        return _mm_packs_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    }
    SORTIERSTATISTIK_AVX2 static void store(std::int32_t* p, __m128i v, std::uint32_t offset)
    {
        const __m256i wide = _mm256_add_epi32(_mm256_cvtepi16_epi32(v),
                                              _mm256_set1_epi32(static_cast<std::int32_t>(offset)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), wide);
    }
    SORTIERSTATISTIK_AVX2 static __m128i reverse(__m128i v)
    {
        return _mm_shuffle_epi8(
            v, _mm_setr_epi8(14, 15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1));
    }
};

struct Int32Lanes
{
    static constexpr int PerHalf = 4;
    static constexpr std::int32_t Min = INT32_MIN;
    static constexpr std::int32_t Max = INT32_MAX;

    static std::uint32_t offsetFor(std::int32_t /*lowest*/) { return 0; }

    SORTIERSTATISTIK_AVX2 static __m256i splat(std::int32_t v) { return _mm256_set1_epi32(v); }
    SORTIERSTATISTIK_AVX2 static __m256i add(__m256i a, __m256i b)
    {
        return _mm256_add_epi32(a, b);
    }
    SORTIERSTATISTIK_AVX2 static __m256i sub(__m256i a, __m256i b)
    {
        return _mm256_sub_epi32(a, b);
    }
    SORTIERSTATISTIK_AVX2 static __m256i min(__m256i a, __m256i b)
    {
        return _mm256_min_epi32(a, b);
    }
    SORTIERSTATISTIK_AVX2 static __m256i max(__m256i a, __m256i b)
    {
        return _mm256_max_epi32(a, b);
    }
    SORTIERSTATISTIK_AVX2 static __m256i greater(__m256i a, __m256i b)
    {
        return _mm256_cmpgt_epi32(a, b);
    }
    SORTIERSTATISTIK_AVX2 static __m256i equal(__m256i a, __m256i b)
    {
        return _mm256_cmpeq_epi32(a, b);
    }
    SORTIERSTATISTIK_AVX2 static __m256i shiftIn(__m256i into, __m256i from)
    {
        return _mm256_alignr_epi8(into, from, 12);
    }
    SORTIERSTATISTIK_AVX2 static __m256i advance(__m256i v) { return _mm256_slli_si256(v, 4); }
    SORTIERSTATISTIK_AVX2 static __m256i laneNumbers()
    {
        return _mm256_setr_epi32(0, 1, 2, 3, 0, 1, 2, 3);
    }
    SORTIERSTATISTIK_AVX2 static __m256i numbers()
    {
        return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    }
    SORTIERSTATISTIK_AVX2 static int sum(__m256i v) { return sumOfInt32(v); }
    SORTIERSTATISTIK_AVX2 static unsigned laneBits(__m128i v)
    {
        return static_cast<unsigned>(_mm_movemask_epi8(v)) & 0x1111u;
    }
    static constexpr int BitsPerLane = 4;

    SORTIERSTATISTIK_AVX2 static __m128i load(const std::int32_t* p, std::uint32_t /*offset*/)
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
    SORTIERSTATISTIK_AVX2 static void store(std::int32_t* p, __m128i v, std::uint32_t /*offset*/)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    }
    SORTIERSTATISTIK_AVX2 static __m128i reverse(__m128i v) { return _mm_shuffle_epi32(v, 0x1B); }
};

// The array value that the offset puts into lane value `lane`.
inline std::int32_t valueOfLane(std::int32_t lane, std::uint32_t offset)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(lane) + offset);
}

// The lane order reversed by ~ (NOT): ~x < ~y exactly when x > y, without overflow.
SORTIERSTATISTIK_AVX2 inline __m128i complement(__m128i v)
{
    return _mm_xor_si128(v, _mm_set1_epi32(-1));
}

SORTIERSTATISTIK_AVX2 inline __m256i complement(__m256i v)
{
    return _mm256_xor_si256(v, _mm256_set1_epi32(-1));
}

SORTIERSTATISTIK_AVX2 inline __m128i lowHalf(__m256i v)
{
    return _mm256_castsi256_si128(v);
}
SORTIERSTATISTIK_AVX2 inline __m128i highHalf(__m256i v)
{
    return _mm256_extracti128_si256(v, 1);
}
SORTIERSTATISTIK_AVX2 inline __m256i halves(__m128i low, __m128i high)
{
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

// Lanes that each carry the running maximum of the values they see and pass on the smaller of
// carried and seen value, as a bubbling pass does. The lanes form chains: lane 0 of register
// r takes what lane PerHalf - 1 of register r - 1 passed on one step earlier, per half; the
// kernel says what lane 0 of register 0 takes. Every lane starts with Min, which passes
// through a chain without effect.
template <class L, int Registers> struct CarryLanes
{
    __m256i passed[Registers];
    __m256i carried[Registers];

    SORTIERSTATISTIK_AVX2 void start()
    {
        for (int r = 0; r < Registers; ++r) {
            passed[r] = L::splat(L::Min);
            carried[r] = L::splat(L::Min);
        }
    }
    // What register r sees in the next step; call from the last register down, before
    // carry() of register r - 1.
    SORTIERSTATISTIK_AVX2 __m256i next(int r, __m256i first) const
    {
        return L::shiftIn(passed[r], r == 0 ? first : passed[r - 1]);
    }
    SORTIERSTATISTIK_AVX2 void carry(int r, __m256i seen)
    {
        passed[r] = L::min(carried[r], seen);
        carried[r] = L::max(carried[r], seen);
    }
};

} // namespace core::detail::avx2

#endif

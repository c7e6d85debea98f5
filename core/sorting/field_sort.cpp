#include "core/sorting/field_sort.h"

#include "core/sorting/detail/avx2_lanes.h"
#include "core/sorting/detail/kernel.h"

#include <algorithm>
#include <limits>

#if SORTIERSTATISTIK_X86
#include <immintrin.h>
#endif

namespace core::detail {

namespace {

SORTIERSTATISTIK_KERNEL void placePlain(const std::int32_t* a, int n, int first, int last,
                                        std::int32_t* field)
{
    for (int i = first; i < last; ++i) {
        const std::int32_t x = a[i];
        // Split at i so that each half is one plain comparison per element, which the
        // compiler turns into vector compares: "smaller or equal" before element i counts
        // the smaller ones and the equal ones before it, "smaller" from element i on.
        int rank = 0;
        for (int j = 0; j < i; ++j)
            rank += a[j] <= x ? 1 : 0;
        for (int j = i; j < n; ++j)
            rank += a[j] < x ? 1 : 0;
        field[rank] = x;
    }
}

#if SORTIERSTATISTIK_X86

SORTIERSTATISTIK_AVX2 inline __m256i loadVector(const void* p)
{
    return _mm256_load_si256(static_cast<const __m256i*>(p));
}

// Rows (elements i) whose comparisons with all of the field share each load.
constexpr int Rows = 4;

// The ranks of elements first..last-1, Rows at a time, from the values in lanes (padded with
// the greatest lane value to whole vectors): the elements j before the rows' vectors count
// when not greater, those after them when smaller, and in the vectors that hold the rows each
// lane decides by whether j lies before or after i.
template <class L, class Value>
SORTIERSTATISTIK_KERNEL SORTIERSTATISTIK_AVX2 void
placeLanes(const Value* values, const std::int32_t* a, int n, int first, int last,
           std::int32_t* field)
{
    constexpr int W = 2 * L::PerHalf;
    const int vectors = (n + W - 1) / W;
    for (int i0 = first; i0 < last; i0 += Rows) {
        const int rows = std::min(Rows, last - i0);
        __m256i x[Rows];
        __m256i count[Rows];
        for (int r = 0; r < Rows; ++r) {
            x[r] = L::splat(values[i0 + std::min(r, rows - 1)]);
            count[r] = _mm256_setzero_si256();
        }
        const int mixedFirst = i0 / W;
        const int mixedEnd = (i0 + rows - 1) / W + 1;
        for (int c = 0; c < mixedFirst; ++c) {
            const __m256i v = loadVector(values + c * W);
#pragma GCC unroll 4
            for (int r = 0; r < Rows; ++r)
                count[r] = L::add(count[r], L::greater(v, x[r]));
        }
        for (int c = mixedFirst; c < mixedEnd; ++c) {
            const __m256i v = loadVector(values + c * W);
            // Positions counted from the first mixed vector, which 16-bit lanes hold at any n.
            const __m256i j = L::add(L::splat((c - mixedFirst) * W), L::numbers());
            for (int r = 0; r < Rows; ++r) {
                const __m256i i = L::splat(i0 + r - mixedFirst * W);
                const __m256i before = _mm256_andnot_si256(L::greater(v, x[r]), L::greater(i, j));
                const __m256i after = _mm256_and_si256(L::greater(x[r], v), L::greater(j, i));
                count[r] = L::sub(count[r], _mm256_or_si256(before, after));
            }
        }
        for (int c = mixedEnd; c < vectors; ++c) {
            const __m256i v = loadVector(values + c * W);
#pragma GCC unroll 4
            for (int r = 0; r < Rows; ++r)
                count[r] = L::sub(count[r], L::greater(x[r], v));
        }
        for (int r = 0; r < rows; ++r)
            field[mixedFirst * W + L::sum(count[r])] = a[i0 + r];
    }
}

#endif

} // namespace

FieldRanks::FieldRanks(const std::int32_t* a, int n, void* lanes) : m_a(a), m_n(n), m_lanes(lanes)
{
    const LaneChoice choice = chooseLanes(a, n, 1);
    m_width = choice.width == LaneWidth::Int16 && n > FieldNarrowElements ? LaneWidth::Int32
                                                                          : choice.width;
#if SORTIERSTATISTIK_X86
    if (m_width == LaneWidth::Int16) {
        const std::uint32_t offset = avx2::Int16Lanes::offsetFor(choice.lowest);
        auto* narrow = static_cast<std::int16_t*>(lanes);
        for (int j = 0; j < n; ++j)
            narrow[j] = static_cast<std::int16_t>(
                static_cast<std::int32_t>(static_cast<std::uint32_t>(a[j]) - offset));
        std::fill(narrow + n, narrow + n + FieldLanePadding,
                  std::numeric_limits<std::int16_t>::max());
    } else if (m_width == LaneWidth::Int32) {
        auto* wide = static_cast<std::int32_t*>(lanes);
        std::copy(a, a + n, wide);
        std::fill(wide + n, wide + n + FieldLanePadding, std::numeric_limits<std::int32_t>::max());
    }
#endif
}

void FieldRanks::place(int first, int last, std::int32_t* field) const
{
#if SORTIERSTATISTIK_X86
    if (m_width == LaneWidth::Int16) {
        placeLanes<avx2::Int16Lanes>(static_cast<const std::int16_t*>(m_lanes), m_a, m_n, first,
                                     last, field);
        return;
    }
    if (m_width == LaneWidth::Int32) {
        placeLanes<avx2::Int32Lanes>(static_cast<const std::int32_t*>(m_lanes), m_a, m_n, first,
                                     last, field);
        return;
    }
#endif
    placePlain(m_a, m_n, first, last, field);
}

} // namespace core::detail

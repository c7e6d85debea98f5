#include "core/sorting/insertion_sort.h"

#include "core/sorting/detail/avx2_vectors.h"
#include "core/sorting/detail/cpu_features.h"
#include "core/sorting/detail/kernel.h"

#include <cstring>

#if SORTIERSTATISTIK_X86
#include <bit>
#include <immintrin.h>
#endif

namespace core::detail {

namespace {

// Moves the elements of a[0..j-1] greater than x one place back and returns where x goes.
inline int makeRoom(std::int32_t* a, int j, std::int32_t x)
{
    while (j > 0 && a[j - 1] > x) {
        a[j] = a[j - 1];
        --j;
    }
    return j;
}

template <bool Record>
SORTIERSTATISTIK_KERNEL void insertPlain(std::int32_t* a, int first, int last, std::uint32_t* moves)
{
    for (int k = first; k < last; ++k) {
        const std::int32_t x = a[k];
        const int j = makeRoom(a, k, x);
        a[j] = x;
        if constexpr (Record)
            moves[k - first] = static_cast<std::uint32_t>(k - j);
    }
}

#if SORTIERSTATISTIK_X86

// Straight insertion with the scan in vector lanes: every element of the sorted front that
// the definition compares is compared, eight or sixteen at a time, and a block of greater
// elements moves one place back with one load and one store per eight.
template <bool Record>
SORTIERSTATISTIK_KERNEL SORTIERSTATISTIK_AVX2 void insertAvx2(std::int32_t* a, int first, int last,
                                                              std::uint32_t* moves)
{
    for (int k = first; k < last; ++k) {
        const std::int32_t x = a[k];
        // The first comparison alone ends most insertions into a front that is nearly in
        // order already (ascending input, Shell-Sort's last pass), and where one ends so, the
        // elements after it may be in order too: eight of them at a time move nothing.
        if (!(a[k - 1] > x)) {
            if constexpr (Record)
                moves[k - first] = 0;
            while (k + 8 < last) {
                const __m256i descents = _mm256_cmpgt_epi32(load8(a + k), load8(a + k + 1));
                if (!_mm256_testz_si256(descents, descents))
                    break;
                if constexpr (Record)
                    std::memset(moves + (k + 1 - first), 0, 8 * sizeof(std::uint32_t));
                k += 8;
            }
            continue;
        }
        // a[j] is the hole: its value is in x or already moved one place back. The first
        // few places go one at a time: a nearly ordered front has many short insertions, and
        // the vector store of one would be read back in part by the next, which waits for it.
        int j = k;
        for (int s = 0; s < 8 && j > 0 && a[j - 1] > x; ++s) {
            a[j] = a[j - 1];
            --j;
        }
        if (j == 0 || !(a[j - 1] > x)) {
            a[j] = x;
            if constexpr (Record)
                moves[k - first] = static_cast<std::uint32_t>(k - j);
            continue;
        }
        const __m256i xs = _mm256_set1_epi32(x);
        for (; j >= 16; j -= 16) {
            const __m256i upper = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + j - 8));
            const __m256i lower = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + j - 16));
            const __m256i greater =
                _mm256_and_si256(_mm256_cmpgt_epi32(upper, xs), _mm256_cmpgt_epi32(lower, xs));
            if (_mm256_movemask_epi8(greater) != -1)
                break;
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(a + j - 7), upper);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(a + j - 15), lower);
        }
        bool placed = false;
        for (; j >= 8; j -= 8) {
            // The greater elements of a sorted block are its last ones: they move one place
            // back, the element before them takes x, the rest stay (min(next, x) is the next
            // element itself below x's place, and x at it).
            const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + j - 8));
            const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + j - 7));
            const __m256i greater = _mm256_cmpgt_epi32(block, xs);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(a + j - 7),
                                _mm256_blendv_epi8(_mm256_min_epi32(next, xs), block, greater));
            const unsigned mask =
                static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(greater)));
            if (mask != 0xFFu) {
                j -= std::popcount(mask);
                placed = true;
                break;
            }
        }
        if (!placed) {
            j = makeRoom(a, j, x);
            a[j] = x;
        }
        if constexpr (Record)
            moves[k - first] = static_cast<std::uint32_t>(k - j);
    }
}

#endif

} // namespace

void insertionGroup(std::int32_t* a, int first, int last, std::uint32_t* moves)
{
#if SORTIERSTATISTIK_X86
    if (hasAvx2()) {
        if (moves != nullptr)
            insertAvx2<true>(a, first, last, moves);
        else
            insertAvx2<false>(a, first, last, moves);
        return;
    }
#endif
    if (moves != nullptr)
        insertPlain<true>(a, first, last, moves);
    else
        insertPlain<false>(a, first, last, moves);
}

} // namespace core::detail

#include "core/shell_sort.h"

#include "core/detail/cpu_features.h"
#include "core/detail/kernel.h"
#include "core/insertion_sort.h"

#include <algorithm>

#if SORTIERSTATISTIK_X86
#include <immintrin.h>
#endif

namespace core::detail {

namespace {

// Inserts element i into its chain of elements gap apart.
inline void insertIntoChain(std::int32_t* a, int i, int gap, std::int32_t x)
{
    int j = i;
    while (j >= gap && a[j - gap] > x) {
        a[j] = a[j - gap];
        j -= gap;
    }
    a[j] = x;
}

SORTIERSTATISTIK_KERNEL void plainShellPass(std::int32_t* a, int n, int gap)
{
    for (int i = gap; i < n; ++i)
        insertIntoChain(a, i, gap, a[i]);
}

#if SORTIERSTATISTIK_X86

// Consecutive elements inserted at once, one per lane.
constexpr int Lanes = 8;

// One pass of Shell-Sort with min(gap, 8) consecutive elements inserted at once, one per lane:
// each has a chain of its own, and the elements before it in that chain are all inserted
// already. Each lane keeps the insertion of its chain: it moves the greater elements one gap
// back, one level of all lanes at a time, and stops at the first element that is not
// greater, or at the chain's front. With fewer elements than lanes the other lanes only
// write back what they read.
SORTIERSTATISTIK_KERNEL SORTIERSTATISTIK_AVX2 void laneShellPass(std::int32_t* a, int n, int gap)
{
    const int used = std::min(gap, Lanes);
    const __m256i inUse =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(used), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    int i = gap;
    for (; i + Lanes <= n; i += used) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
        __m256i active = inUse;
        // a[j + l] is the hole of lane l while the lane is active.
        int j = i;
        unsigned moving = 0;
        for (; j >= gap; j -= gap) {
            const __m256i before =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + j - gap));
            const __m256i greater = _mm256_and_si256(active, _mm256_cmpgt_epi32(before, x));
            const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + j));
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(a + j),
                _mm256_blendv_epi8(here, _mm256_blendv_epi8(x, before, greater), active));
            moving = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(greater)));
            if (moving == 0)
                break;
            active = greater;
        }
        // Lanes that moved down to the first gap may have one more chain element before them.
        if (moving != 0) {
            alignas(32) std::int32_t xs[Lanes];
            _mm256_store_si256(reinterpret_cast<__m256i*>(xs), x);
            for (int l = 0; l < used; ++l)
                if ((moving >> l) & 1u)
                    insertIntoChain(a, j + l, gap, xs[l]);
        }
    }
    for (; i < n; ++i)
        insertIntoChain(a, i, gap, a[i]);
}

#endif

} // namespace

void shellPass(std::int32_t* a, int n, int gap)
{
#if SORTIERSTATISTIK_X86
    if (hasAvx2()) {
        if (gap == 1) {
            insertionGroup(a, 1, n, nullptr);
            return;
        }
        // Fewer than four lanes do not pay for the vector's bookkeeping.
        if (gap >= 4) {
            laneShellPass(a, n, gap);
            return;
        }
    }
#endif
    plainShellPass(a, n, gap);
}

} // namespace core::detail

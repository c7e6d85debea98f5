#include "core/sorting/shell_sort.h"

#include "core/sorting/detail/cpu_features.h"
#include "core/sorting/detail/kernel.h"
#include "core/sorting/insertion_sort.h"

#include <cstring>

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

// Lanes of 32-bit values in one register; the compiler's vector types let one kernel serve
// both widths.
using Lanes8 = std::int32_t __attribute__((vector_size(32)));
using Lanes4 = std::int32_t __attribute__((vector_size(16)));

SORTIERSTATISTIK_AVX2 inline unsigned setLanes(Lanes8 v)
{
    return static_cast<unsigned>(_mm256_movemask_ps(reinterpret_cast<__m256>(v)));
}

SORTIERSTATISTIK_AVX2 inline unsigned setLanes(Lanes4 v)
{
    return static_cast<unsigned>(_mm_movemask_ps(reinterpret_cast<__m128>(v)));
}

template <class V> SORTIERSTATISTIK_AVX2 inline V loadLanes(const std::int32_t* p)
{
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class V> SORTIERSTATISTIK_AVX2 inline void storeLanes(std::int32_t* p, V v)
{
    std::memcpy(p, &v, sizeof v);
}

// One pass of Shell-Sort with as many consecutive elements inserted at once as V has lanes,
// one per lane (gap >= lanes): each has a chain of its own, and the elements before it in that
// chain are all inserted already. Each lane keeps the insertion of its chain: it moves the
// greater elements one gap back, one level of all lanes at a time, and stops at the first
// element that is not greater, or at the chain's front.
template <class V>
SORTIERSTATISTIK_KERNEL SORTIERSTATISTIK_AVX2 void laneShellPass(std::int32_t* a, int n, int gap)
{
    constexpr int Width = sizeof(V) / sizeof(std::int32_t);
    V laneNumbers;
    for (int l = 0; l < Width; ++l)
        laneNumbers[l] = l;
    int i = gap;
    for (; i + Width <= n; i += Width) {
        const V x = loadLanes<V>(a + i);
        V active = laneNumbers == laneNumbers;
        // a[j + l] is the hole of lane l while the lane is active.
        int j = i;
        unsigned moving = 0;
        for (; j >= gap; j -= gap) {
            const V before = loadLanes<V>(a + j - gap);
            const V greater = active & (before > x);
            const V here = loadLanes<V>(a + j);
            storeLanes(a + j, active ? (greater ? before : x) : here);
            moving = setLanes(greater);
            if (moving == 0)
                break;
            active = greater;
        }
        // The lanes still moving have come down to the first gap: those whose hole is their
        // chain's front take x there, the others have one more chain element before them.
        if (moving != 0) {
            const V atFront = active & (laneNumbers < gap - j);
            const V here = loadLanes<V>(a + j);
            storeLanes(a + j, atFront ? x : here);
            moving &= ~setLanes(atFront);
            for (int l = 0; l < Width; ++l)
                if ((moving >> l) & 1u)
                    insertIntoChain(a, j + l, gap, x[l]);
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
        // Gaps 4 to 7 take four lanes: with eight, each block would load half of what the
        // block before it stored, which waits for the store instead of being forwarded from it.
        // Fewer than four lanes do not pay for the vector's bookkeeping.
        if (gap >= 8) {
            laneShellPass<Lanes8>(a, n, gap);
            return;
        }
        if (gap >= 4) {
            laneShellPass<Lanes4>(a, n, gap);
            return;
        }
    }
#endif
    plainShellPass(a, n, gap);
}

} // namespace core::detail

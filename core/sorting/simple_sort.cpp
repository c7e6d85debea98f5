#include "core/sorting/simple_sort.h"

#include "core/sorting/detail/avx2_lanes.h"
#include "core/sorting/detail/kernel.h"

#include <algorithm>

namespace core::detail {

namespace {

// Pass i + 1 over a[0..n-1] (0-based element i) where no vector kernel runs. Element i lives
// in a register for the whole pass: an exchange leaves the greater value at j and carries the
// smaller on, which is a min/max pair without a branch to mispredict, and memory ends up
// exactly as with the written exchanges.
void scalarPass(std::int32_t* a, int n, int i)
{
    std::int32_t front = a[i];
    for (int j = i + 1; j < n; ++j) {
        const std::int32_t x = a[j];
        a[j] = x < front ? front : x;
        front = x < front ? x : front;
    }
    a[i] = front;
}

// Passes of a group done one after another where no vector kernel runs.
constexpr int ScalarGroup = 64;

int scalarPassGroup(std::int32_t* a, int n, int first)
{
    const int last = std::min(first + ScalarGroup, n - 1);
    for (int i = first; i < last; ++i)
        scalarPass(a, n, i);
    return last - first;
}

#if SORTIERSTATISTIK_X86

// Passes first+1 .. first+K of Simple-Sort (K = 2 * PerHalf * Registers, 0-based element
// first for the first of them) in one sweep over a[first..n-1], one pass per lane.
//
// Pass i keeps element i as a running minimum: every later element j leaves the greater of
// itself and the running minimum at j, and the smaller goes on. So element j runs through
// the passes one after another, and pass k+1 takes what pass k left at j one lane further
// and one time step later: lane k sees element first + s at time s + k, and the first element
// a lane sees is its own element i. The lanes form one chain through the low halves of the
// registers and then through the high halves. Values are complemented, so that the running
// minimum is carried as a maximum; lanes start, and the stream is padded, with Min, which
// passes through without effect.
template <class L, int Registers>
SORTIERSTATISTIK_KERNEL SORTIERSTATISTIK_AVX2 void simpleSweep(std::int32_t* a, int n, int first,
                                                               std::uint32_t offset)
{
    constexpr int P = L::PerHalf;
    constexpr int K = 2 * P * Registers;
    const int length = n - first;
    const int end = length + K - 1;
    const std::int32_t pad = avx2::valueOfLane(L::Max, offset);
    std::int32_t* const stream = a + first;

    avx2::CarryLanes<L, Registers> lanes;
    lanes.start();
    __m256i collected = L::splat(L::Min);
    alignas(32) std::int32_t block[P];

    for (int t0 = 0; t0 < end; t0 += P) {
        __m128i in;
        if (t0 + P <= length) {
            in = L::load(stream + t0, offset);
        } else {
            for (int m = 0; m < P; ++m)
                block[m] = t0 + m < length ? stream[t0 + m] : pad;
            in = L::load(block, offset);
        }
        __m256i in0 = _mm256_zextsi128_si256(avx2::complement(L::reverse(in)));
        for (int u = 0; u < P; ++u) {
            // The high half of the first register continues the low half of the last one.
            const __m256i chained =
                _mm256_permute2x128_si256(in0, lanes.passed[Registers - 1], 0x20);
#pragma GCC unroll 8
            for (int r = Registers - 1; r >= 0; --r)
                lanes.carry(r, lanes.next(r, chained));
            in0 = L::advance(in0);
            collected = L::shiftIn(collected, lanes.passed[Registers - 1]);
        }
        // The last lane at time t leaves element first + t - K + 1; its first K are the
        // lanes' own elements, which the carried values hold.
        const int low = t0 - K + 1;
        const __m128i result = avx2::complement(L::reverse(avx2::highHalf(collected)));
        if (low >= K && low + P <= length) {
            L::store(stream + low, result, offset);
        } else {
            L::store(block, result, offset);
            for (int m = 0; m < P; ++m)
                if (low + m >= K && low + m < length)
                    stream[low + m] = block[m];
        }
    }

    alignas(32) std::int32_t own[2 * P];
    for (int r = 0; r < Registers; ++r) {
        L::store(own, avx2::complement(avx2::lowHalf(lanes.carried[r])), offset);
        L::store(own + P, avx2::complement(avx2::highHalf(lanes.carried[r])), offset);
        for (int half = 0; half < 2; ++half)
            for (int j = 0; j < P; ++j) {
                const int k = half * P * Registers + r * P + j;
                if (k < length)
                    stream[k] = own[half * P + j];
            }
    }
}

template <class L, int Registers>
SORTIERSTATISTIK_AVX2 int vectorPassGroup(std::int32_t* a, int n, int first, std::int32_t lowest)
{
    constexpr int K = 2 * L::PerHalf * Registers;
    simpleSweep<L, Registers>(a, n, first, L::offsetFor(lowest));
    return std::min(K, n - 1 - first);
}

#endif

} // namespace

int simplePassGroup(std::int32_t* a, int n, int first, const LaneChoice& lanes)
{
#if SORTIERSTATISTIK_X86
    switch (lanes.width) {
    case LaneWidth::Int16:
        return vectorPassGroup<avx2::Int16Lanes, 4>(a, n, first, lanes.lowest);
    case LaneWidth::Int32:
        return vectorPassGroup<avx2::Int32Lanes, 4>(a, n, first, lanes.lowest);
    case LaneWidth::Scalar:
        break;
    }
#endif
    return scalarPassGroup(a, n, first);
}

} // namespace core::detail

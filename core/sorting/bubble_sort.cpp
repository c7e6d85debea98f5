#include "core/sorting/bubble_sort.h"

#include "core/sorting/detail/ascending.h"
#include "core/sorting/detail/avx2_lanes.h"
#include "core/sorting/detail/kernel.h"

#include <bit>
#include <utility>

namespace core::detail {

namespace {

// Step i (1-based) done on memory exactly as written: the front pair (i, i+1), then the back
// pair (n-i, n+1-i). Used where the two pairs meet and the carried values would collide.
void exactStep(std::int32_t* a, int n, int i)
{
    std::int32_t* front = a + (i - 1);
    if (front[0] > front[1])
        std::swap(front[0], front[1]);
    std::int32_t* back = a + (n - i - 1);
    if (back[1] < back[0])
        std::swap(back[0], back[1]);
}

// One pass without telling whether it exchanged anything. Within a pass the front pair carries
// the running maximum rightwards and the back pair the running minimum leftwards, so both stay
// in registers and only the element left behind is stored; the compare-exchange is a min/max
// pair, which avoids the mispredicted branches of the plain loop.
void scalarPass(std::int32_t* a, int n)
{
    const int h = n / 2;
    if (h == 0)
        return;
    std::int32_t carriedMax = a[0];
    std::int32_t carriedMin = a[n - 1];
    // Steps 1..h-1 never touch an element the other pair still carries; step h may.
#pragma GCC unroll 4
    for (int i = 1; i < h; ++i) {
        const std::int32_t x = a[i];
        a[i - 1] = x < carriedMax ? x : carriedMax;
        carriedMax = x < carriedMax ? carriedMax : x;
        const std::int32_t y = a[n - 1 - i];
        a[n - i] = y < carriedMin ? carriedMin : y;
        carriedMin = y < carriedMin ? y : carriedMin;
    }
    a[h - 1] = carriedMax;
    a[n - h] = carriedMin;
    exactStep(a, n, h);
}

// Passes of a group where no vector kernel runs.
constexpr int ScalarGroup = 48;

PassGroup scalarPassGroup(std::int32_t* a, int n)
{
    for (int q = 0; q < ScalarGroup; ++q) {
        if (q > 0 && isAscendingFast(a, n))
            return {q + 1, true};
        scalarPass(a, n);
    }
    return {ScalarGroup, false};
}

#if SORTIERSTATISTIK_X86

// K = PerHalf * Registers passes of Bubble-Sort in one sweep over the array, one pass per lane;
// returns bit k set for every pass k (0-based) of the group that exchanged something.
//
// A pass is two streams that meet in the middle: the front pair carries the running maximum
// of a[0..F-1] rightwards (F = n - n/2), leaving the smaller of carried and next value behind
// at every step, and the back pair carries the running minimum of a[F..n-1] leftwards. The low
// half of the registers runs the front stream, the high half the back stream with every value
// complemented, so that both carry a maximum with the same instructions. Pass k+1 takes what
// pass k leaves behind one lane further and one time step later, so lane k sees stream element
// s at time s + 2k: lane 0 reads the array, the last lane writes the group's result 2K - 1
// elements behind. At time F + 1 + 2k, lane k takes the other half's carried value instead of
// its stream, which is the step where the pairs meet: the front keeps the smaller, the back the
// greater. For odd n the front stream ends with the middle element and the back stream starts
// one step late, so that the back pair meets what the front pair left in the middle.
//
// Stream element 0, the lanes' start and the padding of the streams are Min, which a carried
// maximum passes on unchanged; a lane that has met the other half passes on only what no
// later lane takes.
template <class L, int Registers>
SORTIERSTATISTIK_KERNEL SORTIERSTATISTIK_AVX2 std::uint64_t bubbleSweep(std::int32_t* a, int n,
                                                                        std::uint32_t offset)
{
    constexpr int P = L::PerHalf;
    constexpr int K = P * Registers;
    const int h = n / 2;
    const int front = n - h;
    const int lag = front - h;
    const int end = front + 2 * K;
    const std::int32_t frontPad = avx2::valueOfLane(L::Min, offset);
    const std::int32_t backPad = avx2::valueOfLane(L::Max, offset);

    avx2::CarryLanes<L, Registers> lanes;
    lanes.start();
    __m256i exchanged[Registers];
    for (int r = 0; r < Registers; ++r)
        exchanged[r] = _mm256_setzero_si256();
    __m256i collected = L::splat(L::Min);
    alignas(32) std::int32_t frontBlock[P];
    alignas(32) std::int32_t backBlock[P];

    for (int t0 = 0; t0 < end; t0 += P) {
        // Stream element s is a[s - 1] in front and a[n - s + lag] at the back; lane
        // PerHalf - 1 - m of the input holds element t0 + m, since lane PerHalf - 1 goes first.
        const int backLow = n - (t0 + P - 1) + lag;
        __m128i frontIn;
        __m128i backIn;
        if (t0 >= lag + 1 && t0 + P - 1 <= front) {
            frontIn = L::load(a + t0 - 1, offset);
            backIn = L::load(a + backLow, offset);
        } else {
            for (int m = 0; m < P; ++m) {
                const int s = t0 + m;
                frontBlock[m] = s >= 1 && s <= front ? a[s - 1] : frontPad;
                const int sb = t0 + P - 1 - m;
                backBlock[m] = sb >= lag + 1 && sb <= front ? a[backLow + m] : backPad;
            }
            frontIn = L::load(frontBlock, offset);
            backIn = L::load(backBlock, offset);
        }
        __m256i in0 = avx2::halves(L::reverse(frontIn), avx2::complement(backIn));

        if (t0 + P - 1 < front + 1) {
            for (int u = 0; u < P; ++u) {
#pragma GCC unroll 8
                for (int r = Registers - 1; r >= 0; --r) {
                    const __m256i in = lanes.next(r, in0);
                    exchanged[r] = _mm256_or_si256(exchanged[r], L::greater(lanes.carried[r], in));
                    lanes.carry(r, in);
                }
                in0 = L::advance(in0);
                collected = L::shiftIn(collected, lanes.passed[Registers - 1]);
            }
        } else {
            // The middle: lane k meets the other half at time front + 1 + 2k and is done.
            // Times count from front, so that 16-bit lanes hold them at any n.
            const __m256i numbers = L::laneNumbers();
            for (int u = 0; u < P; ++u) {
                const int t = t0 + u - front;
#pragma GCC unroll 8
                for (int r = Registers - 1; r >= 0; --r) {
                    const __m256i meeting =
                        L::add(L::add(numbers, numbers), L::splat(1 + 2 * P * r));
                    __m256i in = lanes.next(r, in0);
                    const __m256i other =
                        avx2::complement(_mm256_permute4x64_epi64(lanes.carried[r], 0x4E));
                    in = _mm256_blendv_epi8(in, other, L::equal(meeting, L::splat(t)));
                    const __m256i live = L::greater(meeting, L::splat(t - 1));
                    exchanged[r] = _mm256_or_si256(
                        exchanged[r], _mm256_and_si256(live, L::greater(lanes.carried[r], in)));
                    lanes.carry(r, in);
                }
                in0 = L::advance(in0);
                collected = L::shiftIn(collected, lanes.passed[Registers - 1]);
            }
        }

        // The last lane at time t leaves stream element t - 2K + 1 behind, so the outputs
        // land 2K - 1 stream elements behind the inputs of the same block.
        const int s0 = t0 - 2 * K + 1;
        const int frontLow = s0 - 1;
        const int backOutLow = backLow + 2 * K - 1;
        const __m128i frontOut = L::reverse(avx2::lowHalf(collected));
        const __m128i backOut = avx2::complement(avx2::highHalf(collected));
        if (s0 >= lag + 1 && s0 + P - 1 <= front) {
            L::store(a + frontLow, frontOut, offset);
            L::store(a + backOutLow, backOut, offset);
        } else {
            L::store(frontBlock, frontOut, offset);
            L::store(backBlock, backOut, offset);
            for (int m = 0; m < P; ++m) {
                const int sf = s0 + m;
                if (sf >= 1 && sf <= front)
                    a[sf - 1] = frontBlock[m];
                const int sb = s0 + P - 1 - m;
                if (sb >= lag + 1 && sb <= front)
                    a[backOutLow + m] = backBlock[m];
            }
        }
    }

    std::uint64_t passes = 0;
    for (int r = 0; r < Registers; ++r) {
        const unsigned bits =
            L::laneBits(avx2::lowHalf(exchanged[r])) | L::laneBits(avx2::highHalf(exchanged[r]));
        for (int j = 0; j < P; ++j)
            if ((bits >> (j * L::BitsPerLane)) & 1u)
                passes |= std::uint64_t{1} << (P * r + j);
    }
    return passes;
}

template <class L, int Registers>
SORTIERSTATISTIK_AVX2 PassGroup vectorPassGroup(std::int32_t* a, int n, std::int32_t lowest)
{
    constexpr int K = L::PerHalf * Registers;
    const std::uint64_t exchanged = bubbleSweep<L, Registers>(a, n, L::offsetFor(lowest));
    // Once a pass exchanges nothing the array is ascending and every later pass exchanges
    // nothing either, so the passes that exchanged are the first ones of the group.
    const int exchanging = std::countr_one(exchanged);
    if (exchanging < K)
        return {exchanging + 1, true};
    return {K, false};
}

#endif

} // namespace

bool isAscendingFast(const std::int32_t* a, int n)
{
#if SORTIERSTATISTIK_X86
    if (hasAvx2())
        return isAscendingAvx2(a, n);
#endif
    return isAscending(a, n);
}

PassGroup bubblePassGroup(std::int32_t* a, int n, const LaneChoice& lanes)
{
    if (isAscendingFast(a, n))
        return {1, true};
#if SORTIERSTATISTIK_X86
    switch (lanes.width) {
    case LaneWidth::Int16:
        return vectorPassGroup<avx2::Int16Lanes, 6>(a, n, lanes.lowest);
    case LaneWidth::Int32:
        return vectorPassGroup<avx2::Int32Lanes, 6>(a, n, lanes.lowest);
    case LaneWidth::Scalar:
        break;
    }
#endif
    return scalarPassGroup(a, n);
}

} // namespace core::detail

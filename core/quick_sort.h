#pragma once

#include "core/detail/block_partition.h"
#include "core/detail/cpu_features.h"
#include "core/detail/run_dispatch.h"
#include "core/sort_counting.h"
#include "core/sort_workspace.h"

#include <cstdint>
#include <utility>

namespace core {

namespace detail {

// The run as the definition reads, one scan step at a time; counting runs take it, so that
// every comparison and exchange is where the definition has it.
template <class Progress>
std::uint16_t quickSortPlain(std::int32_t* a, int n, SortWorkspace& workspace, Progress& progress)
{
    if (n < 2) {
        progress.pass(1);
        return 1;
    }
    SortRange* const stack = workspace.quickStack();
    int pending = 0;
    int lo = 0;
    int hi = n - 1;
    std::uint16_t p = 0;
    for (;;) {
        progress.pass(++p);
        const int mid = lo + (hi - lo) / 2;
        detail::noteCompare(progress);
        if (a[mid] < a[lo]) {
            std::swap(a[lo], a[mid]);
            detail::noteExchange(progress);
        }
        detail::noteCompare(progress);
        if (a[hi] < a[mid]) {
            std::swap(a[mid], a[hi]);
            detail::noteExchange(progress);
        }
        detail::noteCompare(progress);
        if (a[mid] < a[lo]) {
            std::swap(a[lo], a[mid]);
            detail::noteExchange(progress);
        }
        int nextLo = 0;
        int nextHi = -1;
        if (hi - lo >= 3) {
            const std::int32_t pivot = a[mid];
            // a[lo] <= pivot <= a[hi] stop both scans before they leave the range, and after
            // each exchange the exchanged pair does so again, so the scans need no bounds
            // test. Stopping on equal elements keeps all-equal ranges splitting in the middle.
            int i = lo;
            int j = hi;
            for (;;) {
                do {
                    ++i;
                    progress.step(static_cast<std::uint16_t>(i + 1));
                    detail::noteCompare(progress);
                } while (a[i] < pivot);
                do {
                    --j;
                    progress.step(static_cast<std::uint16_t>(j + 1));
                    detail::noteCompare(progress);
                } while (pivot < a[j]);
                if (i >= j)
                    break;
                std::swap(a[i], a[j]);
                detail::noteExchange(progress);
            }
            // The parts are lo..j and j+1..hi, both non-empty since lo < j + 1 <= hi.
            int smallLo = lo;
            int smallHi = j;
            int largeLo = j + 1;
            int largeHi = hi;
            if (smallHi - smallLo > largeHi - largeLo) {
                std::swap(smallLo, largeLo);
                std::swap(smallHi, largeHi);
            }
            if (largeHi > largeLo) {
                if (smallHi > smallLo) {
                    stack[pending++] = {largeLo, largeHi};
                    nextLo = smallLo;
                    nextHi = smallHi;
                } else {
                    nextLo = largeLo;
                    nextHi = largeHi;
                }
            }
        }
        if (nextHi > nextLo) {
            lo = nextLo;
            hi = nextHi;
        } else if (pending > 0) {
            --pending;
            lo = stack[pending].first;
            hi = stack[pending].last;
        } else {
            return p;
        }
    }
}

// The run with the block-wise partition and without branches in the median of three and in
// choosing the next range. Stops is GenericStops or Avx2Stops; the run below compiles it once
// for each instruction set.
static_assert(PartitionListCapacity <= QuickStopCapacity);

template <class Stops, class Progress>
[[gnu::always_inline]] inline std::uint16_t
quickSortBlocks(std::int32_t* a, int n, SortWorkspace& workspace, Progress& progress)
{
    SortRange* const stack = workspace.quickStack();
    std::int32_t* const left = workspace.quickLeftStops();
    std::int32_t* const right = workspace.quickRightStops();
    int pending = 0;
    int lo = 0;
    int hi = n - 1;
    std::uint16_t p = 0;
    for (;;) {
        progress.pass(++p);
        const int mid = lo + (hi - lo) / 2;
        // The three compare-exchanges as minima and maxima. For two elements mid is lo, and
        // the writes' order lets a[lo] take the middle exchange's result.
        const std::int32_t first = a[lo];
        const std::int32_t middle = a[mid];
        const std::int32_t last = a[hi];
        const std::int32_t low1 = first < middle ? first : middle;
        const std::int32_t high1 = first < middle ? middle : first;
        const std::int32_t low2 = high1 < last ? high1 : last;
        const std::int32_t high2 = high1 < last ? last : high1;
        a[mid] = low1 < low2 ? low2 : low1;
        a[lo] = low1 < low2 ? low1 : low2;
        a[hi] = high2;
        if (hi - lo >= 3) {
            const ScanEnds ends = hi - lo < SmallPartition
                                      ? hoarePartitionSmall<Stops>(a, lo, hi, a[mid])
                                      : hoarePartition<Stops>(a, lo, hi, a[mid], left, right);
            noteSteps(progress, static_cast<std::uint16_t>(lo + 2),
                      static_cast<std::uint16_t>(ends.i + 1));
            noteSteps(progress, static_cast<std::uint16_t>(ends.j + 2),
                      static_cast<std::uint16_t>(hi));
            progress.step(static_cast<std::uint16_t>(ends.j + 1));
            // Both parts go on the stack, the larger first, each only if it has two elements
            // or more; the smaller is then taken up first, as in the plain run.
            const int lowerSize = ends.j - lo + 1;
            const int upperSize = hi - ends.j;
            const bool lowerLarger = lowerSize > upperSize;
            const SortRange lower{lo, ends.j};
            const SortRange upper{ends.j + 1, hi};
            stack[pending] = lowerLarger ? lower : upper;
            pending += (lowerLarger ? lowerSize : upperSize) >= 2 ? 1 : 0;
            stack[pending] = lowerLarger ? upper : lower;
            pending += (lowerLarger ? upperSize : lowerSize) >= 2 ? 1 : 0;
        }
        if (pending == 0)
            return p;
        --pending;
        lo = stack[pending].first;
        hi = stack[pending].last;
    }
}

} // namespace detail

// Sorts a[0..n-1] (a[0] is element 1, 0 <= n <= MaxElements) ascending by quicksort and
// returns the last pass. Pass = one range of at least two elements taken up: the median of
// its first, middle and last element is put in the middle and becomes the pivot; a range of
// two or three elements is then sorted, a longer one is split by Hoare's partition, and every
// element either scan looks at is a step, numbered by its position (1..n). The smaller part
// is taken up next and the larger one waits on the workspace's stack. With fewer than two
// elements there is just pass 1 without steps. Counted: the three comparisons of the median
// of three, every element a scan compares with the pivot, and every exchange, those of equal
// elements included.
template <class Progress>
std::uint16_t quickSortRun(std::int32_t* a, int n, SortWorkspace& workspace, Progress&& progress)
{
    if (n < 2) {
        progress.pass(1);
        return 1;
    }
    return detail::runBody<Progress>(
        [&] { return detail::quickSortPlain(a, n, workspace, progress); },
        [&] { return detail::quickSortBlocks<detail::GenericStops>(a, n, workspace, progress); },
        [&] [[gnu::always_inline]] {
            return detail::quickSortBlocks<detail::Avx2Stops>(a, n, workspace, progress);
        });
}

} // namespace core

#pragma once

#include "core/sorting/detail/ascending.h"
#include "core/sorting/detail/block_partition.h"
#include "core/sorting/detail/cpu_features.h"
#include "core/sorting/detail/run_dispatch.h"
#include "core/sorting/sort_observer.h"
#include "core/sorting/sort_workspace.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace core {

namespace detail {

// Takes up the range after lo..hi: where lo..hi was split into lo..j and j+1..hi (both
// non-empty), the smaller part if both have two elements or more, the larger waiting on the
// stack, or else the part that has; otherwise the range on top of the stack. Returns false
// when no range is left.
inline bool takeNextRange(int& lo, int& hi, bool split, int j, SortRange* stack, int& pending)
{
    if (split) {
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
                lo = smallLo;
                hi = smallHi;
            } else {
                lo = largeLo;
                hi = largeHi;
            }
            return true;
        }
    }
    if (pending == 0)
        return false;
    --pending;
    lo = stack[pending].first;
    hi = stack[pending].last;
    return true;
}

// The run as the definition reads, one scan step at a time: the textbook body that observers of
// the definition see, with every comparison and exchange where the definition has it.
template <class Progress>
std::uint32_t quickSortDefinition(std::int32_t* a, int n, SortWorkspace& workspace,
                                  Progress& progress)
{
    SortRange* const stack = workspace.quickStack();
    int pending = 0;
    int lo = 0;
    int hi = n - 1;
    std::uint32_t p = 0;
    for (;;) {
        progress.pass(++p);
        noteRange(progress, lo, hi + 1);
        const int mid = lo + (hi - lo) / 2;
        noteCompare(progress, mid, lo);
        if (a[mid] < a[lo]) {
            std::swap(a[lo], a[mid]);
            noteExchange(progress, lo, mid);
        }
        noteCompare(progress, hi, mid);
        if (a[hi] < a[mid]) {
            std::swap(a[mid], a[hi]);
            noteExchange(progress, mid, hi);
        }
        noteCompare(progress, mid, lo);
        if (a[mid] < a[lo]) {
            std::swap(a[lo], a[mid]);
            noteExchange(progress, lo, mid);
        }
        int j = hi;
        const bool split = hi - lo >= 3;
        if (split) {
            const std::int32_t pivot = a[mid];
            notePivot(progress, mid);
            // a[lo] <= pivot <= a[hi] stop both scans before they leave the range, and after
            // each exchange the exchanged pair does so again, so the scans need no bounds
            // test. Stopping on equal elements keeps all-equal ranges splitting in the middle.
            int i = lo;
            for (;;) {
                do {
                    ++i;
                    progress.step(static_cast<std::uint32_t>(i + 1));
                    noteCompare(progress, i, Held);
                } while (a[i] < pivot);
                do {
                    --j;
                    progress.step(static_cast<std::uint32_t>(j + 1));
                    noteCompare(progress, Held, j);
                } while (pivot < a[j]);
                if (i >= j)
                    break;
                std::swap(a[i], a[j]);
                noteExchange(progress, i, j);
            }
            noteSplit(progress, j + 1);
        }
        if (!takeNextRange(lo, hi, split, j, stack, pending))
            return p;
    }
}

// Where the run of elements equal to a[mid] in the ascending a[lo..mid] starts. Most
// elements have no equal neighbour, and most runs are short: they are walked, and only a long
// one is searched, since a search guesses wrong at almost every step.
inline int equalRunStart(const std::int32_t* a, int lo, int mid)
{
    const std::int32_t pivot = a[mid];
    if (a[mid - 1] != pivot)
        return mid;
    if (a[lo] == pivot)
        return lo;
    // a[lo] stops the walk.
    int first = mid - 1;
    for (int k = 0; k < 8 && a[first - 1] == pivot; ++k)
        --first;
    if (a[first - 1] == pivot)
        first = static_cast<int>(std::lower_bound(a + lo, a + first, pivot) - a);
    return first;
}

// Where the run of elements equal to a[mid] in the ascending a[mid..hi] ends.
inline int equalRunEnd(const std::int32_t* a, int mid, int hi)
{
    const std::int32_t pivot = a[mid];
    if (a[mid + 1] != pivot)
        return mid;
    if (a[hi] == pivot)
        return hi;
    int last = mid + 1;
    for (int k = 0; k < 8 && a[last + 1] == pivot; ++k)
        ++last;
    if (a[last + 1] == pivot)
        last = static_cast<int>(std::upper_bound(a + last + 1, a + hi, pivot) - a) - 1;
    return last;
}

// Where Hoare's scans end on a range a[lo..hi] (hi - lo >= 3) that is in ascending order,
// around its middle element: at the first and the last element equal to the pivot (or one in
// from the ends, where the scans start), from where they exchange equal elements inward until
// they meet. The array stays as it was, so both parts are in ascending order too.
inline ScanEnds ascendingScanEnds(const std::int32_t* a, int lo, int hi)
{
    const int mid = lo + (hi - lo) / 2;
    const int i = std::max(equalRunStart(a, lo, mid), lo + 1);
    const int j = std::min(equalRunEnd(a, mid, hi), hi - 1);
    const int exchanges = (j - i + 1) / 2;
    return {i + exchanges, j - exchanges};
}

// Passes p + 1, p + 2, ... of the run over a[lo..hi], which is in ascending order, and over
// every range it splits into, announced as the plain run announces them; returns the last.
// The medians of three and the partitions exchange only equal elements there, so the array
// stays as it is and every part is ascending too: no element needs to be looked at beyond
// the pivot's neighbours. stack needs room for log2(hi - lo + 1) ranges.
template <class Progress>
std::uint32_t quickSortAscending(const std::int32_t* a, int lo, int hi, std::uint32_t p,
                                 SortRange* stack, Progress& progress)
{
    int pending = 0;
    for (;;) {
        progress.pass(++p);
        const bool split = hi - lo >= 3;
        ScanEnds ends{hi, hi};
        if (split) {
            ends = ascendingScanEnds(a, lo, hi);
            noteSteps(progress, static_cast<std::uint32_t>(lo + 2),
                      static_cast<std::uint32_t>(ends.i + 1));
            noteSteps(progress, static_cast<std::uint32_t>(ends.j + 2),
                      static_cast<std::uint32_t>(hi));
            progress.step(static_cast<std::uint32_t>(ends.j + 1));
        }
        if (!takeNextRange(lo, hi, split, ends.j, stack, pending))
            return p;
    }
}

// The run with the block-wise partition and without branches in the median of three and in
// choosing the next range; a range in ascending order (presorted input, equal elements, and
// the parts a partition leaves in order) is taken with all its parts by quickSortAscending. Stops
// is GenericStops or Avx2Stops and Order GenericOrder or Avx2Order; the run below compiles it once
// for each instruction set.
static_assert(PartitionListCapacity <= QuickStopCapacity);

template <class Stops, class Order, class Progress>
[[gnu::always_inline]] inline std::uint32_t
quickSortBlocks(std::int32_t* a, int n, SortWorkspace& workspace, Progress& progress)
{
    SortRange* const stack = workspace.quickStack();
    std::int32_t* const left = workspace.quickLeftStops();
    std::int32_t* const right = workspace.quickRightStops();
    int pending = 0;
    int lo = 0;
    int hi = n - 1;
    std::uint32_t p = 0;
    for (;;) {
        if (hi - lo >= 8 && Order::ascending(a + lo, hi - lo + 1)) {
            p = quickSortAscending(a, lo, hi, p, stack + pending, progress);
        } else {
            progress.pass(++p);
            const int mid = lo + (hi - lo) / 2;
            // The three compare-exchanges as minima and maxima. For two elements mid is lo,
            // and the writes' order lets a[lo] take the middle exchange's result.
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
                noteSteps(progress, static_cast<std::uint32_t>(lo + 2),
                          static_cast<std::uint32_t>(ends.i + 1));
                noteSteps(progress, static_cast<std::uint32_t>(ends.j + 2),
                          static_cast<std::uint32_t>(hi));
                progress.step(static_cast<std::uint32_t>(ends.j + 1));
                // Both parts go on the stack, the larger first, each only if it has two
                // elements or more; the smaller is then taken up first, as in the plain run.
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
        }
        if (pending == 0)
            return p;
        --pending;
        lo = stack[pending].first;
        hi = stack[pending].last;
    }
}

} // namespace detail

// Sorts a[0..n-1] (a[0] is element 1, 0 <= n <= MaxRunElements) ascending by quicksort and
// returns the last pass. Pass = one range of at least two elements taken up: the median of
// its first, middle and last element is put in the middle and becomes the pivot; a range of
// two or three elements is then sorted, a longer one is split by Hoare's partition, and every
// element either scan looks at is a step, numbered by its position (1..n). The smaller part
// is taken up next and the larger one waits on the workspace's stack. With fewer than two
// elements there is just pass 1 without steps. Needs the stack of QuickStackCapacity ranges
// and, for the optimised run, two lists of QuickStopCapacity stops: under 3 KB at any n.
// Counted: the three comparisons of the median of three, every element a scan compares with
// the pivot, and every exchange, those of equal elements included.
template <class Progress>
std::uint32_t quickSortRun(std::int32_t* a, int n, SortWorkspace& workspace, Progress&& progress)
{
    if (n < 2) {
        progress.pass(1);
        return 1;
    }
    return detail::runBody<Progress>(
        [&] { return detail::quickSortDefinition(a, n, workspace, progress); },
        [&] {
            return detail::quickSortBlocks<detail::GenericStops, detail::GenericOrder>(
                a, n, workspace, progress);
        },
        [&] [[gnu::always_inline]] {
            return detail::quickSortBlocks<detail::Avx2Stops, detail::Avx2Order>(a, n, workspace,
                                                                                 progress);
        });
}

} // namespace core

#pragma once

#include "core/sort_counting.h"
#include "core/sort_workspace.h"

#include <cstdint>
#include <utility>

namespace core {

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

} // namespace core

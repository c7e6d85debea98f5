#pragma once

#include "core/sorting/sort_observer.h"

#include <algorithm>
#include <cstdint>

namespace core {

namespace detail {

// Inserts elements first..last-1 of a (a[0..first-1] ascending, 1 <= first) one after another
// into the sorted front by straight insertion, as passes first..last-1 of Minimax-Sort do,
// and stores in moves[k - first] how many greater elements element k moved one place back
// (moves may be null).
void insertionGroup(std::int32_t* a, int first, int last, std::uint32_t* moves);

// How many passes run as one group between announcements.
inline constexpr int InsertionGroup = 64;

} // namespace detail

// Sorts a[0..n-1] (a[0] is element 1, 0 <= n <= MaxRunElements) ascending by straight insertion
// and returns the last pass: pass k (k = 1..n-1) takes element k+1 aside and inserts it into
// the sorted front, moving each greater element one place back, which is step 1, 2, ... of
// that pass. With fewer than two elements there is just pass 1 without steps. Needs no memory
// beyond the array. Counted: every comparison of element k+1 with a sorted element, and every
// move of a greater element one place back; taking the element aside and writing it into the
// hole complete those moves and are not counted, so the moves are the exchanges of neighbours
// a swapping insertion would make. For a progress that does not observe the definition,
// passes done together in a group are announced in order once the group is done, each with
// its steps.
template <class Progress>
std::uint32_t insertionSortRun(std::int32_t* a, int n, Progress&& progress)
{
    if (n < 2) {
        progress.pass(1);
        return 1;
    }
    if constexpr (detail::observesDefinition<Progress>) {
        for (int k = 1; k < n; ++k) {
            progress.pass(static_cast<std::uint32_t>(k));
            detail::noteSortedFront(progress, k);
            const std::int32_t x = a[k];
            detail::noteMove(progress, k, Held);
            int j = k;
            std::uint32_t moves = 0;
            // Strictly greater only, so equal elements keep their order and an equal run
            // costs no moves.
            while (j > 0) {
                detail::noteCompare(progress, j - 1, Held);
                if (!(a[j - 1] > x))
                    break;
                a[j] = a[j - 1];
                detail::noteMove(progress, j - 1, j);
                progress.step(++moves);
                --j;
            }
            a[j] = x;
            detail::noteMove(progress, Held, j);
        }
    } else {
        std::uint32_t moves[detail::InsertionGroup];
        for (int k = 1; k < n; k += detail::InsertionGroup) {
            const int last = std::min(n, k + detail::InsertionGroup);
            detail::insertionGroup(a, k, last, moves);
            for (int q = k; q < last; ++q) {
                progress.pass(static_cast<std::uint32_t>(q));
                detail::noteSteps(progress, 1, moves[q - k]);
            }
        }
    }
    return static_cast<std::uint32_t>(n - 1);
}

} // namespace core

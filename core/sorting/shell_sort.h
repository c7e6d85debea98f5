#pragma once

#include "core/sorting/algorithm.h"
#include "core/sorting/sort_observer.h"

#include <cstdint>
#include <iterator>

namespace core {

namespace detail {

// Ciura's gaps, continued by factor 2.25 rounded down, up to the first one not below
// MaxRunElements; Shell-Sort uses every gap below n, largest first.
// clang-format off
inline constexpr std::int32_t ShellGaps[] = {
    1, 4, 10, 23, 57, 132, 301, 701, 1577, 3548, 7983, 17961,
    40412, 90927, 204585, 460316, 1035711, 2330349, 5243285, 11797391};
// clang-format on
static_assert(ShellGaps[std::size(ShellGaps) - 1] >= MaxRunElements);

// One pass of Shell-Sort over a[0..n-1]: insertion among the elements that lie gap apart,
// inserting element i (0-based) for i = gap..n-1 into its chain.
void shellPass(std::int32_t* a, int n, int gap);

} // namespace detail

// Sorts a[0..n-1] (a[0] is element 1, 0 <= n <= MaxRunElements) ascending by Shell's method and
// returns the last pass: one pass per gap below n, largest first, which insertion-sorts the
// elements that lie gap apart; step i (i = gap+1..n) takes element i aside and inserts it into
// its chain. With fewer than two elements there is just pass 1 without steps. Needs no memory
// beyond the array. Counted as in Minimax-Sort: every comparison of the inserted element with
// a chain element, and every move of a greater element one gap back. For a progress that does
// not observe the definition, the steps of a pass are announced once its insertions are done.
template <class Progress> std::uint32_t shellSortRun(std::int32_t* a, int n, Progress&& progress)
{
    int g = 0;
    while (g < static_cast<int>(std::size(detail::ShellGaps)) && detail::ShellGaps[g] < n)
        ++g;
    if (g == 0) {
        progress.pass(1);
        return 1;
    }
    std::uint32_t p = 0;
    while (g > 0) {
        const int gap = detail::ShellGaps[--g];
        progress.pass(++p);
        if constexpr (detail::observesDefinition<Progress>) {
            detail::noteGap(progress, gap);
            for (int i = gap; i < n; ++i) {
                progress.step(static_cast<std::uint32_t>(i + 1));
                const std::int32_t x = a[i];
                detail::noteMove(progress, i, Held);
                int j = i;
                while (j >= gap) {
                    detail::noteCompare(progress, j - gap, Held);
                    if (!(a[j - gap] > x))
                        break;
                    a[j] = a[j - gap];
                    detail::noteMove(progress, j - gap, j);
                    j -= gap;
                }
                a[j] = x;
                detail::noteMove(progress, Held, j);
            }
        } else {
            detail::shellPass(a, n, gap);
            detail::noteSteps(progress, static_cast<std::uint32_t>(gap + 1),
                              static_cast<std::uint32_t>(n));
        }
    }
    return p;
}

} // namespace core

#pragma once

#include "core/sorting/detail/lane_choice.h"
#include "core/sorting/sort_observer.h"

#include <cstdint>
#include <utility>

namespace core {

// One pass p of Bubble-Sort over a[0..n-1] (a[0] is element 1), as the definition reads:
// progress.pass(p), then for i = 1..n/2 progress.step(i), the front pair (i, i+1) and the back
// pair (n-i, n+1-i), each exchanged when its first element is the greater. Returns whether it
// exchanged anything, which is exactly when the array was not ascending before. Counted: two
// comparisons per step, and one exchange per pair exchanged.
template <class Progress>
bool bubblePass(std::int32_t* a, int n, std::uint32_t p, Progress&& progress)
{
    progress.pass(p);
    bool exchanged = false;
    for (int i = 1; i <= n / 2; ++i) {
        progress.step(static_cast<std::uint32_t>(i));
        detail::noteCompare(progress, i - 1, i);
        if (a[i - 1] > a[i]) {
            std::swap(a[i - 1], a[i]);
            detail::noteExchange(progress, i - 1, i);
            exchanged = true;
        }
        detail::noteCompare(progress, n - i - 1, n - i);
        if (a[n - i - 1] > a[n - i]) {
            std::swap(a[n - i - 1], a[n - i]);
            detail::noteExchange(progress, n - i - 1, n - i);
            exchanged = true;
        }
    }
    return exchanged;
}

namespace detail {

// What a group of passes did: the passes it made, and whether the last of them was the first
// pass without an exchange, which ends the run.
struct PassGroup
{
    int passes;
    bool last;
};

// Runs the next passes of Bubble-Sort over a[0..n-1] as one group (at most 64 passes, fewer
// when one finds the array ascending; then that pass is the group's last) and leaves the array
// as those passes leave it. The lanes are chosen once per run by chooseLanes.
PassGroup bubblePassGroup(std::int32_t* a, int n, const LaneChoice& lanes);

// isAscending with AVX2 where the processor has it: the check that ends the run on an array
// in order, and starts every group of passes.
bool isAscendingFast(const std::int32_t* a, int n);

// Below this many elements the passes run one by one: a vector group sweeps twice its
// passes' number of steps more than the passes themselves, which pays from about 48 elements.
inline constexpr int BubbleVectorElements = 48;

} // namespace detail

// Sorts a[0..n-1] (0 <= n <= MaxRunElements) ascending by passes 1, 2, ... of bubblePass
// until a pass makes no exchange, notifying progress as bubblePass does; returns the number of
// that last pass. Needs no memory beyond the array. An observer of the definition (see
// core/sorting/sort_observer.h) sees bubblePass itself; for any other progress, passes done
// together in a group are announced in order once the group is done, each with its steps.
template <class Progress> std::uint32_t bubbleSortRun(std::int32_t* a, int n, Progress&& progress)
{
    std::uint32_t p = 0;
    if constexpr (detail::observesDefinition<Progress>) {
        while (bubblePass(a, n, ++p, progress)) {
        }
        return p;
    } else {
        // An ascending array ends the run with its first pass and needs no lanes, which cost a
        // look at every element to find.
        detail::PassGroup group{1, detail::isAscendingFast(a, n)};
        const detail::LaneChoice lanes =
            group.last ? detail::LaneChoice{}
                       : detail::chooseLanes(a, n, detail::BubbleVectorElements);
        for (;;) {
            if (!group.last)
                group = detail::bubblePassGroup(a, n, lanes);
            for (int q = 0; q < group.passes; ++q) {
                progress.pass(++p);
                detail::noteSteps(progress, 1, static_cast<std::uint32_t>(n / 2));
            }
            if (group.last)
                return p;
        }
    }
}

} // namespace core

#pragma once

#include "core/sorting/detail/lane_choice.h"
#include "core/sorting/sort_observer.h"

#include <cstdint>
#include <utility>

namespace core {

namespace detail {

// Runs passes first+1, first+2, ... of Simple-Sort over a[0..n-1] as one group (at most 64,
// never beyond pass n-1) and returns how many it ran. The lanes are chosen once per run by
// chooseLanes.
int simplePassGroup(std::int32_t* a, int n, int first, const LaneChoice& lanes);

// Below this many elements the passes run one by one, which is as fast up to about 30.
inline constexpr int SimpleVectorElements = 32;

} // namespace detail

// Sorts a[0..n-1] (a[0] is element 1, 0 <= n <= MaxRunElements) ascending by exchanging and
// returns the last pass: pass i (i = 1..n-1) compares element i with every element j =
// i+1..n, step j, and exchanges the two when element j is smaller, after which element i is
// final. With fewer than two elements there is just pass 1 without steps. Needs no memory
// beyond the array. Counted: every comparison of element i with element j, and every
// exchange. For a progress that does not observe the definition, passes done together in a
// group are announced in order once the group is done, each with its steps.
template <class Progress> std::uint32_t simpleSortRun(std::int32_t* a, int n, Progress&& progress)
{
    if (n < 2) {
        progress.pass(1);
        return 1;
    }
    if constexpr (detail::observesDefinition<Progress>) {
        for (int i = 0; i + 1 < n; ++i) {
            progress.pass(static_cast<std::uint32_t>(i + 1));
            for (int j = i + 1; j < n; ++j) {
                progress.step(static_cast<std::uint32_t>(j + 1));
                detail::noteCompare(progress, j, i);
                if (a[j] < a[i]) {
                    std::swap(a[i], a[j]);
                    detail::noteExchange(progress, i, j);
                }
            }
            detail::noteFinalFront(progress, i + 1);
        }
    } else {
        const detail::LaneChoice lanes = detail::chooseLanes(a, n, detail::SimpleVectorElements);
        for (int i = 0; i + 1 < n;) {
            const int passes = detail::simplePassGroup(a, n, i, lanes);
            for (int q = i; q < i + passes; ++q) {
                progress.pass(static_cast<std::uint32_t>(q + 1));
                detail::noteSteps(progress, static_cast<std::uint32_t>(q + 2),
                                  static_cast<std::uint32_t>(n));
            }
            i += passes;
        }
    }
    return static_cast<std::uint32_t>(n - 1);
}

} // namespace core

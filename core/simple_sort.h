#pragma once

#include "core/detail/lane_choice.h"
#include "core/sort_counting.h"

#include <cstdint>

namespace core {

namespace detail {

// Pass i + 1 over a[0..n-1] (0-based element i): compares element i with every element j =
// i+1..n-1, step j + 1, and exchanges the two when element j is smaller. Element i lives in
// a register for the whole pass: an exchange leaves the greater value at j and carries the
// smaller on, which is a min/max pair without a branch to mispredict, and memory ends up
// exactly as with the written exchanges.
template <class Progress> void simplePass(std::int32_t* a, int n, int i, Progress& progress)
{
    std::int32_t front = a[i];
    for (int j = i + 1; j < n; ++j) {
        progress.step(static_cast<std::uint32_t>(j + 1));
        const std::int32_t x = a[j];
        noteCompare(progress);
        if constexpr (countsExchanges<Progress>)
            if (x < front)
                progress.exchanged();
        a[j] = x < front ? front : x;
        front = x < front ? x : front;
    }
    a[i] = front;
}

// Runs passes first+1, first+2, ... of Simple-Sort over a[0..n-1] as one group (at most 64,
// never beyond pass n-1) and returns how many it ran. The lanes are chosen once per run by
// chooseLanes.
int simplePassGroup(std::int32_t* a, int n, int first, const LaneChoice& lanes);

// Below this many elements the passes run one by one, which is as fast up to about 30.
inline constexpr int SimpleVectorElements = 32;

} // namespace detail

// Sorts a[0..n-1] (a[0] is element 1, 0 <= n <= MaxRunElements) ascending by exchanging and
// returns the last pass: pass i (i = 1..n-1) compares element i with every element j =
// i+1..n, step j, and exchanges the two when element j is smaller. With fewer than two
// elements there is just pass 1 without steps. Counted: every comparison of element i with
// element j, and every exchange. Passes done together in a group are announced in order once
// the group is done, each with its steps.
template <class Progress> std::uint32_t simpleSortRun(std::int32_t* a, int n, Progress&& progress)
{
    if (n < 2) {
        progress.pass(1);
        return 1;
    }
    if constexpr (detail::countsComparisons<Progress> || detail::countsExchanges<Progress>) {
        for (int i = 0; i + 1 < n; ++i) {
            progress.pass(static_cast<std::uint32_t>(i + 1));
            detail::simplePass(a, n, i, progress);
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

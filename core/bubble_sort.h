#pragma once

#include "core/detail/ascending.h"
#include "core/detail/lane_choice.h"
#include "core/sort_counting.h"

#include <cstdint>
#include <utility>

namespace core {

// A progress sink that wants nothing; with it the notifications compile away.
struct NoProgress
{
    void pass(std::uint32_t) {}
    void step(std::uint32_t) {}
};

namespace detail {

// Step i (1-based) done on memory exactly as written: the front pair (i, i+1), then the back
// pair (n-i, n+1-i). Used where the two pairs meet and the carried values would collide.
inline void exactStep(std::int32_t* a, int n, int i)
{
    std::int32_t* front = a + (i - 1);
    if (front[0] > front[1])
        std::swap(front[0], front[1]);
    std::int32_t* back = a + (n - i - 1);
    if (back[1] < back[0])
        std::swap(back[0], back[1]);
}

// exactStep for an instrumented run, reporting its comparisons and exchanges. A twin rather
// than a progress parameter on exactStep, because that parameter alone changes how the
// compiler lays out the uninstrumented runs.
template <class Progress> void countedExactStep(std::int32_t* a, int n, int i, Progress& progress)
{
    std::int32_t* front = a + (i - 1);
    noteCompare(progress);
    if (front[0] > front[1]) {
        std::swap(front[0], front[1]);
        noteExchange(progress);
    }
    std::int32_t* back = a + (n - i - 1);
    noteCompare(progress);
    if (back[1] < back[0]) {
        std::swap(back[0], back[1]);
        noteExchange(progress);
    }
}

// One pass that does not track whether it exchanged anything (an instrumented run counts
// the exchanges, nothing else does). Within a pass the front pair carries the running
// maximum rightwards and the back pair the running minimum leftwards, so both stay in
// registers and only the element left behind is stored; the compare-exchange is a min/max
// pair, which avoids the mispredicted branches of the plain loop.
template <class Progress> void passBody(std::int32_t* a, int n, Progress& progress)
{
    const int h = n / 2;
    if (h == 0)
        return;
    std::int32_t carriedMax = a[0];
    std::int32_t carriedMin = a[n - 1];
    // Steps 1..h-1 never touch an element the other pair still carries; step h may.
#pragma GCC unroll 4
    for (int i = 1; i < h; ++i) {
        progress.step(static_cast<std::uint32_t>(i));
        const std::int32_t x = a[i];
        noteCompare(progress);
        // The carried maximum and x trade places exactly when x is the smaller; only an
        // instrumented run spends the branch on telling.
        if constexpr (countsExchanges<Progress>)
            if (x < carriedMax)
                progress.exchanged();
        const std::int32_t stays = x < carriedMax ? x : carriedMax;
        carriedMax = x < carriedMax ? carriedMax : x;
        a[i - 1] = stays;
        const std::int32_t y = a[n - 1 - i];
        noteCompare(progress);
        if constexpr (countsExchanges<Progress>)
            if (carriedMin < y)
                progress.exchanged();
        const std::int32_t behind = y < carriedMin ? carriedMin : y;
        carriedMin = y < carriedMin ? y : carriedMin;
        a[n - i] = behind;
    }
    a[h - 1] = carriedMax;
    a[n - h] = carriedMin;
    progress.step(static_cast<std::uint32_t>(h));
    if constexpr (countsComparisons<Progress> || countsExchanges<Progress>)
        countedExactStep(a, n, h, progress);
    else
        exactStep(a, n, h);
}

} // namespace detail

// One pass p over a[0..n-1] (a[0] is element 1): progress.pass(p), then for i = 1..n/2
// progress.step(i) and the front and back compare-exchange. Returns whether it exchanged
// anything, which is exactly when the array was not ascending before. Counted: two
// comparisons per step, the pass that finds the array ascending included (the check that
// lets it skip its body stands for those comparisons), and one exchange per compare-exchange
// that changed the array.
template <class Progress>
bool bubblePass(std::int32_t* a, int n, std::uint32_t p, Progress&& progress)
{
    const bool exchanges = !detail::isAscending(a, n);
    progress.pass(p);
    if (exchanges) {
        detail::passBody(a, n, progress);
    } else {
        for (int i = 1; i <= n / 2; ++i) {
            progress.step(static_cast<std::uint32_t>(i));
            detail::noteCompare(progress);
            detail::noteCompare(progress);
        }
    }
    return exchanges;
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

// Sorts a[0..n-1] ascending by passes 1, 2, ... until a pass makes no exchange, notifying
// progress as bubblePass does; returns the number of that last pass. Passes done together in
// a group are announced in order once the group is done, each with its steps.
template <class Progress> std::uint32_t bubbleSortRun(std::int32_t* a, int n, Progress&& progress)
{
    std::uint32_t p = 0;
    if constexpr (detail::countsComparisons<Progress> || detail::countsExchanges<Progress>) {
        bool exchanged = true;
        while (exchanged) {
            ++p;
            exchanged = bubblePass(a, n, p, progress);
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

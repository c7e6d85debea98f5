#pragma once

#include "core/detail/cpu_features.h"
#include "core/detail/merge_kernels.h"
#include "core/detail/run_dispatch.h"
#include "core/sort_counting.h"
#include "core/sort_workspace.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace core {

namespace detail {

// Merges the ascending runs from[lo..mid-1] and from[mid..hi-1] into to[lo..hi-1]; each
// element written is step k, its position counted from 1 (so k = lo+1..hi). Equal elements
// come from the left run first.
template <class Progress>
void mergeRuns(const std::int32_t* from, std::int32_t* to, int lo, int mid, int hi,
               Progress& progress)
{
    int i = lo;
    int j = mid;
    int k = lo;
    // Which run gives the next element is a coin toss on random data, so it is chosen by
    // arithmetic instead of a branch the processor would mispredict half of the time.
    while (i < mid && j < hi) {
        const std::int32_t left = from[i];
        const std::int32_t right = from[j];
        const bool takeRight = right < left;
        noteCompare(progress);
        to[k++] = takeRight ? right : left;
        noteExchange(progress);
        j += takeRight ? 1 : 0;
        i += takeRight ? 0 : 1;
        progress.step(static_cast<std::uint32_t>(k));
    }
    for (; i < mid; ++i) {
        to[k++] = from[i];
        noteExchange(progress);
        progress.step(static_cast<std::uint32_t>(k));
    }
    for (; j < hi; ++j) {
        to[k++] = from[j];
        noteExchange(progress);
        progress.step(static_cast<std::uint32_t>(k));
    }
}

} // namespace detail

namespace detail {

// The run as the definition reads, one element at a time; counting runs take it, so that
// every comparison and move is where the definition has it.
template <class Progress>
std::uint32_t mergeSortPlain(std::int32_t* a, int n, SortWorkspace& workspace, Progress& progress)
{
    if (n < 2) {
        progress.pass(1);
        return 1;
    }
    std::int32_t* from = a;
    std::int32_t* to = workspace.buffer();
    std::uint32_t p = 0;
    for (int width = 1; width < n; width *= 2) {
        progress.pass(++p);
        for (int lo = 0; lo < n; lo += 2 * width) {
            const int mid = lo + width < n ? lo + width : n;
            const int hi = mid + width < n ? mid + width : n;
            mergeRuns(from, to, lo, mid, hi, progress);
        }
        std::swap(from, to);
    }
    if (from != a) {
        std::memcpy(a, from, static_cast<std::size_t>(n) * sizeof(std::int32_t));
        noteMoves(progress, n);
    }
    return p;
}

// The passes of the run, each done by Pass::run(from, to, n, width) and announced before
// with its steps after; the run below compiles it once for each instruction set.
template <class Pass, class Progress>
[[gnu::always_inline]] inline std::uint32_t
mergeSortPasses(std::int32_t* a, int n, SortWorkspace& workspace, Progress& progress)
{
    std::int32_t* from = a;
    std::int32_t* to = workspace.buffer();
    std::uint32_t p = 0;
    for (int width = 1; width < n; width *= 2) {
        progress.pass(++p);
        Pass::run(from, to, n, width);
        noteSteps(progress, 1, static_cast<std::uint32_t>(n));
        std::swap(from, to);
    }
    if (from != a)
        std::memcpy(a, from, static_cast<std::size_t>(n) * sizeof(std::int32_t));
    return p;
}

struct ScalarMergePass
{
    static void run(const std::int32_t* from, std::int32_t* to, int n, int width)
    {
        mergePassScalar(from, to, n, width);
    }
};

#if SORTIERSTATISTIK_X86
struct Avx2MergePass
{
    SORTIERSTATISTIK_AVX2 static void run(const std::int32_t* from, std::int32_t* to, int n,
                                          int width)
    {
        mergePassAvx2(from, to, n, width);
    }
};
#else
using Avx2MergePass = ScalarMergePass;
#endif

} // namespace detail

// Sorts a[0..n-1] (a[0] is element 1, 0 <= n <= MaxRunElements) ascending by merging bottom-up
// and returns the last pass: pass p merges neighbouring sorted runs of width 2^(p-1) into
// runs twice as wide, alternately from the array into the workspace's buffer and back, and
// writing the element at position k is step k (k = 1..n); after an odd number of passes the
// result is copied back without notifications. With fewer than two elements there is just
// pass 1 without steps. Counted: every comparison of the two runs' front elements, and as
// moves every element written, into the buffer, into the array, or by the final copy.
template <class Progress>
std::uint32_t mergeSortRun(std::int32_t* a, int n, SortWorkspace& workspace, Progress&& progress)
{
    if (n < 2) {
        progress.pass(1);
        return 1;
    }
    workspace.reserve(Algorithm::Merge, n);
    return detail::runBody<Progress>(
        [&] { return detail::mergeSortPlain(a, n, workspace, progress); },
        [&] { return detail::mergeSortPasses<detail::ScalarMergePass>(a, n, workspace, progress); },
        [&] [[gnu::always_inline]] {
            return detail::mergeSortPasses<detail::Avx2MergePass>(a, n, workspace, progress);
        });
}

} // namespace core

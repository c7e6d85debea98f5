#pragma once

#include "core/sorting/detail/cpu_features.h"
#include "core/sorting/detail/merge_kernels.h"
#include "core/sorting/detail/run_dispatch.h"
#include "core/sorting/sort_observer.h"
#include "core/sorting/sort_workspace.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace core {

namespace detail {

// Merges the ascending runs from[lo..mid-1] and from[mid..hi-1] into to[lo..hi-1]; each
// element written is step k, its position counted from 1 (so k = lo+1..hi). Equal elements
// come from the left run first. fromArray says which of the two is the array, for the places
// the observer hears of.
template <class Progress>
void mergeRuns(const std::int32_t* from, std::int32_t* to, int lo, int mid, int hi, bool fromArray,
               Progress& progress)
{
    const auto inFrom = [fromArray](int k) {
        return fromArray ? k : secondField(k);
    };
    const auto inTo = [fromArray](int k) {
        return fromArray ? secondField(k) : k;
    };
    noteRuns(progress, lo, mid, hi);
    int i = lo;
    int j = mid;
    int k = lo;
    while (i < mid && j < hi) {
        noteCompare(progress, inFrom(j), inFrom(i));
        if (from[j] < from[i]) {
            to[k] = from[j];
            noteMove(progress, inFrom(j), inTo(k));
            ++j;
        } else {
            to[k] = from[i];
            noteMove(progress, inFrom(i), inTo(k));
            ++i;
        }
        ++k;
        progress.step(static_cast<std::uint32_t>(k));
    }
    for (; i < mid; ++i) {
        to[k] = from[i];
        noteMove(progress, inFrom(i), inTo(k));
        ++k;
        progress.step(static_cast<std::uint32_t>(k));
    }
    for (; j < hi; ++j) {
        to[k] = from[j];
        noteMove(progress, inFrom(j), inTo(k));
        ++k;
        progress.step(static_cast<std::uint32_t>(k));
    }
}

// The run as the definition reads, one element at a time: the textbook body that observers of
// the definition see, with every comparison and move where the definition has it.
template <class Progress>
std::uint32_t mergeSortDefinition(std::int32_t* a, int n, SortWorkspace& workspace,
                                  Progress& progress)
{
    std::int32_t* from = a;
    std::int32_t* to = workspace.buffer();
    bool fromArray = true;
    std::uint32_t p = 0;
    for (int width = 1; width < n; width *= 2) {
        progress.pass(++p);
        for (int lo = 0; lo < n; lo += 2 * width) {
            const int mid = lo + width < n ? lo + width : n;
            const int hi = mid + width < n ? mid + width : n;
            mergeRuns(from, to, lo, mid, hi, fromArray, progress);
        }
        std::swap(from, to);
        fromArray = !fromArray;
    }
    if (!fromArray) {
        for (int k = 0; k < n; ++k) {
            a[k] = from[k];
            noteMove(progress, secondField(k), k);
        }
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
// pass 1 without steps. Needs the buffer, n elements (40 MB at MaxRunElements). Counted:
// every comparison of the two runs' front elements, and as moves every element written, into
// the buffer, into the array, or by the final copy.
template <class Progress>
std::uint32_t mergeSortRun(std::int32_t* a, int n, SortWorkspace& workspace, Progress&& progress)
{
    if (n < 2) {
        progress.pass(1);
        return 1;
    }
    workspace.reserve(Algorithm::Merge, n);
    return detail::runBody<Progress>(
        [&] { return detail::mergeSortDefinition(a, n, workspace, progress); },
        [&] { return detail::mergeSortPasses<detail::ScalarMergePass>(a, n, workspace, progress); },
        [&] [[gnu::always_inline]] {
            return detail::mergeSortPasses<detail::Avx2MergePass>(a, n, workspace, progress);
        });
}

} // namespace core

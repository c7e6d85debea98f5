#pragma once

#include "core/detail/value_range.h"
#include "core/sort_counting.h"
#include "core/sort_workspace.h"

#include <cstdint>

namespace core {

// Sorts a[0..n-1] (a[0] is element 1, 0 <= n <= MaxElements) ascending through n buckets of
// equal width between the smallest and the greatest value and returns the last pass, 2.
// Pass 1 puts element i into its bucket in the workspace, step i (i = 1..n); pass 2 takes
// the buckets in order and insertion-sorts each one's elements back into the array, step k
// being the k-th element written (k = 1..n). With fewer than two elements there is just pass
// 1 without steps. Counted: the comparisons of the insertion (the search for the smallest and
// greatest value only sets the buckets' width and is not counted), and as moves every element
// written into a bucket, written back into the array, or moved one place back there.
template <class Progress>
std::uint16_t bucketSortRun(std::int32_t* a, int n, SortWorkspace& workspace, Progress&& progress)
{
    if (n < 2) {
        progress.pass(1);
        return 1;
    }
    std::int32_t lowest = 0;
    std::int32_t highest = 0;
    detail::valueRange(a, n, lowest, highest);
    // 64 bits, because the width of the value range and its product with n need up to 46.
    const std::int64_t width = std::int64_t{highest} - lowest + 1;
    std::int32_t* const bucketOf = workspace.bucketOf();
    std::int32_t* const ends = workspace.bucketEnds();
    std::int32_t* const buckets = workspace.buffer();

    // Counting each bucket's size first places the buckets one after another in a single
    // array of n elements instead of n separately grown lists.
    for (int b = 0; b <= n; ++b)
        ends[b] = 0;
    for (int i = 0; i < n; ++i) {
        const auto b = static_cast<std::int32_t>((std::int64_t{a[i]} - lowest) * n / width);
        bucketOf[i] = b;
        ++ends[b + 1];
    }
    for (int b = 1; b <= n; ++b)
        ends[b] += ends[b - 1];
    // ends[b] is now where bucket b starts; placing an element advances it, so afterwards it
    // is where bucket b ends.
    progress.pass(1);
    for (int i = 0; i < n; ++i) {
        progress.step(static_cast<std::uint16_t>(i + 1));
        buckets[ends[bucketOf[i]]++] = a[i];
        detail::noteExchange(progress);
    }

    progress.pass(2);
    int k = 0;
    for (int b = 0; b < n; ++b) {
        const int start = k;
        for (; k < ends[b]; ++k) {
            const std::int32_t x = buckets[k];
            int j = k;
            while (j > start && a[j - 1] > x) {
                detail::noteCompare(progress);
                a[j] = a[j - 1];
                detail::noteExchange(progress);
                --j;
            }
            // The comparison that ended the loop, unless the bucket's front did.
            if (j > start)
                detail::noteCompare(progress);
            a[j] = x;
            detail::noteExchange(progress);
            progress.step(static_cast<std::uint16_t>(k + 1));
        }
    }
    return 2;
}

} // namespace core

#pragma once

#include "core/sorting/detail/cpu_features.h"
#include "core/sorting/detail/run_dispatch.h"
#include "core/sorting/detail/value_range.h"
#include "core/sorting/sort_observer.h"
#include "core/sorting/sort_workspace.h"

#include <cstdint>
#include <cstring>

namespace core {

namespace detail {

// The run as the definition reads, one element at a time: the textbook body that observers of
// the definition see.
template <class Progress>
std::uint32_t bucketSortDefinition(std::int32_t* a, int n, SortWorkspace& workspace,
                                   Progress& progress)
{
    std::int32_t lowest = 0;
    std::int32_t highest = 0;
    valueRange(a, n, lowest, highest);
    // 64 bits, because the width of the value range and its product with n need up to 56.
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
        progress.step(static_cast<std::uint32_t>(i + 1));
        noteBucket(progress, bucketOf[i]);
        const int place = ends[bucketOf[i]]++;
        buckets[place] = a[i];
        noteMove(progress, i, secondField(place));
    }

    progress.pass(2);
    int k = 0;
    for (int b = 0; b < n; ++b) {
        const int start = k;
        if (k < ends[b])
            noteBucket(progress, b);
        for (; k < ends[b]; ++k) {
            const std::int32_t x = buckets[k];
            int j = k;
            while (j > start) {
                noteCompare(progress, j - 1, secondField(k));
                if (!(a[j - 1] > x))
                    break;
                a[j] = a[j - 1];
                noteMove(progress, j - 1, j);
                --j;
            }
            a[j] = x;
            noteMove(progress, secondField(k), j);
            progress.step(static_cast<std::uint32_t>(k + 1));
        }
        if (k > start)
            noteFinalFront(progress, k);
    }
    return 2;
}

// Puts the bucket of every a[i] into bucketOf[i]: (a[i] - lowest) * n / width, rounded down.
// Computed in double, which the processor does for several elements at once. Where width * n
// is below 2^53, the difference, the product and the operands are exact, and the correctly
// rounded quotient lies closer to the true one (below n) than any fraction of width from the
// next integer, so rounding it down gives the integer quotient. Beyond (values spread over
// most of the 32-bit range, and millions of elements), the quotient may be one off, and is
// corrected against the integer product.
[[gnu::always_inline]] inline void findBuckets(const std::int32_t* a, int n, std::int32_t lowest,
                                               std::int64_t width, std::int32_t* bucketOf)
{
    const double low = lowest;
    const double buckets = n;
    const auto widthAsDouble = static_cast<double>(width);
    if (width * n < std::int64_t{1} << 53) {
        for (int i = 0; i < n; ++i)
            bucketOf[i] = static_cast<std::int32_t>((a[i] - low) * buckets / widthAsDouble);
        return;
    }
    for (int i = 0; i < n; ++i) {
        const std::int64_t scaled = (std::int64_t{a[i]} - lowest) * n;
        auto b = static_cast<std::int64_t>((a[i] - low) * buckets / widthAsDouble);
        b -= b * width > scaled ? 1 : 0;
        b += (b + 1) * width <= scaled ? 1 : 0;
        bucketOf[i] = static_cast<std::int32_t>(b);
    }
}

// Insertion-sorts the buckets' elements, taken in order from buckets[0..n-1], into a. The
// element in front of the one inserted is kept in a register, the first comparison and move
// are a minimum and a maximum, and only an element that has to go further back branches.
// Nothing moves across a bucket's front, because every earlier bucket holds smaller values.
inline void insertBuckets(const std::int32_t* buckets, int n, std::int32_t* a)
{
    std::int32_t top = buckets[0];
    a[0] = top;
    for (int k = 1; k < n; ++k) {
        const std::int32_t x = buckets[k];
        const std::int32_t lower = x < top ? x : top;
        top = x < top ? top : x;
        a[k] = top;
        int j = k - 1;
        while (j > 0 && a[j - 1] > lower) {
            a[j] = a[j - 1];
            --j;
        }
        a[j] = lower;
    }
}

// The run with the buckets found several at a time and the insertion branching only where an
// element goes more than one place back; Range is GenericValueRange or Avx2ValueRange, and
// the run below compiles it once for each instruction set.
template <class Range, class Progress>
[[gnu::always_inline]] inline std::uint32_t
bucketSortFlat(std::int32_t* a, int n, SortWorkspace& workspace, Progress& progress)
{
    std::int32_t lowest = 0;
    std::int32_t highest = 0;
    Range::find(a, n, lowest, highest);
    if (lowest == highest)
        return oneValueRun(n, progress);
    const std::int64_t width = std::int64_t{highest} - lowest + 1;
    std::int32_t* const bucketOf = workspace.bucketOf();
    std::int32_t* const ends = workspace.bucketEnds();
    std::int32_t* const buckets = workspace.buffer();

    findBuckets(a, n, lowest, width, bucketOf);
    std::memset(ends, 0, static_cast<std::size_t>(n + 1) * sizeof(std::int32_t));
    for (int i = 0; i < n; ++i)
        ++ends[bucketOf[i] + 1];
    for (int b = 1; b <= n; ++b)
        ends[b] += ends[b - 1];
    progress.pass(1);
    for (int i = 0; i < n; ++i)
        buckets[ends[bucketOf[i]]++] = a[i];
    noteSteps(progress, 1, static_cast<std::uint32_t>(n));

    progress.pass(2);
    insertBuckets(buckets, n, a);
    noteSteps(progress, 1, static_cast<std::uint32_t>(n));
    return 2;
}

} // namespace detail

// Sorts a[0..n-1] (a[0] is element 1, 0 <= n <= MaxRunElements) ascending through n buckets of
// equal width between the smallest and the greatest value and returns the last pass, 2.
// Pass 1 puts element i into its bucket in the workspace, step i (i = 1..n); pass 2 takes
// the buckets in order and insertion-sorts each one's elements back into the array, step k
// being the k-th element written (k = 1..n). With fewer than two elements there is just pass
// 1 without steps. Needs the buckets, the bucket of each element and the buckets' ends: 3n + 1
// elements (120 MB at MaxRunElements). Counted: the comparisons of the insertion (the search
// for the smallest and greatest value only sets the buckets' width and is not counted), and
// as moves every element written into a bucket, written back into the array, or moved one
// place back there.
template <class Progress>
std::uint32_t bucketSortRun(std::int32_t* a, int n, SortWorkspace& workspace, Progress&& progress)
{
    if (n < 2) {
        progress.pass(1);
        return 1;
    }
    workspace.reserve(Algorithm::Bucket, n);
    return detail::runBody<Progress>(
        [&] { return detail::bucketSortDefinition(a, n, workspace, progress); },
        [&] {
            return detail::bucketSortFlat<detail::GenericValueRange>(a, n, workspace, progress);
        },
        [&] [[gnu::always_inline]] {
            return detail::bucketSortFlat<detail::Avx2ValueRange>(a, n, workspace, progress);
        });
}

} // namespace core

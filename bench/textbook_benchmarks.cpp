// Every tab's textbook run (core::Implementation::Textbook: its plain body with no observer)
// against the same definition written here as the plain loop anyone would write, on random
// arrays of 1000 and 10000 elements: BM_TextbookOverNaive/<tab>/<n>. The two sort the same
// arrays in turns within one benchmark, and the counter ratio is the median of textbook /
// naive over the pairs; bench/ratios.py holds it between 0.9 and 1.1, so that the textbook run
// is neither slowed by its hooks nor tuned beyond what the definition reads.

#include "alternating.h"
#include "core/sorting/shell_sort.h"
#include "core/sorting/sort_algorithms.h"
#include "sort_inputs.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using sortbench::Case;

core::SortWorkspace& workspace()
{
    static core::SortWorkspace instance;
    return instance;
}

// The storage the naive loops need besides the array, made once for the largest run.
struct Scratch
{
    // The second array: merge's other half of the ping-pong, bucket's distribution target and
    // field's placement target.
    std::vector<std::int32_t> second;
    std::vector<std::int32_t> bucketOf;
    // One more entry than elements, because bucket counts each bucket one slot to the right, so
    // that the prefix sum turns ends[b] into the start of bucket b.
    std::vector<std::int32_t> ends;
    // index counts a[i] - lowest here, so the spread of values must stay below this size; it must
    // also be all zeros on entry, which index restores after each call.
    std::vector<std::uint32_t> counts;
    std::vector<std::pair<int, int>> stack;

    Scratch()
        : second(core::MaxElements), bucketOf(core::MaxElements), ends(core::MaxElements + 1),
          counts(2 * core::MaxElements)
    {
        // quick pushes only the larger part and goes on with the smaller, so the stack holds at
        // most about log2 n entries; 64 keeps it from growing during the timed turns.
        stack.reserve(64);
    }
};

namespace naive {

// Unlike plainBubble, counts no passes: it sweeps adjacent pairs from both ends at once until a
// whole sweep exchanges nothing.
void bubble(std::int32_t* a, int n)
{
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        // The two halves together touch every adjacent pair. For n = 5 the front does (0,1),(1,2)
        // and the back does (3,4),(2,3).
        for (int i = 1; i <= n / 2; ++i) {
            if (a[i - 1] > a[i]) {
                std::swap(a[i - 1], a[i]);
                exchanged = true;
            }
            if (a[n - i - 1] > a[n - i]) {
                std::swap(a[n - i - 1], a[n - i]);
                exchanged = true;
            }
        }
    }
}

// With gap 1 this is plain insertion, which is Minimax-Sort's definition; Shell calls it once per
// gap.
void insertion(std::int32_t* a, int n, int gap)
{
    for (int i = gap; i < n; ++i) {
        const std::int32_t x = a[i];
        int j = i;
        // j >= gap keeps a[j - gap] inside the array.
        while (j >= gap && a[j - gap] > x) {
            a[j] = a[j - gap];
            j -= gap;
        }
        a[j] = x;
    }
}

void simple(std::int32_t* a, int n)
{
    for (int i = 0; i + 1 < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (a[j] < a[i])
                std::swap(a[i], a[j]);
}

void shell(std::int32_t* a, int n)
{
    // Walks the gap table from its last entry to its first and skips every gap of n or more, which
    // would leave no pair to compare.
    for (auto gap = std::rbegin(core::detail::ShellGaps); gap != std::rend(core::detail::ShellGaps);
         ++gap)
        if (*gap < n)
            insertion(a, n, *gap);
}

// An iterative quicksort: median of three, a Hoare partition, and an explicit stack in place of
// recursion.
void quick(std::int32_t* a, int n, std::vector<std::pair<int, int>>& stack)
{
    stack.clear();
    int lo = 0;
    int hi = n - 1;
    for (;;) {
        const int mid = lo + (hi - lo) / 2;
        // These three compare-and-swaps order a[lo] <= a[mid] <= a[hi]. As a result, a[hi] stops
        // the i scan and a[lo] stops the j scan without bounds checks.
        if (a[mid] < a[lo])
            std::swap(a[lo], a[mid]);
        if (a[hi] < a[mid])
            std::swap(a[mid], a[hi]);
        if (a[mid] < a[lo])
            std::swap(a[lo], a[mid]);
        // A range of at most three elements is already sorted by the median of three. For example,
        // lo = 4, hi = 6 leaves nothing to partition.
        if (hi - lo >= 3) {
            const std::int32_t pivot = a[mid];
            int i = lo;
            int j = hi;
            for (;;) {
                // The scans start at lo + 1 and hi - 1, since a[lo] and a[hi] already sit on their
                // proper sides.
                do
                    ++i;
                while (a[i] < pivot);
                do
                    --j;
                while (pivot < a[j]);
                if (i >= j)
                    break;
                std::swap(a[i], a[j]);
            }
            // Once the scans cross, every element of [lo, j] is <= pivot and every element of [j +
            // 1, hi] is >= pivot.
            std::pair<int, int> small{lo, j};
            std::pair<int, int> large{j + 1, hi};
            if (small.second - small.first > large.second - large.first)
                std::swap(small, large);
            // When both parts are trivial, the next range comes from the stack. When only the
            // smaller part is trivial, the loop goes on with the larger one without pushing it.
            if (large.second > large.first) {
                if (small.second > small.first)
                    stack.push_back(large);
                else
                    small = large;
                lo = small.first;
                hi = small.second;
                continue;
            }
        }
        if (stack.empty())
            return;
        lo = stack.back().first;
        hi = stack.back().second;
        stack.pop_back();
    }
}

// std::minmax_element, which the naive loops took first, runs slower than this loop, by as
// much as a sixth of Bucket-Sort's run.
void valueRange(const std::int32_t* a, int n, std::int32_t& lowest, std::int32_t& highest)
{
    // Needs n >= 1; naiveRun returns for n < 2 before any caller gets here.
    lowest = a[0];
    highest = a[0];
    for (int i = 1; i < n; ++i) {
        if (a[i] < lowest)
            lowest = a[i];
        if (a[i] > highest)
            highest = a[i];
    }
}

void bucket(std::int32_t* a, int n, Scratch& s)
{
    std::int32_t lowest = 0;
    std::int32_t highest = 0;
    valueRange(a, n, lowest, highest);
    // 64 bits, since highest - lowest + 1 can exceed int32, and (a[i] - lowest) * n below must not
    // overflow.
    const std::int64_t width = std::int64_t{highest} - lowest + 1;
    std::fill(s.ends.begin(), s.ends.begin() + n + 1, 0);
    for (int i = 0; i < n; ++i) {
        // The result lies in 0..n-1. For example, lowest -10000, highest 9999 and n 10000 give
        // width 20000, and 9999 lands in (19999 * 10000) / 20000 = 9999.
        s.bucketOf[i] = static_cast<std::int32_t>((std::int64_t{a[i]} - lowest) * n / width);
        ++s.ends[s.bucketOf[i] + 1];
    }
    for (int b = 1; b <= n; ++b)
        s.ends[b] += s.ends[b - 1];
    // Each ends[b] advances past its bucket's elements, so after this loop ends[b] marks where
    // bucket b stops in second.
    for (int i = 0; i < n; ++i)
        s.second[s.ends[s.bucketOf[i]]++] = a[i];
    int k = 0;
    for (int b = 0; b < n; ++b) {
        const int start = k;
        for (; k < s.ends[b]; ++k) {
            const std::int32_t x = s.second[k];
            int j = k;
            // j > start keeps each insertion inside its own bucket, since earlier buckets hold
            // only smaller values and are already in place.
            while (j > start && a[j - 1] > x) {
                a[j] = a[j - 1];
                --j;
            }
            a[j] = x;
        }
    }
}

// Values within the table's size only, as the random arrays here are.
void index(std::int32_t* a, int n, Scratch& s)
{
    std::int32_t lowest = 0;
    std::int32_t highest = 0;
    valueRange(a, n, lowest, highest);
    for (int i = 0; i < n; ++i)
        ++s.counts[a[i] - lowest];
    int k = 0;
    for (int v = 0; v <= highest - lowest; ++v) {
        for (std::uint32_t c = 0; c < s.counts[v]; ++c)
            a[k++] = lowest + v;
        // Zeroing each counter after reading it leaves the table clean for the next call without a
        // separate fill.
        s.counts[v] = 0;
    }
}

// A bottom-up merge sort: runs of width 1, 2, 4, … are merged alternately from a into second and
// back. Taking from the right only when it is strictly smaller keeps equal values in order.
void merge(std::int32_t* a, int n, Scratch& s)
{
    std::int32_t* from = a;
    std::int32_t* to = s.second.data();
    for (int width = 1; width < n; width *= 2) {
        for (int lo = 0; lo < n; lo += 2 * width) {
            const int mid = std::min(lo + width, n);
            const int hi = std::min(mid + width, n);
            int i = lo;
            int j = mid;
            int k = lo;
            while (i < mid && j < hi)
                to[k++] = from[j] < from[i] ? from[j++] : from[i++];
            while (i < mid)
                to[k++] = from[i++];
            while (j < hi)
                to[k++] = from[j++];
        }
        std::swap(from, to);
    }
    // After an odd number of passes the result lies in second. For example, n = 5 passes with
    // widths 1, 2 and 4, so it is copied back.
    if (from != a)
        std::copy(from, from + n, a);
}

void field(std::int32_t* a, int n, Scratch& s)
{
    // The rank counts the smaller elements plus the equal ones further left, so the ranks are
    // distinct and form 0..n-1.
    for (int i = 0; i < n; ++i) {
        int rank = 0;
        for (int j = 0; j < n; ++j)
            if (a[j] < a[i] || (a[j] == a[i] && j < i))
                ++rank;
        s.second[rank] = a[i];
    }
    std::copy(s.second.begin(), s.second.begin() + n, a);
}

} // namespace naive

// Not inlined, like textbookRun, so that both sides are called in the same way from the timing
// loop.
[[gnu::noinline]] void naiveRun(core::Algorithm algorithm, std::int32_t* a, int n, Scratch& s)
{
    if (n < 2)
        return;
    switch (algorithm) {
    case core::Algorithm::Bubble:
        return naive::bubble(a, n);
    case core::Algorithm::Minimax:
        return naive::insertion(a, n, 1);
    case core::Algorithm::Simple:
        return naive::simple(a, n);
    case core::Algorithm::Shell:
        return naive::shell(a, n);
    case core::Algorithm::Quick:
        return naive::quick(a, n, s.stack);
    case core::Algorithm::Bucket:
        return naive::bucket(a, n, s);
    case core::Algorithm::Index:
        return naive::index(a, n, s);
    case core::Algorithm::Merge:
        return naive::merge(a, n, s);
    case core::Algorithm::Field:
        return naive::field(a, n, s);
    }
}

[[gnu::noinline]] void textbookRun(core::Algorithm algorithm, std::int32_t* a, int n)
{
    core::sortRun(algorithm, a, n, workspace(), core::NoProgress{}, core::Implementation::Textbook);
}

// Allocated on first use, which happens in the correctness check before any timed turn.
Scratch& scratch()
{
    static Scratch instance;
    return instance;
}

void textbookOverNaive(benchmark::State& state, core::Algorithm algorithm, Case c)
{
    const auto sortWith = [&](bool textbook, std::int32_t* a, int n) {
        if (textbook)
            textbookRun(algorithm, a, n);
        else
            naiveRun(algorithm, a, n, scratch());
    };
    // Each side must sort every input like std::sort; otherwise the benchmark is skipped before
    // any turn is timed.
    if (!sortbench::sortsEveryInput(c, [&](std::int32_t* a, int n) { sortWith(true, a, n); }) ||
        !sortbench::sortsEveryInput(c, [&](std::int32_t* a, int n) { sortWith(false, a, n); })) {
        state.SkipWithError("the textbook run and the naive loop do not sort alike");
        return;
    }
    workspace().reserve(algorithm, c.n);
    sortbench::sortInTurns(state, c, sortWith, "textbook", "naive");
}

// Registers BM_TextbookOverNaive/<tab>/<n> for each tab at 1000 and 10000, on random arrays only.
const bool registered = [] {
    for (const int n : {1000, 10000})
        for (const core::AlgorithmInfo& tab : core::Algorithms) {
            const std::string name =
                std::string("BM_TextbookOverNaive/") + tab.name + "/" + std::to_string(n);
            sortbench::registerInTurns(name, textbookOverNaive, tab.algorithm,
                                       Case{sortbench::Random, n});
        }
    return true;
}();

} // namespace

BENCHMARK_MAIN();

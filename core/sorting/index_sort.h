#pragma once

#include "core/sorting/detail/count_table.h"
#include "core/sorting/detail/cpu_features.h"
#include "core/sorting/detail/run_dispatch.h"
#include "core/sorting/detail/value_range.h"
#include "core/sorting/sort_observer.h"
#include "core/sorting/sort_workspace.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace core {

namespace detail {

// True when values lowest..highest fit Index-Sort's count table, so that it counts rather
// than taking its byte-wise fallback.
constexpr bool indexSortFits(std::int32_t lowest, std::int32_t highest)
{
    return std::int64_t{highest} - lowest < IndexSortSpan;
}

// Puts the count table and the block map back to all zero when a progress sink throws in the
// middle of a run, because the next run counts on them.
template <class Count> class CountTableGuard
{
public:
    CountTableGuard(Count* counts, std::int64_t span, std::uint64_t* blocks = nullptr)
        : m_counts(counts), m_span(span), m_blocks(blocks)
    {}
    ~CountTableGuard()
    {
        if (m_counts == nullptr)
            return;
        std::memset(m_counts, 0, static_cast<std::size_t>(m_span) * sizeof(Count));
        if (m_blocks != nullptr)
            std::memset(m_blocks, 0,
                        static_cast<std::size_t>((m_span + CountWordSlots - 1) / CountWordSlots) *
                            sizeof(std::uint64_t));
    }
    CountTableGuard(const CountTableGuard&) = delete;
    CountTableGuard& operator=(const CountTableGuard&) = delete;

    // The run has consumed every count, so the table is zero already.
    void release() { m_counts = nullptr; }

private:
    Count* m_counts;
    std::int64_t m_span;
    std::uint64_t* m_blocks;
};

// Index-Sort for values too far apart for the count table: a counting sort per byte, least
// significant first, with the sign bit flipped so that negative values come first. Pass 1
// counts all four bytes, step = element; passes 2..5 place every element by byte 1..4
// between the array and the workspace's buffer, step k = k-th element placed. Returns 5.
// Both implementations take it as it is, and observers of the definition see every move.
template <class Progress>
std::uint32_t indexSortByBytes(std::int32_t* a, int n, SortWorkspace& workspace, Progress& progress)
{
    constexpr std::uint32_t SignBit = 0x80000000u;
    std::uint32_t(*const counts)[256] = workspace.byteCounts();
    std::memset(counts, 0, sizeof(std::uint32_t) * 4 * 256);
    progress.pass(1);
    for (int i = 0; i < n; ++i) {
        progress.step(static_cast<std::uint32_t>(i + 1));
        const std::uint32_t key = static_cast<std::uint32_t>(a[i]) ^ SignBit;
        for (int d = 0; d < 4; ++d)
            ++counts[d][(key >> (8 * d)) & 0xFFu];
    }
    // Each count becomes the place where that byte value's first element goes.
    for (int d = 0; d < 4; ++d) {
        std::uint32_t start = 0;
        for (std::uint32_t& c : counts[d])
            start += std::exchange(c, start);
    }
    std::int32_t* from = a;
    std::int32_t* to = workspace.buffer();
    for (int d = 0; d < 4; ++d) {
        progress.pass(static_cast<std::uint32_t>(d + 2));
        // Bytes 1 and 3 go from the array into the second field, 2 and 4 back.
        const bool fromArray = d % 2 == 0;
        for (int i = 0; i < n; ++i) {
            progress.step(static_cast<std::uint32_t>(i + 1));
            // The value is read before the count is raised, which might alias it, and placed by
            // the unsigned count: no load again and no sign extension per element.
            const std::int32_t value = from[i];
            const std::uint32_t key = static_cast<std::uint32_t>(value) ^ SignBit;
            const std::uint32_t place = counts[d][(key >> (8 * d)) & 0xFFu]++;
            to[place] = value;
            const auto at = static_cast<int>(place);
            noteMove(progress, fromArray ? i : secondField(i), fromArray ? secondField(at) : at);
        }
        std::swap(from, to);
    }
    // Four placements end where they started, in the array.
    return 5;
}

// The run as the definition reads, one element at a time: the textbook body that observers of
// the definition see. Its table is the workspace's 32-bit one.
template <class Progress>
std::uint32_t indexSortDefinition(std::int32_t* a, int n, SortWorkspace& workspace,
                                  Progress& progress)
{
    std::int32_t lowest = 0;
    std::int32_t highest = 0;
    valueRange(a, n, lowest, highest);
    if (!indexSortFits(lowest, highest))
        return indexSortByBytes(a, n, workspace, progress);

    const std::int64_t span = std::int64_t{highest} - lowest + 1;
    std::uint32_t* const counts = workspace.indexCounts32();
    CountTableGuard guard(counts, span);
    progress.pass(1);
    for (int i = 0; i < n; ++i) {
        progress.step(static_cast<std::uint32_t>(i + 1));
        const auto slot = static_cast<int>(std::int64_t{a[i]} - lowest);
        noteCounted(progress, i, slot);
        ++counts[slot];
    }

    progress.pass(2);
    int k = 0;
    for (int slot = 0; slot < span; ++slot) {
        const std::uint32_t count = counts[slot];
        for (std::uint32_t c = 0; c < count; ++c) {
            a[k] = static_cast<std::int32_t>(lowest + slot);
            noteMove(progress, secondField(slot), k);
            ++k;
            progress.step(static_cast<std::uint32_t>(k));
        }
        // Emptied once read, so that the table is all zero again when the run ends.
        if (count != 0)
            counts[slot] = 0;
    }
    guard.release();
    return 2;
}

// Index-Sort's counting run with the table counts (IndexSortSpan entries of Count, all zero).
template <class Range, class Walk, class Count, class Progress>
[[gnu::always_inline]] inline std::uint32_t indexSortCounting(std::int32_t* a, int n, Count* counts,
                                                              SortWorkspace& workspace,
                                                              Progress& progress)
{
    std::int32_t lowest = 0;
    std::int32_t highest = 0;
    Range::find(a, n, lowest, highest);
    if (!indexSortFits(lowest, highest))
        return indexSortByBytes(a, n, workspace, progress);
    if (lowest == highest)
        return oneValueRun(n, progress);

    const std::int64_t span = std::int64_t{highest} - lowest + 1;
    const bool sparse = span > SparseSlotsPerElement * n;
    std::uint64_t* const blocks = workspace.indexBlocks();
    CountTableGuard guard(counts, span, sparse ? blocks : nullptr);
    progress.pass(1);
    if (sparse)
        countValuesMarkingBlocks(a, n, lowest, counts, blocks);
    else
        countValues(a, n, lowest, counts);
    noteSteps(progress, 1, static_cast<std::uint32_t>(n));

    progress.pass(2);
    if (sparse)
        writeCountedBlocks<Walk>(counts, blocks, span, lowest, a, n);
    else
        writeCounted<Walk>(counts, span, lowest, a, n);
    guard.release();
    noteSteps(progress, 1, static_cast<std::uint32_t>(n));
    return 2;
}

// The run with the table walked sixteen slots at a time; Range and Walk are the generic or
// the AVX2 policies, and the run below compiles it once for each instruction set. Counts are
// 16-bit up to IndexNarrowCountElements elements, which halves the table that the walk reads.
template <class Range, class Walk, class Progress>
[[gnu::always_inline]] inline std::uint32_t
indexSortWalking(std::int32_t* a, int n, SortWorkspace& workspace, Progress& progress)
{
    if (n <= IndexNarrowCountElements)
        return indexSortCounting<Range, Walk>(a, n, workspace.indexCounts16(), workspace, progress);
    return indexSortCounting<Range, Walk>(a, n, workspace.indexCounts32(), workspace, progress);
}

} // namespace detail

// Sorts a[0..n-1] (a[0] is element 1, 0 <= n <= MaxRunElements) ascending by counting and
// returns the last pass. Pass 1 counts element i's value in the workspace's table at index
// value minus smallest value, step i (i = 1..n); pass 2 walks the table upwards and writes
// each value as often as it was counted, step k = k-th element written; returns 2. Values
// more than IndexSortSpan apart (only possible from outside the fill) are sorted byte-wise
// instead, see detail::indexSortByBytes, and the run returns 5. With fewer than two
// elements there is just pass 1 without steps. Needs the count table, at most IndexSortSpan
// counters, of which a run touches value range plus one (16-bit counters for the optimised
// runs of up to IndexNarrowCountElements elements, 32-bit ones else: up to 128 MiB at
// MaxRunElements), and in the fallback n elements (40 MB). Counted: no comparisons, as it
// orders by counting (the search for the smallest and greatest value only sizes the table),
// and as moves every element written, into the array or, in the fallback, into the buffer.
template <class Progress>
std::uint32_t indexSortRun(std::int32_t* a, int n, SortWorkspace& workspace, Progress&& progress)
{
    if (n < 2) {
        progress.pass(1);
        return 1;
    }
    workspace.reserve(Algorithm::Index, n);
    return detail::runBody<Progress>(
        [&] { return detail::indexSortDefinition(a, n, workspace, progress); },
        [&] {
            return detail::indexSortWalking<detail::GenericValueRange, detail::GenericCountWalk>(
                a, n, workspace, progress);
        },
        [&] [[gnu::always_inline]] {
            return detail::indexSortWalking<detail::Avx2ValueRange, detail::Avx2CountWalk>(
                a, n, workspace, progress);
        });
}

} // namespace core

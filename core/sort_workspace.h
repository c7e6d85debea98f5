#pragma once

#include "core/array_store.h"

#include <cstdint>
#include <memory>

namespace core {

// How many consecutive values Index-Sort's count table covers. The widest array the fill can
// make spans 9999 * 1999 + 1 values (a walk of 10000 elements with steps up to 1999), which
// must fit; wider inputs take Index-Sort's byte-wise fallback.
inline constexpr std::int64_t IndexSortSpan = std::int64_t{1} << 25;

// How many counters of Index-Sort's table one bit of its block map stands for: one cache line
// of them.
inline constexpr int IndexBlockSlots = 32;

// How many pending ranges Quick-Sort's stack holds. It continues with the smaller part and
// keeps the larger, so the stack never gets deeper than log2(MaxElements), about 14.
inline constexpr int QuickStackCapacity = 32;

// How many entries each of Quick-Sort's two lists of scan stops holds: the positions its
// partition gathers from the left and from the right before exchanging them in pairs.
inline constexpr int QuickStopCapacity = 320;

// A range of element indices, both ends included, that Quick-Sort still has to sort.
struct SortRange
{
    std::int32_t first;
    std::int32_t last;
};

// All storage the sort runs need besides the array itself, reserved once for MaxElements
// elements so that no run allocates. The count table (64 MiB of address space) is taken from
// the system zeroed and untouched, so only the pages a run really counts into cost memory,
// and it is zero again whenever no run is in progress.
class SortWorkspace
{
public:
    SortWorkspace();
    ~SortWorkspace();
    SortWorkspace(const SortWorkspace&) = delete;
    SortWorkspace& operator=(const SortWorkspace&) = delete;

    // MaxElements elements: Merge-Sort's second array, Field-Sort's field, Bucket-Sort's
    // buckets, the byte-wise passes of Index-Sort's fallback.
    std::int32_t* buffer() { return m_scratch->buffer; }
    // MaxElements + 1 entries: Bucket-Sort's bucket sizes, summed into starts, which placing
    // the elements advances to ends.
    std::int32_t* bucketEnds() { return m_scratch->bucketEnds; }
    // MaxElements entries: Bucket-Sort's bucket of each element, so each is computed once.
    std::int32_t* bucketOf() { return m_scratch->bucketOf; }
    // Four tables of 256 counters, one per byte, for Index-Sort's fallback.
    std::uint32_t (*byteCounts())[256] { return m_scratch->byteCounts; }
    // QuickStackCapacity entries.
    SortRange* quickStack() { return m_scratch->quickStack; }
    // QuickStopCapacity entries each: Quick-Sort's stops of the left and of the right scan.
    std::int32_t* quickLeftStops() { return m_scratch->quickLeftStops; }
    std::int32_t* quickRightStops() { return m_scratch->quickRightStops; }
    // IndexSortSpan counters from the start of a cache line, all zero between runs.
    std::uint16_t* indexCounts() { return m_indexCountsStart; }
    // One bit per IndexBlockSlots counters, marking those a run with widely spread values
    // counted into; all zero between runs.
    std::uint64_t* indexBlocks() { return m_scratch->indexBlocks; }

private:
    struct Scratch
    {
        std::int32_t buffer[MaxElements];
        std::int32_t bucketEnds[MaxElements + 1];
        std::int32_t bucketOf[MaxElements];
        std::uint32_t byteCounts[4][256];
        SortRange quickStack[QuickStackCapacity];
        std::int32_t quickLeftStops[QuickStopCapacity];
        std::int32_t quickRightStops[QuickStopCapacity];
        std::uint64_t indexBlocks[IndexSortSpan / IndexBlockSlots / 64];
    };

    struct FreeDeleter
    {
        void operator()(std::uint16_t* p) const;
    };

    std::unique_ptr<Scratch> m_scratch;
    std::unique_ptr<std::uint16_t[], FreeDeleter> m_indexCounts;
    std::uint16_t* m_indexCountsStart;
};

} // namespace core

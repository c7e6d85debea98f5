#pragma once

#include "core/arrays/array_store.h"
#include "core/sorting/algorithm.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace core {

// How many consecutive values Index-Sort's count table covers. The widest array the window's
// fill can make spans 9999 * 1999 + 1 values (a walk of 10000 elements with steps up to
// 1999), which must fit; wider inputs take Index-Sort's byte-wise fallback.
inline constexpr std::int64_t IndexSortSpan = std::int64_t{1} << 25;

// How many counters of Index-Sort's table one bit of its block map stands for: one cache line
// of 16-bit counters.
inline constexpr int IndexBlockSlots = 32;

// The most elements whose counts Index-Sort's optimised run keeps in 16 bits; larger runs, and
// every textbook run, count in 32 bits.
inline constexpr int IndexNarrowCountElements = 65535;

// How many pending ranges Quick-Sort's stack holds. It continues with the smaller part and
// keeps the larger, so the stack never gets deeper than log2(n) + 2, 26 for MaxRunElements.
inline constexpr int QuickStackCapacity = 64;

// How many entries each of Quick-Sort's two lists of scan stops holds: the positions its
// partition gathers from the left and from the right before exchanging them in pairs.
inline constexpr int QuickStopCapacity = 320;

// Entries past the n values of Field-Sort's lane copy, so that whole vectors can be loaded.
inline constexpr int FieldLanePadding = 16;

// A range of element indices, both ends included, that Quick-Sort still has to sort.
struct SortRange
{
    std::int32_t first;
    std::int32_t last;
};

// All storage the sort runs need besides the array itself, so that no run allocates: made
// for MaxElements elements, and grown by reserve() for larger runs, once per size. The count
// tables (64 and 128 MiB of address space) are taken from the system zeroed and untouched, so
// only the pages a run really counts into cost memory, and they are zero again whenever no run
// is in progress. Larger buffers come from the system untouched too, and cost memory only for
// the tab that writes them.
class SortWorkspace
{
public:
    SortWorkspace();
    ~SortWorkspace();
    SortWorkspace(const SortWorkspace&) = delete;
    SortWorkspace& operator=(const SortWorkspace&) = delete;

    // Makes room for runs of the algorithm over up to n elements (0 <= n <= MaxRunElements),
    // in both implementations. Allocates only where n exceeds the room there is, never
    // shrinks, and throws std::bad_alloc when memory is short. Each run that uses the workspace
    // calls it first, so a run never writes past its workspace; call it before timing a run of a
    // new size.
    void reserve(Algorithm algorithm, int n)
    {
        if (n > m_room[static_cast<std::size_t>(algorithm)])
            grow(algorithm, n);
    }

    // n elements: Merge-Sort's second array, Field-Sort's field, Bucket-Sort's buckets, the
    // byte-wise passes of Index-Sort's fallback.
    std::int32_t* buffer() { return m_buffer.get(); }
    // n + 1 entries: Bucket-Sort's bucket sizes, summed into starts, which placing the
    // elements advances to ends.
    std::int32_t* bucketEnds() { return m_bucketEnds.get(); }
    // n entries: Bucket-Sort's bucket of each element, so each is computed once.
    std::int32_t* bucketOf() { return m_bucketOf.get(); }
    // n + FieldLanePadding 32-bit entries from a 32-byte boundary: the optimised Field-Sort's
    // copy of the values in vector lanes.
    void* fieldLanes() { return m_fieldLanes.get(); }
    // Four tables of 256 counters, one per byte, for Index-Sort's fallback.
    std::uint32_t (*byteCounts())[256] { return m_scratch->byteCounts; }
    // QuickStackCapacity entries.
    SortRange* quickStack() { return m_scratch->quickStack; }
    // QuickStopCapacity entries each: Quick-Sort's stops of the left and of the right scan.
    std::int32_t* quickLeftStops() { return m_scratch->quickLeftStops; }
    std::int32_t* quickRightStops() { return m_scratch->quickRightStops; }
    // IndexSortSpan counters each from the start of a cache line, all zero between runs: 16
    // bits for the optimised runs of up to IndexNarrowCountElements elements, 32 bits for the
    // others.
    std::uint16_t* indexCounts16() { return static_cast<std::uint16_t*>(m_indexCounts16.start); }
    std::uint32_t* indexCounts32() { return static_cast<std::uint32_t*>(m_indexCounts32.start); }
    // One bit per IndexBlockSlots counters, marking those a run with widely spread values
    // counted into; all zero between runs.
    std::uint64_t* indexBlocks() { return m_scratch->indexBlocks; }

private:
    struct Scratch
    {
        std::uint32_t byteCounts[4][256];
        SortRange quickStack[QuickStackCapacity];
        std::int32_t quickLeftStops[QuickStopCapacity];
        std::int32_t quickRightStops[QuickStopCapacity];
        std::uint64_t indexBlocks[IndexSortSpan / IndexBlockSlots / 64];
    };

    struct FreeDeleter
    {
        void operator()(void* p) const;
    };

    // A zeroed block from calloc and its first cache line.
    struct ZeroedTable
    {
        std::unique_ptr<void, FreeDeleter> block;
        void* start = nullptr;
    };

    static ZeroedTable zeroedTable(std::size_t counterBytes);
    void grow(Algorithm algorithm, int n);

    std::unique_ptr<Scratch> m_scratch;
    std::unique_ptr<std::int32_t[]> m_buffer;
    std::unique_ptr<std::int32_t[]> m_bucketEnds;
    std::unique_ptr<std::int32_t[]> m_bucketOf;
    std::unique_ptr<void, FreeDeleter> m_fieldLanes;
    int m_bufferRoom = 0;
    int m_bucketRoom = 0;
    int m_fieldLaneRoom = 0;
    // Per algorithm, the elements its runs have room for.
    std::array<int, AlgorithmCount> m_room{};
    ZeroedTable m_indexCounts16;
    ZeroedTable m_indexCounts32;
};

} // namespace core

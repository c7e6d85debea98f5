#include "core/sorting/sort_workspace.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace core {

namespace {

// Which of the workspace's growing buffers an algorithm's runs use.
struct Needs
{
    bool buffer;
    bool buckets;
    bool fieldLanes;
};

constexpr Needs needsOf(Algorithm algorithm)
{
    switch (algorithm) {
    case Algorithm::Bucket:
        return {true, true, false};
    case Algorithm::Index:
    case Algorithm::Merge:
        return {true, false, false};
    case Algorithm::Field:
        return {true, false, true};
    default:
        return {false, false, false};
    }
}

} // namespace

SortWorkspace::SortWorkspace()
    : m_scratch(std::make_unique<Scratch>()),
      m_indexCounts16(zeroedTable(static_cast<std::size_t>(IndexSortSpan) * sizeof(std::uint16_t))),
      m_indexCounts32(zeroedTable(static_cast<std::size_t>(IndexSortSpan) * sizeof(std::uint32_t)))
{
    m_room.fill(MaxRunElements);
    for (int k = 0; k < AlgorithmCount; ++k) {
        const auto algorithm = static_cast<Algorithm>(k);
        const Needs needs = needsOf(algorithm);
        if (needs.buffer || needs.buckets || needs.fieldLanes) {
            m_room[static_cast<std::size_t>(k)] = 0;
            reserve(algorithm, MaxElements);
        }
    }
}

SortWorkspace::~SortWorkspace() = default;

void SortWorkspace::FreeDeleter::operator()(void* p) const
{
    std::free(p);
}

SortWorkspace::ZeroedTable SortWorkspace::zeroedTable(std::size_t counterBytes)
{
    // calloc rather than new: a block this large comes zeroed from fresh pages, so creating
    // the workspace neither writes it nor makes it resident.
    constexpr std::size_t Line = 64;
    void* block = std::calloc(counterBytes + Line, 1);
    if (block == nullptr)
        throw std::bad_alloc();
    ZeroedTable table;
    table.block.reset(block);
    // A block of the map then covers exactly one cache line of 16-bit counters.
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    table.start = static_cast<char*>(block) + (-address % Line);
    return table;
}

void SortWorkspace::grow(Algorithm algorithm, int n)
{
    const Needs needs = needsOf(algorithm);
    const auto count = static_cast<std::size_t>(n);
    // Everything is allocated before anything is replaced, so that a failure leaves the
    // workspace as it was.
    std::unique_ptr<std::int32_t[]> buffer;
    std::unique_ptr<std::int32_t[]> bucketEnds;
    std::unique_ptr<std::int32_t[]> bucketOf;
    std::unique_ptr<void, FreeDeleter> fieldLanes;
    // Not value-initialised: the system's pages stay untouched until a run writes them.
    if (needs.buffer && n > m_bufferRoom)
        buffer = std::make_unique_for_overwrite<std::int32_t[]>(count);
    if (needs.buckets && n > m_bucketRoom) {
        bucketEnds = std::make_unique_for_overwrite<std::int32_t[]>(count + 1);
        bucketOf = std::make_unique_for_overwrite<std::int32_t[]>(count);
    }
    if (needs.fieldLanes && n > m_fieldLaneRoom) {
        constexpr std::size_t Alignment = 32;
        const std::size_t bytes = (count + FieldLanePadding) * sizeof(std::int32_t);
        fieldLanes.reset(
            std::aligned_alloc(Alignment, (bytes + Alignment - 1) / Alignment * Alignment));
        if (!fieldLanes)
            throw std::bad_alloc();
    }
    if (buffer) {
        m_buffer = std::move(buffer);
        m_bufferRoom = n;
    }
    if (bucketEnds) {
        m_bucketEnds = std::move(bucketEnds);
        m_bucketOf = std::move(bucketOf);
        m_bucketRoom = n;
    }
    if (fieldLanes) {
        m_fieldLanes = std::move(fieldLanes);
        m_fieldLaneRoom = n;
    }
    m_room[static_cast<std::size_t>(algorithm)] = n;
}

} // namespace core

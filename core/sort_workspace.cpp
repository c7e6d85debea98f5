#include "core/sort_workspace.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace core {

SortWorkspace::SortWorkspace() : m_scratch(std::make_unique<Scratch>())
{
    // calloc rather than new: a block this large comes zeroed from fresh pages, so creating
    // the workspace neither writes 64 MiB nor makes them resident.
    constexpr std::size_t LineSlots = 64 / sizeof(std::uint16_t);
    void* counts =
        std::calloc(static_cast<std::size_t>(IndexSortSpan) + LineSlots, sizeof(std::uint16_t));
    if (counts == nullptr)
        throw std::bad_alloc();
    m_indexCounts.reset(static_cast<std::uint16_t*>(counts));
    // A block of the map then covers exactly one cache line of counters.
    const auto address = reinterpret_cast<std::uintptr_t>(counts);
    m_indexCountsStart = m_indexCounts.get() + (-address % 64) / sizeof(std::uint16_t);
}

SortWorkspace::~SortWorkspace() = default;

void SortWorkspace::FreeDeleter::operator()(std::uint16_t* p) const
{
    std::free(p);
}

} // namespace core

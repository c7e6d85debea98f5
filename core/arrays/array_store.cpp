/*
 * Gives each array table one zeroed calloc block, released with free, and copies unsorted arrays
 * over sorted ones.
 */
#include "core/arrays/array_store.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace core {

ArrayTable::ArrayTable()
    : m_data(static_cast<std::int32_t*>(std::calloc(Size, sizeof(std::int32_t))))
{
    // Throws rather than leave a table without its block.
    if (!m_data)
        throw std::bad_alloc();
}

void ArrayTable::FreeDeleter::operator()(std::int32_t* p) const
{
    std::free(p);
}

void ArrayStore::copyUnsortedToSorted()
{
    std::memcpy(SortedArrays.data(), UnsortedArrays.data(),
                ArrayTable::Size * sizeof(std::int32_t));
}

} // namespace core

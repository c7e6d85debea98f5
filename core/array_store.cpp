/*
 * Copies all unsorted arrays over the sorted ones in one block move.
 */
#include "core/array_store.h"

#include <cstring>

namespace core {

void ArrayStore::copyUnsortedToSorted()
{
    std::memcpy(SortedArrays.data(), UnsortedArrays.data(),
                ArrayTable::Size * sizeof(std::int32_t));
}

} // namespace core

/*
 * Checks the array store in three states: fresh from construction, after the initial settings, and
 * after copying the unsorted table onto the sorted one. The copy test reads the raw table storage
 * and compares it byte for byte.
 */
#include "core/arrays/array_store.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

using core::ArrayStore;
using core::ArrayTable;
using core::TimeTable;

bool allZero(const ArrayTable& table)
{
    return std::all_of(table.data(), table.data() + ArrayTable::Size,
                       [](std::int32_t v) { return v == 0; });
}

// Time tables are indexed from 1, so rows 1 to MaxArrays are every row there is.
bool allZero(const TimeTable& table)
{
    for (int r = 1; r <= core::MaxArrays; ++r) {
        if (table(r) != 0)
            return false;
    }
    return true;
}

TEST(ArrayStoreTest, StartsAllZeroAndEmpty)
{
    const auto store = std::make_unique<ArrayStore>();
    EXPECT_TRUE(allZero(store->UnsortedArrays));
    EXPECT_TRUE(allZero(store->SortedArrays));
    // All ten begin and end time tables go through one pointer list and the same check.
    for (const TimeTable* table :
         {&store->MonthBegins, &store->DayBegins, &store->HourBegins, &store->MinuteBegins,
          &store->SecondBegins, &store->MonthEnd, &store->DayEnd, &store->HourEnd,
          &store->MinuteEnd, &store->SecondEnd})
        EXPECT_TRUE(allZero(*table));
    EXPECT_TRUE(store->DateBegins.empty());
    EXPECT_TRUE(store->TimeBegins.empty());
    EXPECT_TRUE(store->DateEnd.empty());
    EXPECT_TRUE(store->TimeEnd.empty());
    EXPECT_EQ(store->ElementCount, 0);
    EXPECT_EQ(store->ArrayCount, 0);
    EXPECT_EQ(store->ArrayNumber, 0);
}

TEST(ArrayStoreTest, InitialSettingsAreTenElementsTwoArraysFirstShown)
{
    ArrayStore store;
    store.applyInitialSettings();
    EXPECT_EQ(store.ElementCount, 10);
    EXPECT_EQ(store.ArrayCount, 2);
    EXPECT_EQ(store.ArrayNumber, 1);
}

TEST(ArrayStoreTest, BlockCopyMakesTablesEqualBeyondTheCounters)
{
    ArrayStore store;
    // The counters describe only a 2 by 10 block, yet the copy is expected to cover the whole
    // table, far corners included.
    store.ElementCount = 10;
    store.ArrayCount = 2;
    // Distinct values everywhere, including the corners far outside the counters.
    std::int32_t* unsorted = store.UnsortedArrays.data();
    for (std::size_t k = 0; k < ArrayTable::Size; ++k)
        unsorted[k] = static_cast<std::int32_t>(k * 2654435761u);
    // Minus one in every sorted slot makes any slot the copy skipped show up as a mismatch.
    std::fill_n(store.SortedArrays.data(), ArrayTable::Size, -1);
    const auto before = std::make_unique<std::int32_t[]>(ArrayTable::Size);
    std::memcpy(before.get(), unsorted, ArrayTable::Size * sizeof(std::int32_t));

    store.copyUnsortedToSorted();

    // The source must come out unchanged, and then the destination must equal it in full.
    EXPECT_EQ(std::memcmp(before.get(), unsorted, ArrayTable::Size * sizeof(std::int32_t)), 0);
    EXPECT_EQ(
        std::memcmp(store.SortedArrays.data(), unsorted, ArrayTable::Size * sizeof(std::int32_t)),
        0);
    // The same equality is read again through the accessor at the largest row and column.
    EXPECT_EQ(store.SortedArrays(core::MaxArrays, core::MaxElements),
              store.UnsortedArrays(core::MaxArrays, core::MaxElements));
}

} // namespace

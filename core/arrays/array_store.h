#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace core {

// Capacity of every array table: arrays per table, and entries per time table.
inline constexpr int MaxArrays = 1000;
// Capacity of every array: elements per array.
inline constexpr int MaxElements = 10000;

// MaxArrays arrays of MaxElements signed 32-bit integers, indexed from 1 in both dimensions,
// stored as one contiguous block array by array. Zero when created, never resized. The block
// (40 MB) comes from zeroed pages of the system, so creating a table writes nothing, and only
// the pages a fill writes take memory.
class ArrayTable
{
public:
    static constexpr std::size_t Size = std::size_t{MaxArrays} * MaxElements;

    ArrayTable();

    // Element [r][i], r in 1..MaxArrays, i in 1..MaxElements; nothing checks the range.
    std::int32_t& operator()(int r, int i) { return m_data[offset(r, i)]; }
    std::int32_t operator()(int r, int i) const { return m_data[offset(r, i)]; }

    // Element 1 of array r; elements 1..MaxElements of the array follow it.
    std::int32_t* array(int r) { return &m_data[offset(r, 1)]; }
    const std::int32_t* array(int r) const { return &m_data[offset(r, 1)]; }

    std::int32_t* data() { return m_data.get(); }
    const std::int32_t* data() const { return m_data.get(); }

private:
    static std::size_t offset(int r, int i)
    {
        return std::size_t(r - 1) * MaxElements + std::size_t(i - 1);
    }

    struct FreeDeleter
    {
        void operator()(std::int32_t* p) const;
    };

    std::unique_ptr<std::int32_t[], FreeDeleter> m_data;
};

// One entry per run, indexed from 1 by the run number.
template <class Entry> class RunTable
{
public:
    Entry& operator()(int r) { return m_entries[r - 1]; }
    Entry operator()(int r) const { return m_entries[r - 1]; }
    // Entries 1..count, in run order.
    const Entry* begin() const { return m_entries; }

private:
    Entry m_entries[MaxArrays]{};
};

// A part (month, day, hour, minute or second) of every run's start or end stamp.
using TimeTable = RunTable<std::int32_t>;
// Every run's duration in nanoseconds, from a monotonic clock.
using DurationTable = RunTable<std::int64_t>;

// Everything the program keeps: the arrays as filled and as sorted, the counters that say
// what is in use and shown, and the time stamps of every run. One store lives as long as the
// program; it is zero at start and nothing in it is ever reallocated.
struct ArrayStore
{
    ArrayTable UnsortedArrays;
    ArrayTable SortedArrays;

    std::uint16_t ElementCount = 0;
    std::uint16_t ArrayCount = 0;
    std::uint16_t ArrayNumber = 0;

    std::string DateBegins;
    std::string TimeBegins;
    std::string DateEnd;
    std::string TimeEnd;

    TimeTable MonthBegins;
    TimeTable DayBegins;
    TimeTable HourBegins;
    TimeTable MinuteBegins;
    TimeTable SecondBegins;
    TimeTable MonthEnd;
    TimeTable DayEnd;
    TimeTable HourEnd;
    TimeTable MinuteEnd;
    TimeTable SecondEnd;

    // How long each run's algorithm took, progress notifications included, to the
    // nanosecond; the stamps above only resolve seconds.
    DurationTable RunDurations;

    // The settings the window starts with: 10 elements, 2 arrays, array 1 shown.
    void applyInitialSettings()
    {
        ElementCount = 10;
        ArrayCount = 2;
        ArrayNumber = 1;
    }

    // Overwrites all of SortedArrays with UnsortedArrays in one block move, whatever the
    // counters say.
    void copyUnsortedToSorted();
};

} // namespace core

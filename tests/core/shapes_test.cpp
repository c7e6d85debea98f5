// The batch runner's four input shapes, each held to what its name promises.
#include "core/arrays/random.h"
#include "core/arrays/shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Array = std::vector<std::int32_t>;

std::vector<Array> filled(core::PresortMode mode, int arrays, int n, std::uint64_t seed)
{
    // One store for all, as the tables are large.
    static const auto store = std::make_unique<core::ArrayStore>();
    store->ArrayCount = static_cast<std::uint16_t>(arrays);
    store->ElementCount = static_cast<std::uint16_t>(n);
    core::Random generator(seed);
    core::fillPresort(*store, mode, generator);
    std::vector<Array> out;
    for (int r = 1; r <= arrays; ++r)
        out.emplace_back(store->UnsortedArrays.array(r), store->UnsortedArrays.array(r) + n);
    return out;
}

int descents(const Array& a)
{
    int count = 0;
    for (std::size_t i = 1; i < a.size(); ++i)
        count += a[i - 1] > a[i] ? 1 : 0;
    return count;
}

// Ascending up to a peak within one place of the middle, descending after it.
bool isOrganPipe(const Array& a, int n)
{
    for (int peak = n / 2 - 1; peak <= n / 2 + 1; ++peak)
        if (peak >= 0 && peak < n && std::is_sorted(a.begin(), a.begin() + peak + 1) &&
            std::is_sorted(a.rbegin(), a.rend() - peak))
            return true;
    return false;
}

// Every tooth of round(sqrt(n)) elements ascends, and there is a drop between most teeth.
bool isSawtooth(const Array& a, int n)
{
    const int tooth = std::max(1, static_cast<int>(std::lround(std::sqrt(double(n)))));
    const int teeth = (n + tooth - 1) / tooth;
    for (int start = 0; start < n; start += tooth)
        if (!std::is_sorted(a.begin() + start, a.begin() + std::min(n, start + tooth)))
            return false;
    const int drops = descents(a);
    return drops <= teeth - 1 && (n < 100 || drops >= (teeth - 1) / 2);
}

// Sorted but for n/100 exchanges: at most two places per exchange differ from the sorted
// array, and from 1000 elements on some do.
bool isNearlySorted(const Array& a, int n)
{
    Array sorted = a;
    std::sort(sorted.begin(), sorted.end());
    int misplaced = 0;
    for (int i = 0; i < n; ++i)
        misplaced += a[static_cast<std::size_t>(i)] != sorted[static_cast<std::size_t>(i)] ? 1 : 0;
    return misplaced <= 2 * (n / 100) && (n < 1000 || misplaced > 0);
}

// At most 16 distinct values (fewer where the range holds fewer), all 16 once there are many
// elements.
bool hasFewValues(const Array& a, int n)
{
    const std::set<std::int32_t> distinct(a.begin(), a.end());
    const std::size_t most = std::min<std::size_t>(core::FewValuesCount, 2 * std::size_t(n));
    return distinct.size() <= most && (n < 1000 || distinct.size() == most);
}

struct ShapeCase
{
    core::PresortMode mode;
    std::function<bool(const Array&, int n)> holds;
};

TEST(ShapesTest, EveryArrayHasItsShapeAndStaysInTheWindowsRange)
{
    const ShapeCase cases[] = {
        {core::OrganPipe, isOrganPipe},
        {core::Sawtooth, isSawtooth},
        {core::NearlySorted, isNearlySorted},
        {core::FewValues, hasFewValues},
    };
    for (const ShapeCase& c : cases) {
        for (const int n : {1, 2, 3, 10, 99, 100, 1000, 10000}) {
            const std::vector<Array> arrays = filled(c.mode, 3, n, 1234);
            for (std::size_t r = 0; r < arrays.size(); ++r) {
                const Array& a = arrays[r];
                SCOPED_TRACE(std::string(core::PresortWords[static_cast<int>(c.mode)]) +
                             ", n = " + std::to_string(n) + ", array " + std::to_string(r + 1));
                EXPECT_TRUE(c.holds(a, n));
                EXPECT_GE(*std::min_element(a.begin(), a.end()), -n);
                EXPECT_LE(*std::max_element(a.begin(), a.end()), n - 1);
            }
            if (n >= 100) {
                EXPECT_NE(arrays[0], arrays[1]) << "every array is drawn anew";
            }
        }
        // The same seed, the same arrays.
        EXPECT_EQ(filled(c.mode, 2, 500, 9), filled(c.mode, 2, 500, 9));
    }
}

// Beyond the window's sizes one array is filled at a time; a walk of a million steps as wide as
// the window's (up to n / 5) would leave 32 bits, so every mode must still give its shape.
TEST(ShapesTest, ArraysBeyondTheWindowsSizesKeepTheirShape)
{
    constexpr int N = 1'000'000;
    const auto ascending = [](const Array& a, int) {
        return std::is_sorted(a.begin(), a.end());
    };
    const ShapeCase cases[] = {
        {core::PresortMode::Random,
         [](const Array& a, int) {
             return descents(a) > N / 3;
         }},
        {core::PresortMode::Ascending, ascending},
        {core::PresortMode::Descending,
         [](const Array& a, int) {
             return std::is_sorted(a.rbegin(), a.rend());
         }},
        {core::PresortMode::Equal,
         [](const Array& a, int) {
             return std::adjacent_find(a.begin(), a.end(), std::not_equal_to{}) == a.end();
         }},
        {core::OrganPipe, isOrganPipe},
        {core::Sawtooth, isSawtooth},
        {core::NearlySorted, isNearlySorted},
        {core::FewValues, hasFewValues},
    };
    Array a(N);
    Array scratch(N);
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(core::PresortWords[static_cast<int>(c.mode)]);
        core::Random generator(77);
        core::fillPresortArray(a.data(), N, c.mode, generator, scratch.data());
        EXPECT_TRUE(c.holds(a, N));
        // A walk goes up and down by its steps, not in place.
        if (c.mode == core::PresortMode::Ascending)
            EXPECT_GT(std::int64_t{a.back()} - a.front(), std::int64_t{N});
    }
}

} // namespace

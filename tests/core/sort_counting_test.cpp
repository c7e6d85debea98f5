#include "core/arrays/random.h"
#include "core/sorting/sort_algorithms.h"
#include "core/sorting/sort_counting.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using Array = std::vector<std::int32_t>;
using core::Algorithm;

core::SortWorkspace& workspace()
{
    static core::SortWorkspace instance;
    return instance;
}

core::OperationCounter countRun(Algorithm algorithm, Array& a)
{
    core::OperationCounter counter;
    core::sortRun(algorithm, a.data(), static_cast<int>(a.size()), workspace(), counter);
    return counter;
}

std::uint64_t inversions(const Array& a)
{
    std::uint64_t count = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = i + 1; j < a.size(); ++j)
            count += a[i] > a[j] ? 1 : 0;
    return count;
}

struct CountCase
{
    Algorithm algorithm;
    const char* input;
    std::uint64_t comparisons;
    std::uint64_t exchanges;
};

// Worked out from each algorithm's definition of a comparison and an exchange or move by a
// separate plain model of it: Descending10 is 10..1, Mixed8 the array Quick-Sort's partition
// test traces by hand, Equal6 six sevens, Spread4 values too far apart for Index-Sort's
// table, so that it takes its byte-wise fallback (four placements of four elements).
const CountCase Cases[] = {
    {Algorithm::Bubble, "Descending10", 60, 45}, {Algorithm::Bubble, "Mixed8", 32, 11},
    {Algorithm::Bubble, "Equal6", 6, 0},         {Algorithm::Minimax, "Descending10", 45, 45},
    {Algorithm::Minimax, "Mixed8", 17, 11},      {Algorithm::Minimax, "Equal6", 5, 0},
    {Algorithm::Simple, "Descending10", 45, 45}, {Algorithm::Simple, "Mixed8", 28, 11},
    {Algorithm::Simple, "Equal6", 15, 0},        {Algorithm::Shell, "Descending10", 21, 13},
    {Algorithm::Shell, "Mixed8", 17, 9},         {Algorithm::Shell, "Equal6", 7, 0},
    {Algorithm::Quick, "Descending10", 39, 7},   {Algorithm::Quick, "Mixed8", 28, 7},
    {Algorithm::Quick, "Equal6", 15, 2},         {Algorithm::Bucket, "Descending10", 0, 20},
    {Algorithm::Bucket, "Mixed8", 0, 16},        {Algorithm::Bucket, "Equal6", 5, 12},
    {Algorithm::Index, "Descending10", 0, 10},   {Algorithm::Index, "Mixed8", 0, 8},
    {Algorithm::Index, "Equal6", 0, 6},          {Algorithm::Index, "Spread4", 0, 16},
    {Algorithm::Merge, "Descending10", 15, 40},  {Algorithm::Merge, "Mixed8", 17, 32},
    {Algorithm::Merge, "Equal6", 9, 24},         {Algorithm::Field, "Descending10", 100, 20},
    {Algorithm::Field, "Mixed8", 64, 16},        {Algorithm::Field, "Equal6", 36, 12},
};

Array input(const std::string& name)
{
    if (name == "Descending10")
        return {10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    if (name == "Mixed8")
        return {3, 7, 1, 6, 2, 5, 4, 8};
    if (name == "Equal6")
        return Array(6, 7);
    return {std::numeric_limits<std::int32_t>::max(), 0, std::numeric_limits<std::int32_t>::min(),
            -5};
}

TEST(SortCountingTest, CountsMatchTheDefinitionsOnSmallInputs)
{
    for (const CountCase& c : Cases) {
        SCOPED_TRACE(std::string(core::algorithmInfo(c.algorithm).name) + " on " + c.input);
        Array a = input(c.input);
        Array expected = a;
        std::sort(expected.begin(), expected.end());
        const core::OperationCounter counter = countRun(c.algorithm, a);
        EXPECT_EQ(a, expected);
        EXPECT_EQ(counter.comparisons, c.comparisons);
        EXPECT_EQ(counter.exchanges, c.exchanges);
    }
}

TEST(SortCountingTest, FirstBubblePassOnTenToOneExchangesNineTimes)
{
    Array a = input("Descending10");
    core::OperationCounter counter;
    EXPECT_TRUE(core::bubblePass(a.data(), 10, 1, counter));
    EXPECT_EQ(counter.comparisons, 10u);
    EXPECT_EQ(counter.exchanges, 9u);
}

// Exchanging neighbours removes exactly one inversion, so Bubble-Sort's exchanges and
// Minimax-Sort's moves both equal the input's inversions; on a long array this reaches the
// unrolled, carried pass of Bubble-Sort that the small inputs barely enter.
TEST(SortCountingTest, NeighbourExchangesEqualTheInversionsOfARandomArray)
{
    core::Random random(77);
    Array in(1000);
    for (auto& v : in)
        v = static_cast<std::int32_t>(random.draw(300));
    for (const Algorithm algorithm : {Algorithm::Bubble, Algorithm::Minimax}) {
        Array a = in;
        EXPECT_EQ(countRun(algorithm, a).exchanges, inversions(in))
            << core::algorithmInfo(algorithm).name;
        EXPECT_TRUE(std::is_sorted(a.begin(), a.end()));
    }
}

} // namespace

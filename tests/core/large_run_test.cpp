// Runs beyond the window's sizes: every tab at sizes whose passes, steps, counts and positions
// no longer fit 16 bits, and the fast tabs at MaxRunElements.
#include "core/arrays/random.h"
#include "core/sorting/sort_algorithms.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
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

// n values drawn from lowest .. lowest + span - 1.
Array randomArray(int n, std::int32_t lowest, std::uint32_t span, std::uint64_t seed)
{
    core::Random random(seed);
    Array a(static_cast<std::size_t>(n));
    for (std::int32_t& v : a)
        v = lowest + static_cast<std::int32_t>(random.draw(span));
    return a;
}

// Checks the numbering of passes and keeps what a test looks at: the last pass, the greatest
// step, and whether a step ever came before the first pass or past n.
struct PassLog
{
    explicit PassLog(int elements) : n(static_cast<std::uint32_t>(elements)) {}

    void pass(std::uint32_t p)
    {
        numberingBroken |= p != last + 1;
        last = p;
    }
    void step(std::uint32_t i)
    {
        stepsOutOfRange |= last == 0 || i < 1 || i > n;
        greatestStep = std::max(greatestStep, i);
    }
    void steps(std::uint32_t first, std::uint32_t final)
    {
        step(first);
        step(final);
    }

    std::uint32_t n;
    std::uint32_t last = 0;
    std::uint32_t greatestStep = 0;
    bool numberingBroken = false;
    bool stepsOutOfRange = false;
};

struct LargeCase
{
    Algorithm algorithm;
    const char* input;
    int n;
    // The last pass and the greatest step the definition gives, where they follow from the
    // input's shape; 0 where they do not.
    std::uint32_t lastPass;
    std::uint32_t greatestStep;
};

// Values within 65536 of each other, so that the quadratic tabs' kernels take 16-bit lanes,
// whose positions and counts are the first to overflow; ascending but for the smallest value
// last, whose insertion moves every other element; two values, whose counts pass 16 bits; and
// random values -n..n-1.
Array makeInput(const LargeCase& c)
{
    const std::string name = c.input;
    if (name == "narrow")
        return randomArray(c.n, -30000, 60000, 11);
    if (name == "smallestLast") {
        Array a(static_cast<std::size_t>(c.n));
        for (int i = 0; i < c.n; ++i)
            a[static_cast<std::size_t>(i)] = i;
        a.back() = -1;
        return a;
    }
    if (name == "twoValues")
        return randomArray(c.n, 7, 2, 12);
    return randomArray(c.n, -c.n, static_cast<std::uint32_t>(2 * c.n), 13);
}

class LargeRunTest : public testing::TestWithParam<LargeCase>
{
};

TEST_P(LargeRunTest, SortsAndNumbersEveryPassAndStep)
{
    const LargeCase& c = GetParam();
    const Array input = makeInput(c);
    Array a = input;
    PassLog log(c.n);
    const std::uint32_t last = core::sortRun(c.algorithm, a.data(), c.n, workspace(), log);

    Array expected = input;
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(a == expected);
    EXPECT_FALSE(log.numberingBroken);
    EXPECT_FALSE(log.stepsOutOfRange);
    EXPECT_EQ(last, log.last);
    if (c.lastPass != 0) {
        EXPECT_EQ(last, c.lastPass);
    }
    if (c.greatestStep != 0) {
        EXPECT_EQ(log.greatestStep, c.greatestStep);
    }
}

// clang-format off
const LargeCase LargeCases[] = {
    {Algorithm::Bubble,  "narrow",       100000,  0,      50000},
    {Algorithm::Minimax, "smallestLast", 70000,   69999,  69999},
    {Algorithm::Simple,  "narrow",       100000,  99999,  100000},
    {Algorithm::Field,   "narrow",       100000,  100000, 100000},
    {Algorithm::Shell,   "random",       1000000, 16,     1000000},
    {Algorithm::Quick,   "random",       1000000, 0,      0},
    {Algorithm::Merge,   "random",       1000000, 20,     1000000},
    {Algorithm::Bucket,  "twoValues",    200000,  2,      200000},
    {Algorithm::Index,   "twoValues",    200000,  2,      200000},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(BeyondSixteenBits, LargeRunTest, testing::ValuesIn(LargeCases),
                         [](const testing::TestParamInfo<LargeCase>& info) {
                             return std::string(core::algorithmInfo(info.param.algorithm).name) +
                                    "_" + info.param.input;
                         });

std::uint64_t mix(std::uint64_t x)
{
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// The same for any order of the same values.
std::uint64_t multisetOf(const Array& a)
{
    std::uint64_t sum = 0;
    for (const std::int32_t v : a)
        sum += mix(static_cast<std::uint32_t>(v));
    return sum;
}

// Sorting ten million elements takes the n log n and linear tabs a fraction of a second each;
// the quadratic ones would take days, and are held to their definitions above.
TEST(LargeRunTest, FastTabsSortMaxRunElements)
{
    const int n = core::MaxRunElements;
    const Array input = randomArray(n, -n, static_cast<std::uint32_t>(2 * n), 14);
    const std::uint64_t values = multisetOf(input);
    Array first;
    for (const Algorithm algorithm :
         {Algorithm::Index, Algorithm::Quick, Algorithm::Merge, Algorithm::Bucket}) {
        Array a = input;
        core::sortRun(algorithm, a.data(), n, workspace(), core::NoProgress{});
        if (first.empty()) {
            EXPECT_TRUE(std::is_sorted(a.begin(), a.end()));
            EXPECT_EQ(multisetOf(a), values);
            first = std::move(a);
        } else {
            EXPECT_TRUE(a == first) << core::algorithmInfo(algorithm).name;
        }
    }
}

// Every tab takes every size up to MaxRunElements, the quadratic ones too, whose runs there
// would take days: their workspace is made for it without sorting. Beyond, and below zero,
// each is refused with a reason before anything runs.
TEST(LargeRunTest, EveryTabTakesMaxRunElementsAndRefusesMore)
{
    for (const core::AlgorithmInfo& tab : core::Algorithms) {
        EXPECT_EQ(core::cannotSort(tab.algorithm, 0), std::nullopt) << tab.name;
        EXPECT_EQ(core::cannotSort(tab.algorithm, core::MaxRunElements), std::nullopt) << tab.name;
        EXPECT_NO_THROW(workspace().reserve(tab.algorithm, core::MaxRunElements)) << tab.name;
        EXPECT_EQ(core::cannotSort(tab.algorithm, core::MaxRunElements + std::int64_t{1}),
                  std::string(tab.caption) +
                      " sortiert höchstens 10.000.000 Elemente, nicht 10.000.001.");
    }
    EXPECT_EQ(core::cannotSort(Algorithm::Quick, std::int64_t{1} << 40),
              "Quick-Sort sortiert höchstens 10.000.000 Elemente, nicht 1.099.511.627.776.");
    EXPECT_EQ(core::cannotSort(Algorithm::Merge, -1),
              "Die Zahl der Elemente kann nicht negativ sein (-1).");
    EXPECT_EQ(core::cannotSort(Algorithm::Merge, std::numeric_limits<std::int64_t>::min()),
              "Die Zahl der Elemente kann nicht negativ sein (-9.223.372.036.854.775.808).");
    EXPECT_EQ(core::cannotSort(static_cast<Algorithm>(9), 10),
              "Einen Algorithmus mit der Nummer 9 gibt es nicht.");
}

} // namespace

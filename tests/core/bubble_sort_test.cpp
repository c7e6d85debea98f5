/*
 * Checks the two-ended bubble sort against a plain reference pass defined here and against
 * std::sort. Each input is sorted by bubbleSortRun, by repeated reference passes and by std::sort.
 * All three results must agree, and so must the pass counts of the first two. Progress calls are
 * recorded and compared with the sequence a run of that many passes should produce: each pass,
 * then its steps. Inputs are fixed examples, the program's own fill modes, random arrays of many
 * sizes and int32 extremes.
 */
#include "core/arrays/fill.h"
#include "core/arrays/random.h"
#include "core/sorting/bubble_sort.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <ostream>
#include <vector>

namespace {

using Array = std::vector<std::int32_t>;

constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

// The pass as plainly written, one compare and swap at a time; returns the exchanges made.
int referencePass(Array& a)
{
    const int n = static_cast<int>(a.size());
    int exchanges = 0;
    // Step i compares pair (i-1, i) from the front and pair (n-i-1, n-i) from the back, so n/2
    // steps reach every adjacent pair. For n=4, pair (1,2) is compared twice; for n=5, each pair
    // is compared once.
    for (int i = 1; i <= n / 2; ++i) {
        if (a[i - 1] > a[i]) {
            std::swap(a[i - 1], a[i]);
            ++exchanges;
        }
        if (a[n - i] < a[n - i - 1]) {
            std::swap(a[n - i - 1], a[n - i]);
            ++exchanges;
        }
    }
    return exchanges;
}

int referenceRun(Array& a)
{
    int p = 0;
    // The count includes the final pass that exchanges nothing, so a sorted or empty array gives
    // 1.
    do
        ++p;
    while (referencePass(a) > 0);
    return p;
}

// Records every notification as (true, pass) or (false, step).
struct RecordingProgress
{
    void pass(std::uint32_t p) { events.emplace_back(true, p); }
    void step(std::uint32_t i) { events.emplace_back(false, i); }
    std::vector<std::pair<bool, std::uint32_t>> events;
};

// For 2 passes on 4 elements this gives pass 1, steps 1 and 2, pass 2, steps 1 and 2.
std::vector<std::pair<bool, std::uint32_t>> expectedEvents(int passes, int n)
{
    std::vector<std::pair<bool, std::uint32_t>> events;
    for (int p = 1; p <= passes; ++p) {
        events.emplace_back(true, static_cast<std::uint32_t>(p));
        for (int i = 1; i <= n / 2; ++i)
            events.emplace_back(false, static_cast<std::uint32_t>(i));
    }
    return events;
}

// Sorts with bubbleSortRun and checks the result against std::sort and the reference's passes.
void expectRunMatchesReference(const Array& input)
{
    Array actual = input;
    const std::uint32_t passes =
        core::bubbleSortRun(actual.data(), static_cast<int>(actual.size()), core::NoProgress{});
    Array reference = input;
    const int referencePasses = referenceRun(reference);
    Array sorted = input;
    std::sort(sorted.begin(), sorted.end());
    // Stops here if the reference fails to sort, since its pass count would then prove nothing.
    ASSERT_EQ(reference, sorted) << "the reference itself must sort";
    EXPECT_EQ(actual, sorted);
    EXPECT_EQ(passes, referencePasses);
}

Array randomArray(int n, std::uint64_t seed)
{
    core::Random random(seed);
    Array a(static_cast<std::size_t>(n));
    for (auto& v : a)
        v = static_cast<std::int32_t>(random.draw(static_cast<std::uint32_t>(2 * n + 1))) - n;
    return a;
}

struct PassCase
{
    Array input;
    int exchanges;
    Array afterOnePass;
    Array afterTwoPasses; // empty: not checked
};

class BubblePassTest : public ::testing::TestWithParam<PassCase>
{
};

TEST_P(BubblePassTest, OnePassExchangesAndMovesExactly)
{
    const PassCase& c = GetParam();
    Array reference = c.input;
    EXPECT_EQ(referencePass(reference), c.exchanges);
    EXPECT_EQ(reference, c.afterOnePass);

    Array a = c.input;
    const int n = static_cast<int>(a.size());
    // Passes are numbered 1 then 2, as a run would number them; each example pass exchanges
    // something.
    EXPECT_TRUE(core::bubblePass(a.data(), n, 1, core::NoProgress{}));
    EXPECT_EQ(a, c.afterOnePass);
    if (!c.afterTwoPasses.empty()) {
        EXPECT_TRUE(core::bubblePass(a.data(), n, 2, core::NoProgress{}));
        EXPECT_EQ(a, c.afterTwoPasses);
    }
}

// Descending 10..1: 10 travels right and 1 travels left until they cross in the middle. That takes
// 8 exchanges in steps 1 to 4 and 1 in step 5, 9 in all. The second case has no two-pass result,
// so only its first pass is checked.
INSTANTIATE_TEST_SUITE_P(Examples, BubblePassTest,
                         ::testing::Values(PassCase{{10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
                                                    9,
                                                    {9, 8, 7, 6, 1, 10, 5, 4, 3, 2},
                                                    {8, 7, 6, 1, 2, 9, 10, 5, 4, 3}},
                                           PassCase{{3, -7, 0, 12, -7, 5, 5, 1, -20, 4},
                                                    7,
                                                    {-7, 0, 3, -7, -20, 12, 5, 5, 1, 4},
                                                    {}}));

struct RunCase
{
    core::PresortMode mode;
    int elements;
};

std::ostream& operator<<(std::ostream& out, const RunCase& c)
{
    return out << "mode " << static_cast<int>(c.mode) << ", " << c.elements << " elements";
}

// One store for the suite: filling goes through the program's own fill.
class BubbleRunTest : public ::testing::TestWithParam<RunCase>
{
protected:
    // One store serves the whole suite. Each case sets ArrayCount and ElementCount, fills, and
    // reads back only array 1 up to its element count.
    static void SetUpTestSuite() { s_store = std::make_unique<core::ArrayStore>(); }
    static void TearDownTestSuite() { s_store.reset(); }
    static inline std::unique_ptr<core::ArrayStore> s_store;
};

TEST_P(BubbleRunTest, SortsEveryPresortLikeTheReference)
{
    const RunCase c = GetParam();
    s_store->ArrayCount = 1;
    s_store->ElementCount = static_cast<std::uint16_t>(c.elements);
    // Size and mode together give each case its own seed: for 100 elements it is 3100 plus the
    // mode's value.
    core::Random generator(static_cast<std::uint64_t>(c.elements) * 31 + static_cast<int>(c.mode));
    core::fillArrays(*s_store, static_cast<int>(c.mode), generator);
    const std::int32_t* a = s_store->UnsortedArrays.array(1);
    expectRunMatchesReference(Array(a, a + c.elements));
}

std::vector<RunCase> runCases()
{
    std::vector<RunCase> cases;
    for (const auto mode : {core::PresortMode::Random, core::PresortMode::Ascending,
                            core::PresortMode::Descending, core::PresortMode::Equal})
        for (const int elements : {10, 100, 200, 500, 1000})
            cases.push_back({mode, elements});
    // Four modes by five sizes make 20 cases; one random case of 10000 elements makes 21.
    cases.push_back({core::PresortMode::Random, 10000});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Presorts, BubbleRunTest, ::testing::ValuesIn(runCases()));

class BubbleEdgeTest : public ::testing::TestWithParam<Array>
{
};

TEST_P(BubbleEdgeTest, SortsTinyAndExtremeArrays)
{
    expectRunMatchesReference(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Edges, BubbleEdgeTest,
                         ::testing::Values(Array{}, Array{5}, Array{2, 1}, Array{Max, 0, Min},
                                           Array{3, Min, Max, -1, Min},
                                           Array{Max, Max, Min, Min, 0, Max},
                                           Array{Min, Max, Min, Max, Min, Max, Min},
                                           Array{1, 1, 0}));

TEST(BubbleSortRunTest, RandomArraysOfOddAndEvenSizesMatchTheReference)
{
    // Sizes 0 to 70 cover both odd and even lengths. The seed seed*1000+n differs for every size
    // and seed.
    for (int n = 0; n <= 70; ++n)
        for (std::uint64_t seed = 1; seed <= 3; ++seed)
            expectRunMatchesReference(randomArray(n, seed * 1000 + static_cast<std::uint64_t>(n)));
    for (const int n : {255, 256, 1001})
        expectRunMatchesReference(randomArray(n, static_cast<std::uint64_t>(n)));
}

TEST(BubbleSortRunTest, SortedAndEqualArraysEndAfterOneFullyNotifiedPass)
{
    // Sorted, all-equal, and ordered extremes each end after one exchange-free pass. That pass
    // notifies steps 1 to n/2, for example 1 to 5 for the ten fours.
    for (const Array& input : {Array{-3, 0, 0, 7, 9}, Array(10, 4), Array{Min, Max}}) {
        Array a = input;
        RecordingProgress progress;
        EXPECT_EQ(core::bubbleSortRun(a.data(), static_cast<int>(a.size()), progress), 1);
        EXPECT_EQ(a, input);
        EXPECT_EQ(progress.events, expectedEvents(1, static_cast<int>(a.size())));
    }
}

TEST(BubbleSortRunTest, NotifiesEveryPassThenItsStepsInOrder)
{
    // Sizes 0 and 1 have no steps, so their only events are pass notifications.
    for (const int n : {0, 1, 9, 10}) {
        Array a = randomArray(n, 99);
        Array reference = a;
        const int referencePasses = referenceRun(reference);
        RecordingProgress progress;
        const std::uint32_t last = core::bubbleSortRun(a.data(), n, progress);
        EXPECT_EQ(last, referencePasses);
        EXPECT_EQ(progress.events, expectedEvents(last, n)) << n << " elements";
    }
}

} // namespace

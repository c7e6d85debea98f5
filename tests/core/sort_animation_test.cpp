// The animation shows what is counted: replaying the operations a run's definition hands over
// through the stream gives the sorted array, the counting run's figures and the passes the
// window announces, whatever the buffer's size; stepping, skipping to a pass and resetting do
// what they say; and ending an animation in the middle ends its producer.
#include "core/arrays/random.h"
#include "core/arrays/shapes.h"
#include "core/sorting/sort_algorithms.h"
#include "core/watching/sort_animation.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using core::Algorithm;
using Array = std::vector<std::int32_t>;

Array filled(core::PresortMode mode, int n, std::uint64_t seed)
{
    static const auto store = std::make_unique<core::ArrayStore>();
    store->ArrayCount = 1;
    store->ElementCount = static_cast<std::uint16_t>(n);
    core::Random generator(seed);
    core::fillPresort(*store, mode, generator);
    return Array(store->UnsortedArrays.array(1), store->UnsortedArrays.array(1) + n);
}

// The passes a run announces, each with its last step, as the window's bars show them.
struct PassLog
{
    void pass(std::uint32_t) { lastSteps.push_back(0); }
    void step(std::uint32_t i) { lastSteps.back() = i; }
    void steps(std::uint32_t, std::uint32_t last) { lastSteps.back() = last; }
    std::vector<std::uint32_t> lastSteps;
};

struct Expected
{
    Array sorted;
    core::OperationCounter counts;
    std::vector<std::uint32_t> lastSteps;
};

Expected expectedRun(Algorithm algorithm, const Array& input)
{
    Expected e;
    core::SortWorkspace workspace;
    e.sorted = input;
    core::sortRun(algorithm, e.sorted.data(), static_cast<int>(input.size()), workspace, e.counts);
    Array shown = input;
    PassLog log;
    core::sortRun(algorithm, shown.data(), static_cast<int>(input.size()), workspace, log);
    e.lastSteps = log.lastSteps;
    return e;
}

// The passes the stream hands over, each with its last step.
std::vector<std::uint32_t> streamedPasses(Algorithm algorithm, const Array& input,
                                          core::StreamCapacity capacity)
{
    core::OperationStream stream(algorithm, input, capacity);
    std::vector<std::uint32_t> lastSteps;
    for (auto chunk = stream.next(); !chunk.empty(); chunk = stream.next())
        for (const core::Operation& operation : chunk) {
            if (operation.kind == core::OperationKind::Pass)
                lastSteps.push_back(0);
            else if (operation.kind == core::OperationKind::Step)
                lastSteps.back() = static_cast<std::uint32_t>(operation.a);
        }
    EXPECT_TRUE(stream.ranToEnd());
    EXPECT_EQ(stream.lastPass(), lastSteps.size());
    return lastSteps;
}

// Advances in uneven bites, as a picture at changing speeds does.
void playToEnd(core::SortAnimation& animation)
{
    std::uint64_t bite = 1;
    while (!animation.state().finished) {
        animation.advance(bite);
        bite = bite % 7 + 1;
    }
}

TEST(SortAnimationTest, ReplayGivesTheSortedArrayTheCountsAndThePassesOfTheRun)
{
    // A small buffer hands over many times in the longer runs; the shortest end in one chunk.
    const core::StreamCapacity tiny{64, 3};
    for (int k = 0; k < core::AlgorithmCount; ++k) {
        const auto algorithm = static_cast<Algorithm>(k);
        for (int mode = 0; mode < core::PresortModeCount; ++mode) {
            for (const int n : {2, 3, 10, 37, 100}) {
                const Array input = filled(core::PresortMode{mode}, n, 17);
                const Expected e = expectedRun(algorithm, input);
                core::SortAnimation animation(algorithm, input, tiny);
                playToEnd(animation);
                const auto& s = animation.state();
                const std::string where = std::string(core::algorithmInfo(algorithm).name) + ", " +
                                          core::PresortWords[std::size_t(mode)] + ", " +
                                          std::to_string(n) + " elements";
                ASSERT_EQ(s.values, e.sorted) << where;
                ASSERT_EQ(s.comparisons, e.counts.comparisons) << where;
                ASSERT_EQ(s.exchanges, e.counts.exchanges) << where;
                ASSERT_EQ(s.pass, e.lastSteps.size()) << where;
                ASSERT_EQ(s.finalFront, n) << where;
                ASSERT_EQ(streamedPasses(algorithm, input, tiny), e.lastSteps) << where;
            }
        }
    }
}

// Pass by pass, the animation stops exactly at each announcement, and reaches the run's result
// and counts in the end.
TEST(SortAnimationTest, NextPassStopsAtEveryAnnouncement)
{
    for (int k = 0; k < core::AlgorithmCount; ++k) {
        const auto algorithm = static_cast<Algorithm>(k);
        const Array input = filled(core::PresortMode{0}, 50, 3);
        const Expected e = expectedRun(algorithm, input);
        core::SortAnimation animation(algorithm, input, {16, 3});
        for (std::size_t p = 1; p <= e.lastSteps.size(); ++p) {
            animation.advanceToNextPass();
            ASSERT_EQ(animation.state().pass, p) << core::algorithmInfo(algorithm).name;
        }
        animation.advanceToNextPass();
        ASSERT_TRUE(animation.state().finished);
        ASSERT_EQ(animation.state().values, e.sorted);
        ASSERT_EQ(animation.state().comparisons, e.counts.comparisons);
    }
}

// One step is one counted operation, shown as the last one; reset goes back to the input
// and plays the same run again.
TEST(SortAnimationTest, SingleStepsAndResetShowTheSameRun)
{
    const Array input = {5, 1, 4, 2, 3};
    core::SortAnimation animation(Algorithm::Bubble, input, {4, 3});
    ASSERT_EQ(animation.advance(1), 1u);
    const auto& s = animation.state();
    EXPECT_EQ(s.comparisons, 1u);
    EXPECT_EQ(s.last, core::OperationKind::Compare);
    EXPECT_EQ(s.first, 0);
    EXPECT_EQ(s.other, 1);
    ASSERT_EQ(animation.advance(1), 1u);
    EXPECT_EQ(s.last, core::OperationKind::Exchange);
    EXPECT_EQ((Array{1, 5, 4, 2, 3}), s.values);
    animation.advance(1000);
    ASSERT_TRUE(s.finished);
    const std::uint64_t comparisons = s.comparisons;

    animation.reset();
    EXPECT_EQ(animation.state().values, input);
    EXPECT_EQ(animation.state().comparisons, 0u);
    EXPECT_FALSE(animation.state().finished);
    animation.advance(1000);
    EXPECT_EQ(animation.state().comparisons, comparisons);
    EXPECT_EQ(animation.state().values, (Array{1, 2, 3, 4, 5}));
}

// Bubble-Sort of 10000 descending elements would take 5·10^7 comparisons: the producer waits
// at the full buffer, and ending the stream ends it there rather than after the run.
TEST(SortAnimationTest, CancellingInTheMiddleEndsTheProducer)
{
    Array input(10000);
    for (int i = 0; i < 10000; ++i)
        input[std::size_t(i)] = 10000 - i;
    core::OperationStream stream(Algorithm::Bubble, input, {64, 3});
    ASSERT_FALSE(stream.next().empty());
    stream.cancel();
    EXPECT_FALSE(stream.ranToEnd());
    EXPECT_TRUE(stream.next().empty());
    // Destroying an animation in the middle joins its producer too (the sanitizers watch).
    auto animation = std::make_unique<core::SortAnimation>(Algorithm::Field, input);
    animation->advance(100);
    animation.reset();
}

// Index-Sort's count table spans the value range, which a loaded array may spread over 2^25
// values: the animation keeps only the slots in use beyond the second field's n places.
TEST(SortAnimationTest, WideValueRangesAnimateWithoutATableOfTheirSpan)
{
    const Array input = {30'000'000, -3, 7, 0, 29'999'999, -3};
    core::SortAnimation animation(Algorithm::Index, input, {8, 3});
    animation.advance(1'000'000);
    ASSERT_TRUE(animation.state().finished);
    EXPECT_EQ(animation.state().values, (Array{-3, -3, 0, 7, 29'999'999, 30'000'000}));
}

} // namespace

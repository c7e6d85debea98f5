#include "core/arrays/fill.h"
#include "core/arrays/random.h"
#include "core/measuring/timed_run.h"
#include "core/sorting/sort_algorithms.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Array = std::vector<std::int32_t>;
using core::Algorithm;
using core::PresortMode;

constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

// The workspace is reused by every case, as the program reuses its one: a run that leaves
// something behind in it spoils a later case.
core::SortWorkspace& workspace()
{
    static core::SortWorkspace instance;
    return instance;
}

enum class Pattern { Random, Ascending, Descending, Equal, PipeOrgan, Extremes, Fill };

struct Input
{
    std::string name;
    Pattern pattern;
    int n;
    PresortMode mode = PresortMode::Random; // for Pattern::Fill
};

// What fillArrays writes into one array of 10000 elements in each presort mode: the widest
// value ranges the program produces.
const Array& fillOutput(PresortMode mode)
{
    static const std::array<Array, 4> outputs = [] {
        std::array<Array, 4> out;
        const auto store = std::make_unique<core::ArrayStore>();
        store->ArrayCount = 1;
        store->ElementCount = core::MaxElements;
        for (int m = 0; m < 4; ++m) {
            core::Random generator(4711 + static_cast<std::uint64_t>(m));
            core::fillArrays(*store, m, generator);
            const std::int32_t* a = store->UnsortedArrays.array(1);
            out[static_cast<std::size_t>(m)] = Array(a, a + core::MaxElements);
        }
        return out;
    }();
    return outputs[static_cast<std::size_t>(mode)];
}

Array makeInput(const Input& input)
{
    const int n = input.n;
    if (input.pattern == Pattern::Fill)
        return fillOutput(input.mode);
    core::Random random(static_cast<std::uint64_t>(n) * 131 +
                        static_cast<std::uint64_t>(input.pattern));
    const auto bound = static_cast<std::uint32_t>(2 * n);
    Array a(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::int32_t& v = a[static_cast<std::size_t>(i)];
        switch (input.pattern) {
        case Pattern::Random:
            v = static_cast<std::int32_t>(random.draw(bound)) - n;
            break;
        case Pattern::Ascending:
            v = i - n / 2;
            break;
        case Pattern::Descending:
            v = n / 2 - i;
            break;
        case Pattern::Equal:
            v = 7;
            break;
        case Pattern::PipeOrgan:
            v = std::min(i, n - 1 - i);
            break;
        case Pattern::Extremes:
            v = i % 2 == 0 ? Min + static_cast<std::int32_t>(random.draw(bound))
                           : Max - static_cast<std::int32_t>(random.draw(bound));
            break;
        case Pattern::Fill:
            break;
        }
    }
    return a;
}

std::vector<Input> inputs()
{
    const std::pair<Pattern, const char*> patterns[] = {
        {Pattern::Random, "Random"},         {Pattern::Ascending, "Ascending"},
        {Pattern::Descending, "Descending"}, {Pattern::Equal, "Equal"},
        {Pattern::PipeOrgan, "PipeOrgan"},   {Pattern::Extremes, "Extremes"}};
    std::vector<Input> out;
    for (const auto& [pattern, name] : patterns)
        for (const int n : {1, 2, 3, 5, 10, 100, 10000})
            out.push_back({name + std::to_string(n), pattern, n});
    const std::pair<PresortMode, const char*> modes[] = {
        {PresortMode::Random, "FillRandom"},
        {PresortMode::Ascending, "FillAscending"},
        {PresortMode::Descending, "FillDescending"},
        {PresortMode::Equal, "FillEqual"}};
    for (const auto& [mode, name] : modes)
        out.push_back({std::string(name) + "10000", Pattern::Fill, core::MaxElements, mode});
    return out;
}

bool isQuadratic(Algorithm algorithm)
{
    return algorithm == Algorithm::Bubble || algorithm == Algorithm::Minimax ||
           algorithm == Algorithm::Simple || algorithm == Algorithm::Field;
}

std::vector<Algorithm> allAlgorithms()
{
    std::vector<Algorithm> out;
    for (int k = 0; k < core::AlgorithmCount; ++k)
        out.push_back(static_cast<Algorithm>(k));
    return out;
}

// Checks the notification contract as the run goes, rather than storing up to 10^8 events.
struct ContractProgress
{
    explicit ContractProgress(int elements) : n(elements) {}

    void pass(std::uint32_t p)
    {
        passesOutOfOrder += p != lastPass + 1 ? 1 : 0;
        lastPass = p;
    }
    void step(std::uint32_t i)
    {
        stepsOutOfRange += lastPass == 0 || i < 1 || i > static_cast<std::uint32_t>(n) ? 1 : 0;
        ++steps;
    }

    int n;
    std::uint32_t lastPass = 0;
    long passesOutOfOrder = 0;
    long stepsOutOfRange = 0;
    long long steps = 0;
};

// Where sorted and expected first differ, for a readable failure on 10000 elements.
std::string firstDifference(const Array& actual, const Array& expected)
{
    if (actual.size() != expected.size())
        return "size " + std::to_string(actual.size()) + " instead of " +
               std::to_string(expected.size());
    const auto at = std::mismatch(actual.begin(), actual.end(), expected.begin());
    if (at.first == actual.end())
        return "none";
    return "element " + std::to_string(at.first - actual.begin() + 1) + " is " +
           std::to_string(*at.first) + ", expected " + std::to_string(*at.second);
}

// Sorts a copy of input with sortRun and checks the result against std::sort and the
// notifications against the contract every algorithm shares.
void expectSortsUnderContract(Algorithm algorithm, const Array& input)
{
    Array a = input;
    const int n = static_cast<int>(a.size());
    ContractProgress progress(n);
    const std::uint32_t last = core::sortRun(algorithm, a.data(), n, workspace(), progress);

    Array expected = input;
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(a == expected) << "first difference: " << firstDifference(a, expected);
    EXPECT_GE(progress.lastPass, 1) << "no pass notified";
    EXPECT_EQ(progress.passesOutOfOrder, 0) << "passes must be 1, 2, 3, ...";
    EXPECT_EQ(progress.stepsOutOfRange, 0) << "steps must follow a pass and lie in 1.." << n;
    EXPECT_EQ(last, progress.lastPass);
}

struct SortCase
{
    Algorithm algorithm;
    Input input;
};

class SortRunTest : public ::testing::TestWithParam<SortCase>
{
};

TEST_P(SortRunTest, SortsAndNotifiesWithinTheContract)
{
    const SortCase& c = GetParam();
    expectSortsUnderContract(c.algorithm, makeInput(c.input));
}

std::vector<SortCase> sortCases()
{
    std::vector<SortCase> cases;
    for (const Algorithm algorithm : allAlgorithms())
        for (const Input& input : inputs())
            // The quadratic ones take long in a debug build; one full-size array each.
            if (!isQuadratic(algorithm) || input.n < core::MaxElements ||
                input.name == "Random10000")
                cases.push_back({algorithm, input});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AllAlgorithms, SortRunTest, ::testing::ValuesIn(sortCases()),
                         [](const ::testing::TestParamInfo<SortCase>& info) {
                             return std::string(core::algorithmInfo(info.param.algorithm).name) +
                                    "_" + info.param.input.name;
                         });

TEST(SortRunTest, EmptyArrayIsOnePassWithoutSteps)
{
    for (const Algorithm algorithm : allAlgorithms()) {
        std::int32_t untouched = 42;
        ContractProgress progress(0);
        EXPECT_EQ(core::sortRun(algorithm, &untouched, 0, workspace(), progress), 1)
            << core::algorithmInfo(algorithm).name;
        EXPECT_EQ(progress.steps, 0) << core::algorithmInfo(algorithm).name;
        EXPECT_EQ(untouched, 42) << core::algorithmInfo(algorithm).name;
    }
}

// --- Passes and steps as each algorithm defines them ----------------------------------------

using Events = std::vector<std::pair<bool, std::uint32_t>>;

// Records every notification as (true, pass) or (false, step).
struct RecordingProgress
{
    void pass(std::uint32_t p) { events.emplace_back(true, p); }
    void step(std::uint32_t i) { events.emplace_back(false, i); }
    Events events;
};

// The notifications each algorithm's definition of pass and step implies for this input.
// Quick-Sort's depend on every partition, so its contract and bounds are checked elsewhere.
Events expectedEvents(Algorithm algorithm, const Array& in)
{
    const int n = static_cast<int>(in.size());
    Events e;
    auto pass = [&](int p) {
        e.emplace_back(true, static_cast<std::uint32_t>(p));
    };
    auto steps = [&](int from, int to) {
        for (int i = from; i <= to; ++i)
            e.emplace_back(false, static_cast<std::uint32_t>(i));
    };
    switch (algorithm) {
    case Algorithm::Minimax:
        // Inserting element k+1 moves every greater element in front of it.
        for (int k = 1; k < n; ++k) {
            pass(k);
            steps(1, static_cast<int>(std::count_if(in.begin(), in.begin() + k, [&](auto v) {
                      return v > in[static_cast<std::size_t>(k)];
                  })));
        }
        break;
    case Algorithm::Simple:
        for (int i = 1; i < n; ++i) {
            pass(i);
            steps(i + 1, n);
        }
        break;
    case Algorithm::Shell: {
        int p = 0;
        for (const int gap : {7983, 3548, 1577, 701, 301, 132, 57, 23, 10, 4, 1})
            if (gap < n) {
                pass(++p);
                steps(gap + 1, n);
            }
        break;
    }
    case Algorithm::Bucket:
        pass(1);
        steps(1, n);
        pass(2);
        steps(1, n);
        break;
    case Algorithm::Index: {
        const auto [lowest, highest] = std::minmax_element(in.begin(), in.end());
        const int passes = core::detail::indexSortFits(*lowest, *highest) ? 2 : 5;
        for (int p = 1; p <= passes; ++p) {
            pass(p);
            steps(1, n);
        }
        break;
    }
    case Algorithm::Merge: {
        int p = 0;
        for (int width = 1; width < n; width *= 2) {
            pass(++p);
            steps(1, n);
        }
        break;
    }
    case Algorithm::Field:
        for (int i = 1; i <= n; ++i) {
            pass(i);
            steps(1, n);
        }
        break;
    default:
        break;
    }
    return e;
}

class DefinedStepsTest : public ::testing::TestWithParam<Algorithm>
{
};

TEST_P(DefinedStepsTest, PassesAndStepsFollowTheDefinition)
{
    const Algorithm algorithm = GetParam();
    std::vector<Input> cases = {{"Random10", Pattern::Random, 10},
                                {"Random37", Pattern::Random, 37},
                                {"Extremes12", Pattern::Extremes, 12}};
    if (!isQuadratic(algorithm))
        cases.push_back({"Random10000", Pattern::Random, core::MaxElements});
    for (const Input& input : cases) {
        const Array in = makeInput(input);
        Array a = in;
        RecordingProgress progress;
        const std::uint32_t last =
            core::sortRun(algorithm, a.data(), static_cast<int>(a.size()), workspace(), progress);
        const Events expected = expectedEvents(algorithm, in);
        EXPECT_TRUE(std::is_sorted(a.begin(), a.end())) << input.name;
        EXPECT_TRUE(progress.events == expected) << input.name << ": " << progress.events.size()
                                                 << " events instead of " << expected.size();
        const auto lastPass = std::find_if(expected.rbegin(), expected.rend(),
                                           [](const auto& ev) { return ev.first; });
        ASSERT_NE(lastPass, expected.rend()) << input.name;
        EXPECT_EQ(last, lastPass->second) << input.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Algorithms, DefinedStepsTest,
                         ::testing::Values(Algorithm::Minimax, Algorithm::Simple, Algorithm::Shell,
                                           Algorithm::Bucket, Algorithm::Index, Algorithm::Merge,
                                           Algorithm::Field),
                         [](const ::testing::TestParamInfo<Algorithm>& info) {
                             return std::string(core::algorithmInfo(info.param).name);
                         });

// --- Quick-Sort's partitioning ----------------------------------------------------------------

TEST(QuickSortTest, StaysNearNLogNOnPresortedEqualAndPipeOrganArrays)
{
    const int n = core::MaxElements;
    // A quadratic split would need about n * n / 4 steps; the pipe organ, which the median of
    // three serves worst, takes about 2.8 * n * log2(n).
    const double bound = 4.0 * n * std::log2(n);
    for (const Pattern pattern : {Pattern::Random, Pattern::Ascending, Pattern::Descending,
                                  Pattern::Equal, Pattern::PipeOrgan}) {
        Array a = makeInput({"", pattern, n});
        ContractProgress progress(n);
        const std::uint32_t last = core::quickSortRun(a.data(), n, workspace(), progress);
        EXPECT_TRUE(std::is_sorted(a.begin(), a.end()));
        EXPECT_LE(static_cast<double>(progress.steps), bound)
            << "pattern " << static_cast<int>(pattern);
        // Every pass splits a range of two or more elements for good.
        EXPECT_LT(last, n);
    }
}

// Per pass: the steps in ascending order and the last one announced. A pass may announce its
// steps in any order, as long as the window's step bar ends where the plain scans end.
using PassSteps = std::vector<std::pair<std::vector<std::uint32_t>, std::uint32_t>>;

PassSteps stepsPerPass(const Events& events)
{
    PassSteps out;
    for (const auto& [isPass, number] : events) {
        if (isPass) {
            out.push_back({{}, 0});
        } else if (!out.empty()) {
            out.back().first.push_back(number);
            out.back().second = number;
        }
    }
    for (auto& pass : out)
        std::sort(pass.first.begin(), pass.first.end());
    return out;
}

TEST(QuickSortTest, PartitionsAsDefinedOnASmallExample)
{
    // Traced by hand. Pass 1: pivot 6 (of 3, 6, 8); the scans look at positions 2 and 7
    // (exchange), 3, 4 and 6 (exchange), 5, 6 and 5, splitting 1..5 from 6..8. Pass 2: 6..8
    // is three elements, sorted by the median alone. Pass 3: 1..5, now 3 4 1 5 2, pivot 2 (of
    // 3, 1, 2); scans 2 and 4, 3 (exchange), 3 and 2. Passes 4 and 5: 1..2 and 3..5.
    Array a = {3, 7, 1, 6, 2, 5, 4, 8};
    RecordingProgress progress;
    EXPECT_EQ(core::quickSortRun(a.data(), 8, workspace(), progress), 5);
    EXPECT_EQ(a, (Array{1, 2, 3, 4, 5, 6, 7, 8}));
    const PassSteps expected = {
        {{2, 3, 4, 5, 5, 6, 6, 7}, 5}, {{}, 0}, {{2, 2, 3, 3, 4}, 2}, {{}, 0}, {{}, 0}};
    EXPECT_EQ(stepsPerPass(progress.events), expected);
}

// --- Bucket-Sort's buckets -------------------------------------------------------------------

// The buckets come from double arithmetic; a bucket one off would go unnoticed in the result,
// since the insertion puts every element in place anyway.
TEST(BucketSortTest, FindsTheBucketsOfTheIntegerDivisionAtEveryBucketEdge)
{
    struct Range
    {
        std::int32_t lowest;
        std::int32_t highest;
        int n;
        // The buckets whose edges are tried, all of them where 0.
        std::int64_t firstBucket = 0;
        std::int64_t lastBucket = 0;
    };
    // clang-format off
    const Range ranges[] = {
        {-10000,           9999, 10000},  // the fill's random values
        {Min,              Max,  10000},  // the widest span, 2^32
        {Min,              Max,  9973},
        {Min + 1,          Max,  9999},
        {0,                29999, 10000}, // every third value starts a bucket
        {-500000,          499999, 7000},  // buckets 142 6/7 values wide
        {0,                2,    10000},  // more buckets than values
        {Max - 12345,      Max,  7},
        {-1,               -1,   2},
        // width * n beyond 2^53, where the double quotient of 396225326 is one too high
        {Min,              Max - 12345, core::MaxRunElements, 5922500, 5922600},
    };
    // clang-format on
    for (const Range& r : ranges) {
        const std::int64_t width = std::int64_t{r.highest} - r.lowest + 1;
        // The first value of every bucket and the one before it, where a rounding error
        // would show.
        Array edges = {r.lowest, r.highest};
        const std::int64_t lastBucket = r.lastBucket != 0 ? r.lastBucket : r.n - 1;
        for (std::int64_t b = std::max<std::int64_t>(r.firstBucket, 1); b <= lastBucket; ++b) {
            const std::int64_t first = r.lowest + (b * width + r.n - 1) / r.n;
            for (const std::int64_t v : {first - 1, first})
                if (v >= r.lowest && v <= r.highest)
                    edges.push_back(static_cast<std::int32_t>(v));
        }
        // The run makes as many buckets as it has elements, so the edges go n at a time.
        const auto n = static_cast<std::size_t>(r.n);
        for (std::size_t start = 0; start < edges.size(); start += n) {
            Array values(n, r.lowest);
            std::copy(edges.begin() + static_cast<std::ptrdiff_t>(start),
                      edges.begin() +
                          static_cast<std::ptrdiff_t>(std::min(start + n, edges.size())),
                      values.begin());
            Array buckets(n);
            core::detail::findBuckets(values.data(), r.n, r.lowest, width, buckets.data());
            for (std::size_t k = 0; k < n; ++k)
                ASSERT_EQ(buckets[k], (std::int64_t{values[k]} - r.lowest) * r.n / width)
                    << "value " << values[k] << " of " << r.lowest << ".." << r.highest << ", "
                    << r.n << " buckets";
        }
    }
}

// --- Index-Sort's table and fallback ----------------------------------------------------------

TEST(IndexSortTest, TableCoversExactlyIndexSortSpanValues)
{
    EXPECT_TRUE(core::detail::indexSortFits(0, core::IndexSortSpan - 1));
    EXPECT_FALSE(core::detail::indexSortFits(0, core::IndexSortSpan));
    EXPECT_TRUE(core::detail::indexSortFits(Max - (core::IndexSortSpan - 1), Max));
    EXPECT_TRUE(core::detail::indexSortFits(Min, Min));
    EXPECT_FALSE(core::detail::indexSortFits(Min, Max));
}

TEST(IndexSortTest, CountsEveryFullSizeFillWithoutTheFallback)
{
    for (const PresortMode mode : {PresortMode::Random, PresortMode::Ascending,
                                   PresortMode::Descending, PresortMode::Equal}) {
        const Array& in = fillOutput(mode);
        const auto [lowest, highest] = std::minmax_element(in.begin(), in.end());
        EXPECT_TRUE(core::detail::indexSortFits(*lowest, *highest))
            << "mode " << static_cast<int>(mode) << " spans " << *lowest << ".." << *highest;
        Array a = in;
        EXPECT_EQ(core::indexSortRun(a.data(), core::MaxElements, workspace(), core::NoProgress{}),
                  2);
        EXPECT_TRUE(std::is_sorted(a.begin(), a.end()));
    }
}

// A progress sink that gives up at a chosen step, as a window closing mid-run might.
struct ThrowingProgress
{
    void pass(std::uint32_t p) { currentPass = p; }
    void step(std::uint32_t i)
    {
        if (currentPass == throwPass && i == throwStep)
            throw std::runtime_error("stopped");
    }
    std::uint32_t throwPass;
    std::uint32_t throwStep;
    std::uint32_t currentPass = 0;
};

TEST(IndexSortTest, RunStoppedMidwayLeavesNoCountsForTheNextRun)
{
    // Values close together, and values so far apart that the run marks the blocks of the
    // table it counts into.
    const Array close = makeInput({"", Pattern::Random, 100});
    const Array apart = [&] {
        Array spread = close;
        for (std::int32_t& v : spread)
            v *= 997;
        return spread;
    }();
    for (const Array* in : {&close, &apart}) {
        const auto [lowest, highest] = std::minmax_element(in->begin(), in->end());
        const std::int64_t span = std::int64_t{*highest} - *lowest + 1;
        for (const auto& [pass, step] : {std::pair<int, int>{1, 50}, {2, 30}}) {
            Array a = *in;
            ThrowingProgress progress{static_cast<std::uint32_t>(pass),
                                      static_cast<std::uint32_t>(step)};
            EXPECT_THROW(core::indexSortRun(a.data(), 100, workspace(), progress),
                         std::runtime_error);
            const std::uint16_t* counts = workspace().indexCounts16();
            EXPECT_TRUE(std::all_of(counts, counts + span, [](std::uint32_t c) { return c == 0; }))
                << "stopped in pass " << pass << ", span " << span;
            const std::uint64_t* blocks = workspace().indexBlocks();
            EXPECT_TRUE(std::all_of(blocks, blocks + span / (64 * core::IndexBlockSlots) + 1,
                                    [](std::uint64_t b) { return b == 0; }))
                << "stopped in pass " << pass << ", span " << span;
            expectSortsUnderContract(Algorithm::Index, *in);
        }
    }
}

// --- The table of algorithms ------------------------------------------------------------------

TEST(AlgorithmInfoTest, EntriesFollowTheTabOrderAndNamesFindThem)
{
    for (int k = 0; k < core::AlgorithmCount; ++k) {
        const auto algorithm = static_cast<Algorithm>(k);
        const core::AlgorithmInfo& info = core::algorithmInfo(algorithm);
        EXPECT_EQ(info.algorithm, algorithm);
        EXPECT_EQ(core::algorithmByName(info.name), algorithm) << info.name;
        EXPECT_GT(std::string(info.description).size(), 40u) << info.name;
    }
    EXPECT_STREQ(core::algorithmInfo(Algorithm::Minimax).caption, "Minimax (auch Insertion-)-Sort");
    EXPECT_STREQ(core::algorithmInfo(Algorithm::Field).caption, "Field-Sort");
    EXPECT_EQ(core::algorithmByName("Quick"), std::nullopt);
    EXPECT_EQ(core::algorithmByName(""), std::nullopt);
}

TEST(ImplementationInfoTest, CaptionsAndWordsFindTheirImplementation)
{
    EXPECT_STREQ(core::implementationInfo(core::Implementation::Optimised).caption, "optimiert");
    EXPECT_STREQ(core::implementationInfo(core::Implementation::Textbook).caption, "Lehrbuch");
    EXPECT_EQ(core::implementationByName("optimiert"), core::Implementation::Optimised);
    EXPECT_EQ(core::implementationByName("lehrbuch"), core::Implementation::Textbook);
    EXPECT_EQ(core::implementationByName("Lehrbuch"), std::nullopt);
    EXPECT_EQ(core::implementationByName(""), std::nullopt);
}

// A timed run in either implementation sorts and says which implementation it was.
TEST(TimedRunTest, RecordsTheImplementationItRan)
{
    for (const core::ImplementationInfo& implementation : core::Implementations) {
        std::vector<std::int32_t> a = {5, -3, 9, 0, 5, -7, 2};
        core::RunRecord record;
        record.algorithm = Algorithm::Merge;
        record.elements = static_cast<int>(a.size());
        record.implementation = core::Implementation::Textbook == implementation.implementation
                                    ? core::Implementation::Optimised
                                    : core::Implementation::Textbook;
        core::timeSortRun(record, a.data(), workspace(), implementation.implementation);
        EXPECT_EQ(record.implementation, implementation.implementation);
        EXPECT_TRUE(std::is_sorted(a.begin(), a.end())) << implementation.name;
        EXPECT_GE(record.durationNs, 0);
    }
}

} // namespace

// Each tab measures its named algorithm: whatever the machine does to make a run fast, the run
// must announce the same passes with the same steps, leave the same array wherever it announces
// a pass, give the same result, and count the same comparisons and exchanges as the plain
// definition in reference_sorts.h, for every input shape and every size from 0 to 200, and for
// the sizes around the largest block widths and the largest arrays.
#include "core/arrays/random.h"
#include "core/sorting/sort_algorithms.h"
#include "reference_sorts.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using core::Algorithm;
using reference::Array;

core::SortWorkspace& workspace()
{
    static core::SortWorkspace instance;
    return instance;
}

std::uint64_t mix(std::uint64_t x)
{
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    return x ^ (x >> 33);
}

// A fingerprint of a[0..n-1]: a sum of the values times fixed random weights, which two
// different arrays share only by chance, and which the compiler vectorises, since a Field-Sort
// of 10000 elements takes 10000 of them.
std::uint64_t hashOf(const std::int32_t* a, int n)
{
    static const std::vector<std::uint64_t> weights = [] {
        std::vector<std::uint64_t> w(core::MaxElements);
        for (std::size_t i = 0; i < w.size(); ++i)
            w[i] = mix(i + 1) | 1;
        return w;
    }();
    std::uint64_t h = static_cast<std::uint64_t>(n);
    for (int i = 0; i < n; ++i)
        h += static_cast<std::uint64_t>(static_cast<std::uint32_t>(a[i])) *
             weights[static_cast<std::size_t>(i)];
    return h;
}

// What a run showed of one pass: the array when the pass was announced, and its steps as a
// multiset (count, sum and sum of squares) with the last one announced, which is what the
// window's step bar stands at when the next pass begins.
struct PassRecord
{
    std::uint64_t arrayHash = 0;
    std::uint64_t stepCount = 0;
    std::uint64_t stepSum = 0;
    std::uint64_t stepSquares = 0;
    std::uint32_t lastStep = 0;
};

// Records passes and steps of a run over a[0..n-1]. It takes step ranges as the window's
// progress does, so the run takes the path it takes in the window.
class Recorder
{
public:
    Recorder(const std::int32_t* a, int n) : m_a(a), m_n(n) {}

    void pass(std::uint32_t p)
    {
        if (p != m_passes.size() + 1)
            m_numberingBroken = true;
        m_passes.push_back({hashOf(m_a, m_n), 0, 0, 0, 0});
    }
    void step(std::uint32_t i)
    {
        if (m_passes.empty()) {
            m_numberingBroken = true;
            return;
        }
        PassRecord& r = m_passes.back();
        ++r.stepCount;
        r.stepSum += i;
        r.stepSquares += std::uint64_t{i} * i;
        r.lastStep = i;
    }
    void steps(std::uint32_t first, std::uint32_t last)
    {
        if (first > last)
            return;
        if (m_passes.empty()) {
            m_numberingBroken = true;
            return;
        }
        // Sums in closed form: Field-Sort announces 10000 steps a pass.
        const auto upTo = [](std::uint64_t k) {
            return k * (k + 1) / 2;
        };
        const auto squaresUpTo = [](std::uint64_t k) {
            return k * (k + 1) * (2 * k + 1) / 6;
        };
        PassRecord& r = m_passes.back();
        r.stepCount += std::uint64_t{last} - first + 1;
        r.stepSum += upTo(last) - upTo(first - 1u);
        r.stepSquares += squaresUpTo(last) - squaresUpTo(first - 1u);
        r.lastStep = last;
    }

    const std::vector<PassRecord>& passes() const { return m_passes; }
    bool numberingBroken() const { return m_numberingBroken; }

private:
    const std::int32_t* m_a;
    int m_n;
    std::vector<PassRecord> m_passes;
    bool m_numberingBroken = false;
};

// The reference's observer: a recorder that also counts.
class CountingRecorder : public Recorder
{
public:
    using Recorder::Recorder;
    void compared() { ++comparisons; }
    void exchanged() { ++exchanges; }
    std::uint64_t comparisons = 0;
    std::uint64_t exchanges = 0;
};

std::uint32_t referenceRun(Algorithm algorithm, Array& a, CountingRecorder& o)
{
    switch (algorithm) {
    case Algorithm::Bubble:
        return reference::bubble(a, o);
    case Algorithm::Minimax:
        return reference::minimax(a, o);
    case Algorithm::Simple:
        return reference::simple(a, o);
    case Algorithm::Shell:
        return reference::shell(a, o);
    case Algorithm::Quick:
        return reference::quick(a, o);
    case Algorithm::Bucket:
        return reference::bucket(a, o);
    case Algorithm::Index:
        return reference::index(a, o);
    case Algorithm::Merge:
        return reference::merge(a, o);
    case Algorithm::Field:
        return reference::field(a, o);
    }
    return 0;
}

enum class Shape {
    Random,
    Ascending,
    Descending,
    Equal,
    PipeOrgan,
    FewValues,
    NearlySorted,
    AscendingRuns,
    Extremes
};

const char* shapeName(Shape shape)
{
    constexpr const char* Names[] = {"random",       "ascending",     "descending",
                                     "equal",        "pipeOrgan",     "fewValues",
                                     "nearlySorted", "ascendingRuns", "extremes"};
    return Names[static_cast<int>(shape)];
}

// The window's value ranges where the shape has them (random values -n..n-1, as the fill
// draws them). NearlySorted is such values sorted, then a few pairs exchanged; AscendingRuns
// climbs in runs of equal values, some short and some long, which is where the kernels that
// notice presorted stretches take their shortcuts. Extremes mixes the ends of the 32-bit range,
// which no fill makes, so that every run meets overflow-prone arithmetic and Index-Sort its
// byte-wise fallback.
Array makeInput(Shape shape, int n, std::uint64_t seed)
{
    core::Random generator(seed * 7919 + static_cast<std::uint64_t>(n));
    Array a(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::int32_t& v = a[static_cast<std::size_t>(i)];
        switch (shape) {
        case Shape::Random:
            v = static_cast<std::int32_t>(generator.draw(static_cast<std::uint32_t>(2 * n))) - n;
            break;
        case Shape::Ascending:
            v = i - n / 2;
            break;
        case Shape::Descending:
            v = n - i;
            break;
        case Shape::Equal:
            v = 42;
            break;
        case Shape::PipeOrgan:
            v = i < n / 2 ? i : n - i;
            break;
        case Shape::FewValues:
            v = static_cast<std::int32_t>(generator.draw(16)) * 37 - 300;
            break;
        case Shape::NearlySorted:
            v = static_cast<std::int32_t>(generator.draw(static_cast<std::uint32_t>(2 * n))) - n;
            break;
        case Shape::AscendingRuns:
            v = i == 0 ? -n
                       : a[static_cast<std::size_t>(i - 1)] +
                             static_cast<std::int32_t>(generator.draw(6) == 0);
            break;
        case Shape::Extremes: {
            constexpr std::int32_t Ends[] = {std::numeric_limits<std::int32_t>::min(),
                                             std::numeric_limits<std::int32_t>::min() + 1,
                                             -1,
                                             0,
                                             1,
                                             std::numeric_limits<std::int32_t>::max() - 1,
                                             std::numeric_limits<std::int32_t>::max()};
            v = Ends[generator.draw(7)];
            break;
        }
        }
    }
    if (shape == Shape::NearlySorted) {
        std::sort(a.begin(), a.end());
        for (int k = 0; k <= n / 50 && n > 0; ++k)
            std::swap(a[generator.draw(static_cast<std::uint32_t>(n))],
                      a[generator.draw(static_cast<std::uint32_t>(n))]);
    }
    return a;
}

// Runs the algorithm and its definition on the same input and returns what differs, or an
// empty text.
std::string compareWithDefinition(Algorithm algorithm, const Array& input)
{
    const int n = static_cast<int>(input.size());
    Array expected = input;
    CountingRecorder definition(expected.data(), n);
    const std::uint32_t expectedLast = referenceRun(algorithm, expected, definition);

    Array actual = input;
    Recorder run(actual.data(), n);
    const std::uint32_t last = core::sortRun(algorithm, actual.data(), n, workspace(), run);

    std::ostringstream why;
    if (run.numberingBroken())
        why << "passes not announced as 1, 2, 3, ... or a step before the first pass; ";
    if (last != expectedLast)
        why << "last pass " << last << " instead of " << expectedLast << "; ";
    if (run.passes().size() != definition.passes().size())
        why << run.passes().size() << " passes announced instead of " << definition.passes().size()
            << "; ";
    if (actual != expected)
        why << "another result; ";
    const std::size_t passes = std::min(run.passes().size(), definition.passes().size());
    // Passes done several at a time may be announced together, before or after their work,
    // so the array at an announcement may be the definition's at a nearby announcement
    // (or its result, after the last pass): never more than MaxGroup passes away, and the
    // arrays shown never go back.
    constexpr std::size_t MaxGroup = 64;
    std::vector<std::uint64_t> shown;
    for (const PassRecord& r : definition.passes())
        shown.push_back(r.arrayHash);
    shown.push_back(hashOf(expected.data(), n));
    std::size_t matched = 0;
    for (std::size_t k = 0; k < passes && why.tellp() == 0; ++k) {
        const PassRecord& got = run.passes()[k];
        const PassRecord& want = definition.passes()[k];
        if (got.stepCount != want.stepCount || got.stepSum != want.stepSum ||
            got.stepSquares != want.stepSquares || got.lastStep != want.lastStep)
            why << "pass " << k + 1 << ": " << got.stepCount << " steps ending at " << got.lastStep
                << " instead of " << want.stepCount << " ending at " << want.lastStep
                << " (or other step numbers); ";
        std::size_t j = std::max(matched, k > MaxGroup ? k - MaxGroup : 0);
        const std::size_t end = std::min(shown.size(), k + MaxGroup + 1);
        while (j < end && shown[j] != got.arrayHash)
            ++j;
        if (j >= end)
            why << "pass " << k + 1 << ": the array at its announcement is none that the "
                << "definition shows within " << MaxGroup << " passes of it; ";
        else
            matched = j;
    }

    Array counted = input;
    core::OperationCounter counter;
    core::sortRun(algorithm, counted.data(), n, workspace(), counter);
    if (counter.comparisons != definition.comparisons)
        why << counter.comparisons << " comparisons counted instead of " << definition.comparisons
            << "; ";
    if (counter.exchanges != definition.exchanges)
        why << counter.exchanges << " exchanges counted instead of " << definition.exchanges
            << "; ";
    if (counted != expected)
        why << "the counting run gives another result; ";
    return why.str();
}

// Replays what the hooks of the definitions report on copies of the array, the second field
// and the value held aside, and checks that the copy of the array is the array at every pass
// and at the end, that every place named exists, and that every annotation holds; counts as
// OperationCounter does. The first fault found is kept.
class Replay : public Recorder
{
public:
    Replay(const std::int32_t* a, int n, Array sorted)
        : Recorder(a, n), m_real(a), m_n(n), m_copy(a, a + n), m_sorted(std::move(sorted))
    {}

    void pass(std::uint32_t p)
    {
        checkCopy("pass " + std::to_string(p));
        Recorder::pass(p);
    }
    void compared(int i, int j)
    {
        ++comparisons;
        read(i);
        read(j);
    }
    void exchanged(int i, int j)
    {
        ++exchanges;
        const std::int32_t x = read(i);
        write(i, read(j));
        write(j, x);
        if (i < 0 || j < 0)
            fail("an exchange outside the array");
    }
    void moved(int from, int to)
    {
        if (from != core::Held && to != core::Held)
            ++exchanges;
        const std::int32_t value = read(from);
        // Between the array and the buckets, the value is in the bucket last announced.
        if (m_bucket >= 0 && core::isSecondField(from) != core::isSecondField(to))
            expect(bucketOf(value) == m_bucket, "bucket " + std::to_string(m_bucket));
        write(to, value);
    }
    void counted(int i, int slot) { write(core::secondField(slot), read(i)); }
    void pivot(int i) { m_held = read(i); }
    void range(int lo, int hi)
    {
        expect(0 <= lo && lo + 2 <= hi && hi <= m_n, "range");
        m_lo = lo;
        m_hi = hi;
    }
    // The pivot lies between the parts: nothing before the split is greater, nothing after it
    // smaller.
    void split(int mid)
    {
        expect(m_lo < mid && mid < m_hi && m_held, "split");
        if (!m_fault.empty())
            return;
        const auto first = m_copy.begin();
        expect(std::all_of(first + m_lo, first + mid, [&](auto v) { return v <= *m_held; }) &&
                   std::all_of(first + mid, first + m_hi, [&](auto v) { return v >= *m_held; }),
               "pivot and split at " + std::to_string(mid));
    }
    void gap(int g) { expect(1 <= g && g < m_n, "gap"); }
    // Both runs are in order in the field the pass reads: the array in odd passes.
    void runs(int lo, int mid, int hi)
    {
        expect(0 <= lo && lo < mid && mid <= hi && hi <= m_n, "runs");
        const bool inArray = passes().size() % 2 == 1;
        const auto inOrder = [&](int first, int end) {
            for (int k = first + 1; k < end; ++k)
                if (inArray ? read(k - 1) > read(k)
                            : read(core::secondField(k - 1)) > read(core::secondField(k)))
                    return false;
            return true;
        };
        expect(inOrder(lo, mid) && inOrder(mid, hi), "runs from " + std::to_string(lo));
    }
    void bucket(int b)
    {
        expect(0 <= b && b < m_n, "bucket");
        m_bucket = b;
    }
    void sortedFront(int k)
    {
        expect(0 <= k && k <= m_n && std::is_sorted(m_copy.begin(), m_copy.begin() + k),
               "sorted front " + std::to_string(k));
    }
    void finalFront(int k)
    {
        expect(0 <= k && k <= m_n &&
                   std::equal(m_copy.begin(), m_copy.begin() + k, m_sorted.begin()),
               "final front " + std::to_string(k));
    }

    // The first fault, or an empty text.
    std::string fault()
    {
        checkCopy("the end");
        return m_fault;
    }

    std::uint64_t comparisons = 0;
    std::uint64_t exchanges = 0;

private:
    std::int64_t bucketOf(std::int32_t value) const
    {
        const std::int64_t lowest = m_sorted.front();
        return (value - lowest) * m_n / (m_sorted.back() - lowest + 1);
    }
    void fail(const std::string& what)
    {
        if (m_fault.empty())
            m_fault = what;
    }
    void expect(bool holds, const std::string& what)
    {
        if (!holds)
            fail(what + " does not hold");
    }
    void checkCopy(const std::string& when)
    {
        if (!std::equal(m_copy.begin(), m_copy.end(), m_real))
            fail("the hooks leave another array than the run at " + when);
    }
    std::int32_t read(int place)
    {
        if (place >= 0 && place < m_n)
            return m_copy[static_cast<std::size_t>(place)];
        if (place == core::Held && m_held)
            return *m_held;
        if (core::isSecondField(place)) {
            const auto found = m_second.find(core::secondFieldIndex(place));
            if (found != m_second.end())
                return found->second;
        }
        fail("place " + std::to_string(place) + " read before anything was put there");
        return 0;
    }
    void write(int place, std::int32_t value)
    {
        if (place >= 0 && place < m_n)
            m_copy[static_cast<std::size_t>(place)] = value;
        else if (place == core::Held)
            m_held = value;
        else if (core::isSecondField(place))
            m_second[core::secondFieldIndex(place)] = value;
        else
            fail("place " + std::to_string(place) + " written");
    }

    const std::int32_t* m_real;
    int m_n;
    Array m_copy;
    Array m_sorted;
    std::map<int, std::int32_t> m_second;
    std::optional<std::int32_t> m_held;
    int m_lo = 0;
    int m_hi = 0;
    int m_bucket = -1;
    std::string m_fault;
};

// Runs the algorithm's textbook body, with a replay of its hooks, and its definition in
// reference_sorts.h on the same input and returns what differs, or an empty text: the textbook
// body is the definition, so every announcement, the array at each, the result and the counts
// are exactly the reference's.
std::string compareTextbookWithDefinition(Algorithm algorithm, const Array& input)
{
    const int n = static_cast<int>(input.size());
    Array expected = input;
    CountingRecorder definition(expected.data(), n);
    const std::uint32_t expectedLast = referenceRun(algorithm, expected, definition);

    Array actual = input;
    Replay replay(actual.data(), n, expected);
    const std::uint32_t last = core::sortRun(algorithm, actual.data(), n, workspace(), replay);

    std::ostringstream why;
    why << replay.fault();
    if (replay.numberingBroken())
        why << "; passes not announced as 1, 2, 3, ... or a step before the first pass";
    if (last != expectedLast)
        why << "; last pass " << last << " instead of " << expectedLast;
    if (actual != expected)
        why << "; another result";
    if (replay.comparisons != definition.comparisons || replay.exchanges != definition.exchanges)
        why << "; " << replay.comparisons << " comparisons and " << replay.exchanges
            << " exchanges instead of " << definition.comparisons << " and "
            << definition.exchanges;
    const auto& got = replay.passes();
    const auto& want = definition.passes();
    if (got.size() != want.size()) {
        why << "; " << got.size() << " passes instead of " << want.size();
    } else {
        for (std::size_t k = 0; k < got.size(); ++k) {
            if (got[k].arrayHash != want[k].arrayHash || got[k].stepCount != want[k].stepCount ||
                got[k].stepSum != want[k].stepSum || got[k].stepSquares != want[k].stepSquares ||
                got[k].lastStep != want[k].lastStep) {
                why << "; pass " << k + 1 << " differs in its array or its steps";
                break;
            }
        }
    }
    const std::string text = why.str();
    return text.starts_with("; ") ? text.substr(2) : text;
}

// Up to 1000 elements: the textbook body does not depend on the processor, and the
// definition test above holds the optimised runs to the same reference at larger sizes.
TEST(TextbookTest, EveryHookPassStepResultAndCountIsTheDefinitions)
{
    std::vector<int> sizes = {1000};
    for (int n = 0; n <= 70; ++n)
        sizes.push_back(n);
    for (int k = 0; k < core::AlgorithmCount; ++k) {
        const auto algorithm = static_cast<Algorithm>(k);
        for (const int n : sizes) {
            for (int s = 0; s <= static_cast<int>(Shape::Extremes); ++s) {
                const auto shape = static_cast<Shape>(s);
                const std::string why =
                    compareTextbookWithDefinition(algorithm, makeInput(shape, n, 2));
                ASSERT_TRUE(why.empty()) << core::algorithmInfo(algorithm).name << ", " << n
                                         << " elements, " << shapeName(shape) << ": " << why;
            }
        }
    }
}

struct SizeBand
{
    const char* name;
    std::vector<int> sizes;
};

class DefinitionTest : public testing::TestWithParam<std::tuple<Algorithm, SizeBand>>
{
};

TEST_P(DefinitionTest, EveryPassStepResultAndCountIsTheDefinitions)
{
    const auto& [algorithm, band] = GetParam();
    for (const int n : band.sizes) {
        for (int s = 0; s <= static_cast<int>(Shape::Extremes); ++s) {
            const auto shape = static_cast<Shape>(s);
            const Array input = makeInput(shape, n, 1);
            const std::string why = compareWithDefinition(algorithm, input);
            ASSERT_TRUE(why.empty()) << core::algorithmInfo(algorithm).name << ", " << n
                                     << " elements, " << shapeName(shape) << ": " << why;
        }
    }
}

std::vector<int> upTo200()
{
    std::vector<int> sizes;
    for (int n = 0; n <= 200; ++n)
        sizes.push_back(n);
    return sizes;
}

const SizeBand Bands[] = {
    {"Sizes0To200", upTo200()}, {"Size1000", {1000}},   {"Sizes4095And4096", {4095, 4096}},
    {"Size9999", {9999}},       {"Size10000", {10000}},
};

INSTANTIATE_TEST_SUITE_P(
    AllAlgorithms, DefinitionTest,
    testing::Combine(testing::Values(Algorithm::Bubble, Algorithm::Minimax, Algorithm::Simple,
                                     Algorithm::Shell, Algorithm::Quick, Algorithm::Bucket,
                                     Algorithm::Index, Algorithm::Merge, Algorithm::Field),
                     testing::ValuesIn(Bands)),
    [](const testing::TestParamInfo<DefinitionTest::ParamType>& info) {
        return std::string(core::algorithmInfo(std::get<0>(info.param)).name) + "_" +
               std::get<1>(info.param).name;
    });

// The passes a run announces, each with its last step: what the window's bars and an animation
// show of a run.
struct PassLog
{
    void pass(std::uint32_t p)
    {
        numberingBroken |= p != lastSteps.size() + 1;
        lastSteps.push_back(0);
    }
    void step(std::uint32_t i)
    {
        if (lastSteps.empty())
            numberingBroken = true;
        else
            lastSteps.back() = i;
    }
    void steps(std::uint32_t, std::uint32_t last) { step(last); }

    std::vector<std::uint32_t> lastSteps;
    bool numberingBroken = false;
};

// A counting run's log: with OperationCounter's hooks, it observes the definition.
struct CountingLog : PassLog
{
    void compared(int i, int j) { counter.compared(i, j); }
    void exchanged(int i, int j) { counter.exchanged(i, j); }
    void moved(int from, int to) { counter.moved(from, to); }

    core::OperationCounter counter;
};

struct ImplementationCase
{
    Algorithm algorithm;
    int n;
    // Every shape, or random values alone.
    bool everyShape;
};

// The quadratic tabs at sizes their kernels group and pad differently, the others beyond the
// window's sizes too.
std::vector<ImplementationCase> implementationCases()
{
    std::vector<ImplementationCase> cases;
    for (int k = 0; k < core::AlgorithmCount; ++k) {
        const auto algorithm = static_cast<Algorithm>(k);
        for (const int n : {0, 1, 2, 5, 64, 65, 1000})
            cases.push_back({algorithm, n, true});
        switch (algorithm) {
        case Algorithm::Bubble:
        case Algorithm::Minimax:
        case Algorithm::Simple:
        case Algorithm::Field:
            cases.push_back({algorithm, 3000, true});
            break;
        default:
            cases.push_back({algorithm, 100000, true});
            cases.push_back({algorithm, 1000000, false});
            break;
        }
    }
    return cases;
}

// Textbook and optimised runs of the same input leave the same array, ascending, and announce
// the same passes with the same last steps, as the counting run does, which is the textbook
// body observed: so a counting run's figures describe the textbook run exactly.
TEST(ImplementationTest, TextbookOptimisedAndCountingRunsSortAndAnnounceAlike)
{
    for (const ImplementationCase& c : implementationCases()) {
        const int shapes = c.everyShape ? static_cast<int>(Shape::Extremes) : 0;
        for (int s = 0; s <= shapes; ++s) {
            const auto shape = static_cast<Shape>(s);
            const Array input = makeInput(shape, c.n, 3);
            Array expected = input;
            std::sort(expected.begin(), expected.end());

            Array textbook = input;
            PassLog textbookLog;
            const std::uint32_t textbookLast =
                core::sortRun(c.algorithm, textbook.data(), c.n, workspace(), textbookLog,
                              core::Implementation::Textbook);
            Array optimised = input;
            PassLog optimisedLog;
            const std::uint32_t optimisedLast =
                core::sortRun(c.algorithm, optimised.data(), c.n, workspace(), optimisedLog,
                              core::Implementation::Optimised);
            Array counted = input;
            CountingLog countingLog;
            core::sortRun(c.algorithm, counted.data(), c.n, workspace(), countingLog);

            const std::string where = std::string(core::algorithmInfo(c.algorithm).name) + ", " +
                                      std::to_string(c.n) + " elements, " + shapeName(shape);
            ASSERT_TRUE(textbook == expected) << where;
            ASSERT_TRUE(optimised == expected) << where;
            ASSERT_TRUE(counted == expected) << where;
            ASSERT_FALSE(textbookLog.numberingBroken || optimisedLog.numberingBroken) << where;
            ASSERT_EQ(textbookLast, textbookLog.lastSteps.size()) << where;
            ASSERT_EQ(optimisedLast, textbookLast) << where;
            ASSERT_TRUE(optimisedLog.lastSteps == textbookLog.lastSteps) << where;
            ASSERT_TRUE(countingLog.lastSteps == textbookLog.lastSteps) << where;
        }
    }
}

} // namespace

/*
 * Tests core::fillArrays against one shared ArrayStore in three ways. With a real Random
 * generator, it checks that each presort mode keeps its values in range. With a ScriptedGenerator,
 * it checks the exact order of bounds drawn and the values written. A last case refills the store
 * smaller and checks what is left. Before each case, storeWithSentinel marks every place a fill
 * must not reach, and expectUntouchedOutside then checks that those marks survived, so a write
 * past ElementCount or ArrayCount, or into the sorted arrays, shows up.
 */
#include "core/arrays/fill.h"
#include "core/arrays/random.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

namespace {

using core::ArrayStore;
using core::MaxArrays;
using core::MaxElements;
using core::PresortMode;

// Written before each case wherever a fill must not write; finding any other value there
// afterwards means the fill wrote there.
constexpr std::int32_t Sentinel = 0x5A5A5A5A;

// Hands out a fixed script of draws and records every bound it was asked for.
class ScriptedGenerator
{
public:
    explicit ScriptedGenerator(std::vector<std::uint32_t> script) : m_script(std::move(script)) {}

    // Returns the scripted value as it stands, without reducing it below n, and returns 0 once the
    // script runs out, so a case's script must itself stay below each bound.
    std::uint32_t draw(std::uint32_t n)
    {
        bounds.push_back(n);
        const std::uint32_t value = m_next < m_script.size() ? m_script[m_next] : 0;
        ++m_next;
        return value;
    }

    // Every bound requested, in order, including draws past the end of the script.
    std::vector<std::uint32_t> bounds;

private:
    std::vector<std::uint32_t> m_script;
    std::size_t m_next = 0;
};

// One store for the whole suite: a fresh one per case would allocate and clear 80 MB each time.
class FillTest : public ::testing::Test
{
protected:
    // Built once per suite and freed after it; each case overwrites only the arrays it inspects
    // via storeWithSentinel.
    static void SetUpTestSuite() { s_store = std::make_unique<ArrayStore>(); }
    static void TearDownTestSuite() { s_store.reset(); }

    // Sentinel over every array a fill of `arrays` arrays could wrongly reach, and the last one.
    static ArrayStore& storeWithSentinel(int arrays, int elements)
    {
        ArrayStore& store = *s_store;
        // Arrays are numbered from 1. Arrays 1 to 4 cover every count the cases use plus one
        // beyond, and MaxArrays guards the far end.
        for (int r : {1, 2, 3, 4, MaxArrays}) {
            std::fill_n(store.UnsortedArrays.array(r), MaxElements, Sentinel);
            std::fill_n(store.SortedArrays.array(r), MaxElements, Sentinel);
        }
        // Narrowed to 16 bits; the largest count the cases use, 10000, fits.
        store.ArrayCount = static_cast<std::uint16_t>(arrays);
        store.ElementCount = static_cast<std::uint16_t>(elements);
        return store;
    }

    // Copies the first `elements` values of unsorted array r, counting r from 1.
    static std::vector<std::int32_t> array(const ArrayStore& store, int r, int elements)
    {
        const std::int32_t* a = store.UnsortedArrays.array(r);
        return {a, a + elements};
    }

    static void expectUntouchedOutside(const ArrayStore& store, int arrays, int elements)
    {
        for (int r : {1, 2, 3, 4, MaxArrays}) {
            // Inside the fill, only elements past `elements` must still hold the sentinel; an
            // array beyond the count must hold it from element 1. With arrays 0, every checked
            // array must be untouched.
            const int first = r <= arrays ? elements + 1 : 1;
            for (int i = first; i <= MaxElements; ++i) {
                ASSERT_EQ(store.UnsortedArrays(r, i), Sentinel)
                    << "array " << r << " element " << i;
            }
            // Only the first element of each sorted array is checked, as a sign that the fill left
            // the sorted side alone.
            ASSERT_EQ(store.SortedArrays(r, 1), Sentinel) << "sorted array " << r;
        }
    }

    static inline std::unique_ptr<ArrayStore> s_store;
};

struct RangeCase
{
    PresortMode mode;
    int elements;
    int arrays;
};

std::ostream& operator<<(std::ostream& out, const RangeCase& c)
{
    return out << "mode " << static_cast<int>(c.mode) << ", " << c.elements << " elements, "
               << c.arrays << " arrays";
}

class FillRangeTest : public FillTest, public ::testing::WithParamInterface<RangeCase>
{
};

TEST_P(FillRangeTest, ValuesStayInTheirModesRangeAndNothingElseIsWritten)
{
    const RangeCase c = GetParam();
    ArrayStore& store = storeWithSentinel(c.arrays, c.elements);
    core::Random generator(20240613);
    core::fillArrays(store, static_cast<int>(c.mode), generator);

    const std::int32_t n = c.elements;
    // The largest step between neighbours, and the highest Equal value. For example, 100 elements
    // give 19 and 10 elements give 1; below 10 elements n/5-1 is at most 0, so this clamps to 0.
    const std::int32_t maxStep = std::max(0, n / 5 - 1);
    // Starts inverted so that the first array's minimum and maximum replace these values.
    std::int32_t lowest = n;
    std::int32_t highest = -n;
    for (int r = 1; r <= c.arrays; ++r) {
        const std::vector<std::int32_t> a = array(store, r, c.elements);
        lowest = std::min(lowest, *std::min_element(a.begin(), a.end()));
        highest = std::max(highest, *std::max_element(a.begin(), a.end()));
        switch (c.mode) {
        case PresortMode::Random:
            for (const std::int32_t v : a) {
                ASSERT_GE(v, -n);
                ASSERT_LE(v, n - 1);
            }
            break;
        case PresortMode::Ascending:
        case PresortMode::Descending: {
            ASSERT_GE(a[0], -n);
            ASSERT_LE(a[0], n - 1);
            const std::int32_t sign = c.mode == PresortMode::Ascending ? 1 : -1;
            for (std::size_t i = 1; i < a.size(); ++i) {
                const std::int32_t step = sign * (a[i] - a[i - 1]);
                ASSERT_GE(step, 0) << "at element " << i + 1;
                ASSERT_LE(step, maxStep) << "at element " << i + 1;
            }
            break;
        }
        case PresortMode::Equal:
            ASSERT_GE(a[0], 0);
            ASSERT_LE(a[0], maxStep);
            ASSERT_TRUE(std::all_of(a.begin(), a.end(), [&](std::int32_t v) { return v == a[0]; }));
            break;
        }
    }
    // Below 10 elements the range is too narrow for the spread check to mean much.
    if (c.mode == PresortMode::Random && n >= 10) {
        // A fixed seed, so not luck: the draws do spread over the range.
        EXPECT_LT(lowest, -n / 2);
        EXPECT_GT(highest, n / 2);
    }
    expectUntouchedOutside(store, c.arrays, c.elements);
}

std::vector<RangeCase> rangeCases()
{
    std::vector<RangeCase> cases;
    for (const PresortMode mode :
         {PresortMode::Random, PresortMode::Ascending, PresortMode::Descending, PresortMode::Equal})
        for (const int elements : {1, 2, 10, 100, 10000})
            cases.push_back({mode, elements, 3});
    // Four modes times five sizes, always with three arrays: 20 cases.
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AllModes, FillRangeTest, ::testing::ValuesIn(rangeCases()));

struct ScriptCase
{
    const char* name;
    int mode;
    int elements;
    int arrays;
    std::vector<std::uint32_t> script;
    std::vector<std::uint32_t> bounds;
    std::vector<std::vector<std::int32_t>> expected;
};

class FillScriptTest : public FillTest, public ::testing::WithParamInterface<ScriptCase>
{
};

TEST_P(FillScriptTest, DrawsInOrderWithTheRightBoundsAndWritesTheirValues)
{
    const ScriptCase& c = GetParam();
    ArrayStore& store = storeWithSentinel(c.arrays, c.elements);
    ScriptedGenerator generator(c.script);
    core::fillArrays(store, c.mode, generator);

    // The order of bounds shows the fill draws array by array, and which draw belongs to which
    // element.
    EXPECT_EQ(generator.bounds, c.bounds);
    for (std::size_t r = 0; r < c.expected.size(); ++r)
        EXPECT_EQ(array(store, static_cast<int>(r) + 1, c.elements), c.expected[r])
            << "array " << r + 1;
    // A case with no expected arrays asserts that the fill wrote nothing in any array.
    expectUntouchedOutside(store, c.expected.empty() ? 0 : c.arrays, c.elements);
}

// Expands (value, count) runs; for example, {{20, 1}, {2, 9}} gives 20 followed by nine 2s.
std::vector<std::uint32_t> repeated(std::initializer_list<std::pair<std::uint32_t, int>> runs)
{
    std::vector<std::uint32_t> out;
    for (const auto& [value, count] : runs)
        out.insert(out.end(), static_cast<std::size_t>(count), value);
    return out;
}

// Traces: Random with 3 elements uses bound 6 and subtracts 3, so draws 0, 5, 3 give -3, 2, 0.
// Ascending with 10 elements starts at draw(20) minus 10, so 19 gives 9, then adds draw(2) steps.
// Equal with 4 elements asks draw(0), and the empty script answers 0.
INSTANTIATE_TEST_SUITE_P(
    Script, FillScriptTest,
    ::testing::Values(ScriptCase{"RandomArrayByArray",
                                 0,
                                 3,
                                 2,
                                 {0, 5, 3, 2, 1, 4},
                                 repeated({{6, 6}}),
                                 {{-3, 2, 0}, {-1, -2, 1}}},
                      ScriptCase{"AscendingStartThenSteps",
                                 1,
                                 10,
                                 2,
                                 {19, 1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                                 repeated({{20, 1}, {2, 9}, {20, 1}, {2, 9}}),
                                 {{9, 10, 10, 11, 12, 12, 12, 13, 13, 14},
                                  {-10, -9, -8, -7, -6, -5, -4, -3, -2, -1}}},
                      ScriptCase{"DescendingStartThenSteps",
                                 2,
                                 10,
                                 1,
                                 {15, 1, 1, 0, 1, 0, 0, 1, 1, 1},
                                 repeated({{20, 1}, {2, 9}}),
                                 {{5, 4, 3, 3, 2, 2, 2, 1, 0, -1}}},
                      ScriptCase{"AscendingSingleElementDrawsOnlyTheStart",
                                 1,
                                 1,
                                 2,
                                 {1, 0},
                                 repeated({{2, 2}}),
                                 {{0}, {-1}}},
                      ScriptCase{"EqualOneDrawPerArray",
                                 3,
                                 10,
                                 3,
                                 {1, 0, 1},
                                 repeated({{2, 3}}),
                                 {std::vector<std::int32_t>(10, 1),
                                  std::vector<std::int32_t>(10, 0),
                                  std::vector<std::int32_t>(10, 1)}},
                      ScriptCase{"EqualBelowFiveElementsHasBoundZero",
                                 3,
                                 4,
                                 2,
                                 {},
                                 repeated({{0, 2}}),
                                 {{0, 0, 0, 0}, {0, 0, 0, 0}}},
                      ScriptCase{"UnknownModeDrawsAndWritesNothing", 4, 10, 2, {}, {}, {}},
                      ScriptCase{"NegativeModeDrawsAndWritesNothing", -1, 10, 2, {}, {}, {}}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

TEST_F(FillTest, SmallerFillLeavesTheRestOfAnEarlierLargerFill)
{
    ArrayStore& store = storeWithSentinel(3, 100);
    core::Random generator(7);
    core::fillArrays(store, static_cast<int>(PresortMode::Random), generator);
    const std::vector<std::int32_t> first = array(store, 1, 100);
    const std::vector<std::int32_t> third = array(store, 3, 100);

    // Set directly rather than through storeWithSentinel, so the first fill's values past 10
    // elements and in array 3 stay in place for comparison.
    store.ArrayCount = 2;
    store.ElementCount = 10;
    // The same generator continues, so this Equal fill draws where the Random fill stopped.
    core::fillArrays(store, static_cast<int>(PresortMode::Equal), generator);

    const std::vector<std::int32_t> now = array(store, 1, 100);
    EXPECT_TRUE(
        std::all_of(now.begin(), now.begin() + 10, [&](std::int32_t v) { return v == now[0]; }));
    // Elements 11 to 100 of array 1 must still hold the first fill's values.
    EXPECT_TRUE(std::equal(now.begin() + 10, now.end(), first.begin() + 10));
    EXPECT_EQ(array(store, 3, 100), third);
}

} // namespace

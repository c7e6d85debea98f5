// The kernels of the quadratic tabs against plain passes of their definitions, group by group,
// on inputs at the ends of their lanes: values at both ends of a 16-bit lane's span, a span one
// too wide for it, the ends of the 32-bit range, sizes around the vector blocks and around the
// pass counts that fill a group exactly. Bubble- and Simple-Sort's groups run in every lane
// width on the same inputs; the other kernels take what the processor runs, and ctest runs
// this suite once more with SORTIERSTATISTIK_NO_AVX2 for the generic bodies.
#include "core/sorting/bubble_sort.h"
#include "core/sorting/field_sort.h"
#include "core/sorting/insertion_sort.h"
#include "core/sorting/shell_sort.h"
#include "core/sorting/simple_sort.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Array = std::vector<std::int32_t>;
using core::detail::LaneChoice;
using core::detail::LaneWidth;

constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

// Values drawn from lowest .. lowest + span, both ends included.
struct Values
{
    const char* name;
    std::int32_t lowest;
    std::uint32_t span;
};

void PrintTo(const Values& values, std::ostream* out)
{
    *out << values.name;
}

// clang-format off
const Values Ranges[] = {
    {"narrow",               -100, 200},
    {"span65535AtTheTop",    Max - 65535, 65535},
    {"span65535AtTheBottom", Min, 65535},
    {"span65536",            -32768, 65536},
    {"wholeRange",           Min, 0xFFFFFFFFu},
};
// clang-format on

enum class Shape { Random, Descending, SmallestLast, Equal };

std::uint64_t mix(std::uint64_t x)
{
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Both ends of the range are in every input of two or more elements, so that the lanes meet
// their smallest and greatest values. SmallestLast is ascending but for the smallest value at
// the end, which Bubble-Sort's back pair carries to the middle at once and its front pair
// moves one place a pass: about n/2 passes, so the sizes around twice a group's width end
// their runs in its last lanes and its first.
Array makeInput(const Values& values, Shape shape, int n)
{
    Array a(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const std::uint64_t draw = mix(static_cast<std::uint64_t>(n) * 1000003u + i);
        const std::uint64_t offset =
            values.span == 0xFFFFFFFFu ? draw & 0xFFFFFFFFu : draw % (values.span + 1ull);
        a[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(values.lowest) + static_cast<std::uint32_t>(offset));
    }
    const auto highest =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(values.lowest) + values.span);
    if (n >= 2) {
        a[static_cast<std::size_t>(n / 3)] = values.lowest;
        a[static_cast<std::size_t>(n / 2)] = highest;
    }
    switch (shape) {
    case Shape::Random:
        break;
    case Shape::Descending:
        std::sort(a.begin(), a.end(), [](std::int32_t x, std::int32_t y) { return x > y; });
        break;
    case Shape::SmallestLast:
        std::sort(a.begin(), a.end());
        std::rotate(a.begin(), a.begin() + std::min(n, 1), a.end());
        break;
    case Shape::Equal:
        std::fill(a.begin(), a.end(), highest);
        break;
    }
    return a;
}

const int Sizes[] = {1,  2,  3,  8,  9,  16, 17, 23, 24, 25,  26,  46,   47,  48,
                     49, 50, 64, 65, 94, 95, 96, 97, 98, 200, 201, 1000, 1001};

// The lane widths a group can run in for these values on this processor.
std::vector<LaneChoice> laneChoices(const Values& values)
{
    std::vector<LaneChoice> choices{{LaneWidth::Scalar, values.lowest}};
    if (core::detail::hasAvx2()) {
        if (values.span <= 0xFFFF)
            choices.push_back({LaneWidth::Int16, values.lowest});
        choices.push_back({LaneWidth::Int32, values.lowest});
    }
    return choices;
}

const char* widthName(LaneWidth width)
{
    constexpr const char* Names[] = {"scalar", "16-bit", "32-bit"};
    return Names[static_cast<int>(width)];
}

// Room for Field-Sort's lane copy of the largest input.
void* fieldLanes()
{
    static core::SortWorkspace workspace;
    return workspace.fieldLanes();
}

// --- Plain passes -----------------------------------------------------------------------------

bool plainBubblePass(Array& a)
{
    const int n = static_cast<int>(a.size());
    bool exchanged = false;
    for (int i = 1; i <= n / 2; ++i)
        for (const auto& [x, y] : {std::pair{i - 1, i}, std::pair{n - i - 1, n - i}})
            if (a[static_cast<std::size_t>(x)] > a[static_cast<std::size_t>(y)]) {
                std::swap(a[static_cast<std::size_t>(x)], a[static_cast<std::size_t>(y)]);
                exchanged = true;
            }
    return exchanged;
}

void plainSimplePass(Array& a, int i)
{
    for (std::size_t j = static_cast<std::size_t>(i) + 1; j < a.size(); ++j)
        if (a[j] < a[static_cast<std::size_t>(i)])
            std::swap(a[j], a[static_cast<std::size_t>(i)]);
}

// Inserts element i among the elements gap apart before it; returns the elements it moved.
int plainInsert(Array& a, int i, int gap)
{
    const std::int32_t x = a[static_cast<std::size_t>(i)];
    int j = i;
    while (j >= gap && a[static_cast<std::size_t>(j - gap)] > x) {
        a[static_cast<std::size_t>(j)] = a[static_cast<std::size_t>(j - gap)];
        j -= gap;
    }
    a[static_cast<std::size_t>(j)] = x;
    return (i - j) / gap;
}

int plainRank(const Array& a, int i)
{
    int rank = 0;
    for (std::size_t j = 0; j < a.size(); ++j)
        rank += a[j] < a[static_cast<std::size_t>(i)] ||
                (a[j] == a[static_cast<std::size_t>(i)] && j < static_cast<std::size_t>(i));
    return rank;
}

// --- The tests --------------------------------------------------------------------------------

class QuadraticKernelTest : public testing::TestWithParam<Values>
{
protected:
    // Runs check(input, description) for every shape and size of the parameter's values.
    template <class Check> void forEveryInput(Check check)
    {
        for (const Shape shape :
             {Shape::Random, Shape::Descending, Shape::SmallestLast, Shape::Equal})
            for (const int n : Sizes) {
                const Array input = makeInput(GetParam(), shape, n);
                check(input, std::string(GetParam().name) + ", shape " +
                                 std::to_string(static_cast<int>(shape)) + ", " +
                                 std::to_string(n) + " elements");
                if (HasFatalFailure())
                    return;
            }
    }
};

TEST_P(QuadraticKernelTest, BubbleGroupsArePlainPassesEndingAtTheFirstWithoutExchange)
{
    forEveryInput([](const Array& input, const std::string& what) {
        for (const LaneChoice lanes : laneChoices(GetParam())) {
            Array a = input;
            Array plain = input;
            int passes = 0;
            for (bool last = false; !last;) {
                const core::detail::PassGroup group =
                    core::detail::bubblePassGroup(a.data(), static_cast<int>(a.size()), lanes);
                ASSERT_GE(group.passes, 1) << what;
                for (int q = 1; q <= group.passes; ++q)
                    ASSERT_EQ(plainBubblePass(plain), q < group.passes || !group.last)
                        << what << ", " << widthName(lanes.width) << ", pass " << passes + q;
                ASSERT_EQ(a, plain) << what << ", " << widthName(lanes.width) << ", after pass "
                                    << passes + group.passes;
                passes += group.passes;
                last = group.last;
                ASSERT_LE(passes, static_cast<int>(input.size()) + 2) << what;
            }
        }
    });
}

TEST_P(QuadraticKernelTest, SimpleGroupsArePlainPasses)
{
    forEveryInput([](const Array& input, const std::string& what) {
        const int n = static_cast<int>(input.size());
        for (const LaneChoice lanes : laneChoices(GetParam())) {
            Array a = input;
            Array plain = input;
            for (int first = 0; first + 1 < n;) {
                const int passes = core::detail::simplePassGroup(a.data(), n, first, lanes);
                ASSERT_GE(passes, 1) << what;
                ASSERT_LE(first + passes, n - 1) << what;
                for (int i = first; i < first + passes; ++i)
                    plainSimplePass(plain, i);
                first += passes;
                ASSERT_EQ(a, plain)
                    << what << ", " << widthName(lanes.width) << ", after pass " << first;
            }
        }
    });
}

TEST_P(QuadraticKernelTest, InsertionGroupsArePlainInsertionsWithTheirMoves)
{
    forEveryInput([](const Array& input, const std::string& what) {
        const int n = static_cast<int>(input.size());
        Array a = input;
        Array plain = input;
        // Groups of changing length, so that they start anywhere against the vector blocks.
        int length = 1;
        for (int first = 1; first < n; first += length, length = length % 37 + 5) {
            const int last = std::min(n, first + length);
            std::vector<std::uint32_t> moves(static_cast<std::size_t>(last - first));
            core::detail::insertionGroup(a.data(), first, last, moves.data());
            for (int k = first; k < last; ++k)
                ASSERT_EQ(moves[static_cast<std::size_t>(k - first)], plainInsert(plain, k, 1))
                    << what << ", element " << k;
            ASSERT_EQ(a, plain) << what << ", after element " << last - 1;
        }
    });
}

TEST_P(QuadraticKernelTest, ShellPassesArePlainInsertionsAmongElementsGapApart)
{
    forEveryInput([](const Array& input, const std::string& what) {
        const int n = static_cast<int>(input.size());
        Array a = input;
        Array plain = input;
        for (int g = static_cast<int>(std::size(core::detail::ShellGaps)) - 1; g >= 0; --g) {
            const int gap = core::detail::ShellGaps[g];
            if (gap >= n)
                continue;
            core::detail::shellPass(a.data(), n, gap);
            for (int i = gap; i < n; ++i)
                plainInsert(plain, i, gap);
            ASSERT_EQ(a, plain) << what << ", gap " << gap;
        }
    });
}

TEST_P(QuadraticKernelTest, FieldRanksArePlainRanks)
{
    forEveryInput([](const Array& input, const std::string& what) {
        const int n = static_cast<int>(input.size());
        Array field(input.size(), 0);
        Array plain(input.size(), 0);
        const core::detail::FieldRanks ranks(input.data(), n, fieldLanes());
        for (int first = 0; first < n; first += 13) {
            const int last = std::min(n, first + 13);
            ranks.place(first, last, field.data());
            for (int i = first; i < last; ++i)
                plain[static_cast<std::size_t>(plainRank(input, i))] =
                    input[static_cast<std::size_t>(i)];
            ASSERT_EQ(field, plain) << what << ", after element " << last - 1;
        }
    });
}

// Positions in 16-bit lanes wrap past 32767, which shows where a vector of rows and a vector
// of elements lie on both sides of it; beyond FieldNarrowElements elements the counts would
// overflow too. The first size keeps 16-bit lanes, the second must not.
TEST(LargeKernelTest, FieldRanksArePlainRanksBeyondSixteenBitPositionsAndCounts)
{
    for (const int n : {100000, core::detail::FieldNarrowElements + 1000}) {
        static core::SortWorkspace workspace;
        workspace.reserve(core::Algorithm::Field, n);
        // Few values, so that every vector holds elements equal to every row's, which count
        // only where they lie before it; the greatest first and the smallest last, so that
        // each lane counts a sixteenth of all elements for them.
        Array input = makeInput({"few", -4, 8}, Shape::Random, n);
        std::fill(input.begin(), input.begin() + 13, 5);
        std::fill(input.end() - 13, input.end(), -5);
        const core::detail::FieldRanks ranks(input.data(), n, workspace.fieldLanes());
        Array field(input.size(), 0);
        for (const int first : {0, 32766, n - 13}) {
            ranks.place(first, first + 13, field.data());
            for (int i = first; i < first + 13; ++i)
                ASSERT_EQ(field[static_cast<std::size_t>(plainRank(input, i))],
                          input[static_cast<std::size_t>(i)])
                    << n << " elements, element " << i;
        }
    }
}

// Where the two pairs meet, the lanes compare times around n / 2, which 16-bit lanes wrap
// past 32767: here the lanes from the fourth on meet beyond it. The greatest value first
// makes every pass after the first exchange only near the middle, one place further each.
TEST(LargeKernelTest, BubbleGroupsArePlainPassesWhereSixteenBitTimesWrap)
{
    if (!core::detail::hasAvx2())
        GTEST_SKIP() << "the 16-bit lanes need AVX2";
    const int n = 65521;
    Array input = makeInput({"narrow", -100, 200}, Shape::Random, n);
    std::sort(input.begin(), input.end());
    std::rotate(input.begin(), input.end() - 1, input.end());
    Array a = input;
    Array plain = input;
    const core::detail::PassGroup group =
        core::detail::bubblePassGroup(a.data(), n, {LaneWidth::Int16, -100});
    for (int q = 1; q <= group.passes; ++q)
        ASSERT_EQ(plainBubblePass(plain), q < group.passes || !group.last) << "pass " << q;
    EXPECT_TRUE(a == plain) << "after " << group.passes << " passes";
}

INSTANTIATE_TEST_SUITE_P(Ranges, QuadraticKernelTest, testing::ValuesIn(Ranges),
                         [](const testing::TestParamInfo<Values>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

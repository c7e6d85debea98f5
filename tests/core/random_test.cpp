// The fill's generator: bounded draws stay in range, a seed repeats its sequence, and every
// value of a small range comes up about equally often.
#include "core/arrays/random.h"

#include <array>
#include <gtest/gtest.h>

namespace {

TEST(RandomTest, DrawStaysBelowItsBoundAndZeroGivesZero)
{
    core::Random generator(42);
    for (const std::uint32_t bound : {1u, 2u, 3u, 7u, 1000u, 20000u, 0x80000001u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(bound);
        for (int k = 0; k < 10000; ++k)
            ASSERT_LT(generator.draw(bound), bound);
    }
    for (int k = 0; k < 100; ++k)
        ASSERT_EQ(generator.draw(0), 0u);
}

TEST(RandomTest, TheSameSeedRepeatsTheSequenceAndAnotherSeedDoesNot)
{
    core::Random first(7);
    core::Random second(7);
    core::Random other(8);
    int differences = 0;
    for (int k = 0; k < 1000; ++k) {
        const std::uint32_t value = first.draw(1000000);
        ASSERT_EQ(value, second.draw(1000000));
        differences += value != other.draw(1000000) ? 1 : 0;
    }
    EXPECT_GT(differences, 990);

    // Seeding again starts the sequence over.
    core::Random reseeded(99);
    reseeded.draw(5);
    reseeded.seed(7);
    core::Random fresh(7);
    for (int k = 0; k < 100; ++k)
        ASSERT_EQ(reseeded.draw(20000), fresh.draw(20000));
}

// Making a generator reads no clock: the program seeds its one generator once, when the window
// is created, and seeding it twice would only cost start-up time.
TEST(RandomTest, ConstructionLeavesTheSeedingToItsOwner)
{
    core::Random first;
    core::Random second;
    core::Random zero(0);
    for (int k = 0; k < 100; ++k) {
        const std::uint32_t value = first.draw(1000000);
        ASSERT_EQ(value, second.draw(1000000));
        ASSERT_EQ(value, zero.draw(1000000));
    }
    first.seed(7);
    core::Random fresh(7);
    for (int k = 0; k < 100; ++k)
        ASSERT_EQ(first.draw(20000), fresh.draw(20000));
}

// A bound that does not divide 2^32 is where a plain modulo would favour the small values;
// Lemire's rejection keeps every value within a few percent of its share.
TEST(RandomTest, EveryValueOfASmallRangeComesUpAboutEquallyOften)
{
    constexpr std::uint32_t Bound = 6;
    constexpr int Draws = 600000;
    core::Random generator(2024);
    std::array<int, Bound> seen{};
    for (int k = 0; k < Draws; ++k)
        ++seen[generator.draw(Bound)];
    for (std::uint32_t v = 0; v < Bound; ++v)
        EXPECT_NEAR(seen[v], Draws / Bound, Draws / Bound / 50) << "value " << v;
}

} // namespace

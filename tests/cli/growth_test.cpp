#include "cli/growth.h"
#include "cli/machine.h"
#include "test_folder.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using batch::SizePoint;

struct GrowthCase
{
    const char* name;
    std::vector<SizePoint> points;
    std::optional<double> exponent;
};

std::vector<SizePoint> timesOf(double (*t)(double))
{
    std::vector<SizePoint> points;
    for (const int n : {100, 1000, 5000, 10000})
        points.push_back({n, t(n)});
    return points;
}

// The exponent is the slope on log-log axes: exact for a pure power of n, whatever its factor,
// between 1 and 1.2 for n log n over these sizes, and nothing without two sizes to compare.
TEST(GrowthTest, IsTheSlopeOfTheLogOfTheDurationOverTheLogOfN)
{
    const GrowthCase cases[] = {
        {"quadratic", timesOf([](double n) { return 3.7 * n * n; }), 2.0},
        {"linear", timesOf([](double n) { return 0.25 * n; }), 1.0},
        {"constant", timesOf([](double) { return 42.0; }), 0.0},
        {"two sizes, cubic", {{10, 5.0}, {20, 40.0}}, 3.0},
        {"sizes in any order", {{1000, 1e6}, {10, 100.0}, {100, 1e4}}, 2.0},
        {"one size", {{1000, 5.0}}, std::nullopt},
        {"one size twice", {{1000, 5.0}, {1000, 7.0}}, std::nullopt},
        {"a zero duration", {{100, 0.0}, {1000, 5.0}}, std::nullopt},
        {"none", {}, std::nullopt},
    };
    for (const GrowthCase& c : cases) {
        const std::optional<double> k = batch::growthExponent(c.points);
        ASSERT_EQ(k.has_value(), c.exponent.has_value()) << c.name;
        if (k) {
            EXPECT_NEAR(*k, *c.exponent, 1e-12) << c.name;
        }
    }
    const std::optional<double> nLogN =
        batch::growthExponent(timesOf([](double n) { return n * std::log(n); }));
    ASSERT_TRUE(nLogN);
    EXPECT_GT(*nLogN, 1.0);
    EXPECT_LT(*nLogN, 1.2);
}

// Local exponents say where a growth holds: exact in every interval for a pure power, and a
// flat stretch followed by a quadratic one gives both, each where it holds.
TEST(GrowthTest, LocalExponentsHoldBetweenNeighbouringSizes)
{
    const std::vector<SizePoint> quadratic = timesOf([](double n) { return 3.7 * n * n; });
    for (const batch::LocalGrowth& g : batch::localExponents(quadratic))
        EXPECT_NEAR(g.exponent, 2.0, 1e-12) << g.from << " to " << g.to;

    // Fixed costs dominate up to 1000, then the work itself.
    const std::vector<SizePoint> bending = {
        {10, 1000.0}, {100, 1000.0}, {1000, 1000.0}, {10000, 1e5}, {100000, 1e7}};
    const std::vector<batch::LocalGrowth> growth = batch::localExponents(bending);
    ASSERT_EQ(growth.size(), 4u);
    EXPECT_EQ(growth.front().from, 10);
    EXPECT_EQ(growth.front().to, 100);
    EXPECT_NEAR(growth[0].exponent, 0.0, 1e-12);
    EXPECT_NEAR(growth[1].exponent, 0.0, 1e-12);
    EXPECT_NEAR(growth[2].exponent, 2.0, 1e-12);
    EXPECT_NEAR(growth[3].exponent, 2.0, 1e-12);
}

// A prediction grows the largest measurement below n with the exponent of the largest
// interval below n, never less than linear; a single size is taken as quadratic, the worst
// any algorithm here does.
TEST(GrowthTest, PredictionGrowsTheLargestMeasurementWithItsLocalExponent)
{
    const struct
    {
        const char* name;
        std::vector<SizePoint> points;
        int n;
        std::optional<double> expected;
    } cases[] = {
        {"quadratic", {{1000, 2.0}, {10000, 200.0}}, 100000, 20000.0},
        {"flat then quadratic", {{10, 5.0}, {100, 5.0}, {1000, 500.0}}, 10000, 50000.0},
        {"flat is taken as linear", {{1000, 5.0}, {10000, 5.0}}, 100000, 50.0},
        {"steeper than quadratic is taken as quadratic", {{100, 1.0}, {200, 300.0}}, 2000, 30000.0},
        {"one size", {{1000, 3.0}}, 10000, 300.0},
        {"larger sizes do not count",
         {{1000, 2.0}, {10000, 200.0}, {1000000, 1.0}},
         100000,
         20000.0},
        {"nothing below n", {{1000, 2.0}}, 1000, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> got = batch::predictDuration(c.points, c.n);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        if (got) {
            EXPECT_NEAR(*got, *c.expected, 1e-9 * *c.expected) << c.name;
        }
    }
}

// For a time limit, the prediction grows the largest measurement with whichever is steeper,
// the time's last interval or the counts' growth (never below 1), and doubles it for each data
// cache that held the largest size measured (4 bytes an element) but cannot hold n.
TEST(GrowthTest, PredictionForALimitTakesTheCountsGrowthAndEveryCacheCrossed)
{
    const std::vector<std::int64_t> caches = {40'000, 400'000, 4'000'000};
    const struct
    {
        const char* name;
        std::vector<SizePoint> points;
        std::optional<double> work;
        int n;
        std::optional<double> expected;
    } cases[] = {
        {"counts steeper than time", {{100, 1.0}, {1000, 10.0}}, 2.0, 5000, 250.0},
        {"time steeper than counts", {{100, 1.0}, {1000, 100.0}}, 1.1, 5000, 2500.0},
        {"one size grows with the counts", {{1000, 3.0}}, 1.0, 5000, 15.0},
        {"one size, no counts: quadratic", {{1000, 3.0}}, std::nullopt, 5000, 75.0},
        {"one cache crossed", {{1000, 1.0}, {10000, 100.0}}, 2.0, 20000, 800.0},
        {"three caches crossed", {{1000, 1.0}, {10000, 100.0}}, 2.0, 2000000, 3.2e7},
        {"nothing below n", {{1000, 1.0}}, 2.0, 1000, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> got =
            batch::predictDurationAcrossCaches(c.points, c.n, c.work, caches);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        if (got) {
            EXPECT_NEAR(*got, *c.expected, 1e-9 * *c.expected) << c.name;
        }
    }
}

// The data caches as the system lists them: instruction caches left out, sizes in bytes,
// smallest level first; a folder that says nothing gives nothing.
TEST(MachineTest, DataCachesComeFromTheSystemsCacheFolder)
{
    TestFolder folder;
    const auto index = [&](int k, const char* level, const char* type, const char* size) {
        const std::filesystem::path dir = folder.path() / ("index" + std::to_string(k));
        std::filesystem::create_directories(dir);
        TestFolder::write((dir / "level").string(), std::string(level) + "\n");
        TestFolder::write((dir / "type").string(), std::string(type) + "\n");
        TestFolder::write((dir / "size").string(), std::string(size) + "\n");
    };
    index(3, "3", "Unified", "32M");
    index(0, "1", "Data", "48K");
    index(1, "1", "Instruction", "64K");
    index(2, "2", "Unified", "2048K");
    const std::vector<batch::DataCache> caches = batch::readDataCaches(folder.path().string());
    ASSERT_EQ(caches.size(), 3u);
    EXPECT_EQ(caches[0].level, 1);
    EXPECT_EQ(caches[0].bytes, 48 * 1024);
    EXPECT_EQ(caches[1].bytes, 2048 * 1024);
    EXPECT_EQ(caches[2].level, 3);
    EXPECT_EQ(caches[2].bytes, 32LL * 1024 * 1024);
    EXPECT_TRUE(batch::readDataCaches((folder.path() / "fehlt").string()).empty());
}

} // namespace

#include "cli/growth.h"

#include <cmath>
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

} // namespace

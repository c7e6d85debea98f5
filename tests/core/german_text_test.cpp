// Estimates as the reader takes them in: exact below a minute, rounded to two units above,
// and a bound instead of a number no one would wait for (nor a 64-bit count could hold).
#include "core/text/german_text.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(GermanTextTest, EstimatesReadAtAGlance)
{
    const struct
    {
        double nanoseconds;
        const char* text;
    } cases[] = {
        {45.2e3, "45,2\u00a0µs"},
        {59.4e9, "59,4\u00a0s"},
        {60e9, "1\u00a0min"},
        {725e9, "12\u00a0min 5\u00a0s"},
        {12'000e9, "3\u00a0h 20\u00a0min"},
        {190'800e9, "2\u00a0d 5\u00a0h"},
        {1e30, "mehr als 1.000 Tage"},
        {std::numeric_limits<double>::infinity(), "mehr als 1.000 Tage"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::estimateText(c.nanoseconds), c.text) << c.nanoseconds;
}

} // namespace

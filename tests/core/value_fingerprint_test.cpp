#include "core/measuring/value_fingerprint.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace {

using Array = std::vector<std::int32_t>;

// The fingerprint sees the values, not their order: a permutation keeps it, and each kind of
// fault a sort can make with values changes it, on an array long enough for the vector body
// and its tail (1003 elements), at either end and in the middle, with the extreme values too.
TEST(ValueFingerprintTest, KeepsAnyOrderAndCatchesEveryChangedValue)
{
    Array input(1003);
    std::iota(input.begin(), input.end(), -500);
    input[7] = INT_MIN;
    input[8] = INT_MAX;
    input[9] = input[10] = 42;
    const std::uint64_t original = core::valueFingerprint(input);

    Array sorted = input;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(core::valueFingerprint(sorted), original);
    std::reverse(sorted.begin(), sorted.end());
    EXPECT_EQ(core::valueFingerprint(sorted), original);

    const struct
    {
        const char* name;
        void (*spoil)(Array&);
    } faults[] = {
        {"one value one less",
         [](Array& a) {
             --a[500];
         }},
        {"the last value changed",
         [](Array& a) {
             a.back() = 7;
         }},
        {"a value lost, another doubled",
         [](Array& a) {
             a[0] = a[1];
         }},
        {"the duplicate written once",
         [](Array& a) {
             a[10] = 43;
         }},
        {"the sign flipped",
         [](Array& a) {
             a[600] = -a[600];
         }},
        {"the smallest turned largest",
         [](Array& a) {
             a[7] = INT_MAX;
         }},
        {"one up, another down",
         [](Array& a) {
             ++a[100], --a[200];
         }},
        {"a value left out",
         [](Array& a) {
             a.pop_back();
         }},
    };
    for (const auto& fault : faults) {
        Array spoiled = input;
        fault.spoil(spoiled);
        EXPECT_NE(core::valueFingerprint(spoiled), original) << fault.name;
    }
}

// The check of a result gives the same fingerprint and says whether it ascends, wherever the
// one descent is, equal neighbours allowed.
TEST(ValueFingerprintTest, ResultCheckFindsAnyDescent)
{
    Array a(1003);
    std::iota(a.begin(), a.end(), 0);
    a[300] = a[301];
    core::ResultCheck check = core::checkResult(a);
    EXPECT_TRUE(check.ascending);
    EXPECT_EQ(check.fingerprint, core::valueFingerprint(a));
    EXPECT_TRUE(core::checkResult(Array{}).ascending);
    for (const std::size_t at : {std::size_t(0), std::size_t(500), a.size() - 2}) {
        Array spoiled = a;
        std::swap(spoiled[at], spoiled[at + 1]);
        check = core::checkResult(spoiled);
        EXPECT_FALSE(check.ascending) << at;
        EXPECT_EQ(check.fingerprint, core::valueFingerprint(a)) << at;
    }
}

} // namespace

#pragma once

#include <cstdint>
#include <span>

namespace core {

// The values of an array, each as often as it holds them, in 64 bits and in one pass, whatever
// their order: the sums of two bijective 32-bit mixes of every value. Arrays with the same
// values have the same fingerprint. One value changed, or one lost and another doubled, always
// changes it, since no two values mix alike; several changes at once escape it only where
// both sums happen to agree, with odds of about 2^-64.
// Cheap enough to check a run of a million elements in a fraction of a millisecond, where
// sorting a copy of the input to compare against takes longer than most runs.
std::uint64_t valueFingerprint(std::span<const std::int32_t> values);

// The check of a sort's result in the same pass: whether it is ascending, and its fingerprint.
struct ResultCheck
{
    bool ascending = false;
    std::uint64_t fingerprint = 0;
};
ResultCheck checkResult(std::span<const std::int32_t> values);

} // namespace core

#include "core/measuring/value_fingerprint.h"

#include "core/sorting/detail/cpu_features.h"

namespace core {

namespace {

// MurmurHash3's finaliser: each step (xor with a shift, odd multiply) is invertible.
[[gnu::always_inline]] inline std::uint32_t mix(std::uint32_t h)
{
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

[[gnu::always_inline]] inline std::uint64_t fingerprint(const std::int32_t* values, std::size_t n)
{
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const auto u = static_cast<std::uint32_t>(values[k]);
        first += mix(u);
        second += mix(u ^ 0x9e3779b9u);
    }
    return (std::uint64_t(first) << 32) | second;
}

// Counting the descents rather than stopping at the first keeps the loop free of branches, so
// that it runs in vector lanes beside the fingerprint.
[[gnu::always_inline]] inline ResultCheck check(const std::int32_t* values, std::size_t n)
{
    std::uint32_t descents = 0;
    for (std::size_t k = 1; k < n; ++k)
        descents += values[k - 1] > values[k] ? 1u : 0u;
    return {descents == 0, fingerprint(values, n)};
}

// Eight values a step; without AVX2 the 32-bit multiplies take four times as long.
SORTIERSTATISTIK_AVX2 std::uint64_t fingerprintAvx2(const std::int32_t* values, std::size_t n)
{
    return fingerprint(values, n);
}

SORTIERSTATISTIK_AVX2 ResultCheck checkAvx2(const std::int32_t* values, std::size_t n)
{
    return check(values, n);
}

} // namespace

std::uint64_t valueFingerprint(std::span<const std::int32_t> values)
{
    if (detail::hasAvx2())
        return fingerprintAvx2(values.data(), values.size());
    return fingerprint(values.data(), values.size());
}

ResultCheck checkResult(std::span<const std::int32_t> values)
{
    if (detail::hasAvx2())
        return checkAvx2(values.data(), values.size());
    return check(values.data(), values.size());
}

} // namespace core

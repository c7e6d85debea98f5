#pragma once

#include <array>
#include <chrono>
#include <cstdint>

namespace core {

// The program's random generator: xoshiro256** seeded through splitmix64, with Lemire's
// nearly divisionless bounded draw. Header-only so that a fill loop templated on it inlines
// the draw; it knows nothing of what the numbers are used for.
class Random
{
public:
    // Reads no clock: its owner seeds it once, before the first draw (the window does it in
    // FormCreate, from the clock, so that two starts at different times draw different
    // sequences). Until then it holds the fixed state of seed 0.
    Random() = default;
    explicit Random(std::uint64_t seedValue) : m_state(stateOf(seedValue)) {}

    void seed(std::uint64_t seedValue) { m_state = stateOf(seedValue); }

    // Uniform in 0..n-1; a bound of 0 yields 0. Every call advances the generator.
    std::uint32_t draw(std::uint32_t n)
    {
        std::uint64_t product = std::uint64_t{next32()} * n;
        auto low = static_cast<std::uint32_t>(product);
        if (low < n) {
            // Reject the few products that would make small results more likely.
            const std::uint32_t threshold = (0u - n) % n;
            while (low < threshold) {
                product = std::uint64_t{next32()} * n;
                low = static_cast<std::uint32_t>(product);
            }
        }
        return static_cast<std::uint32_t>(product >> 32);
    }

    static std::uint64_t seedFromClock()
    {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const auto steady = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint64_t>(
                   std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) ^
               (static_cast<std::uint64_t>(steady.count()) << 17);
    }

private:
    static constexpr std::array<std::uint64_t, 4> stateOf(std::uint64_t seedValue)
    {
        std::array<std::uint64_t, 4> state{};
        std::uint64_t s = seedValue;
        for (auto& word : state)
            word = splitmix64(s);
        return state;
    }

    static constexpr std::uint64_t splitmix64(std::uint64_t& s)
    {
        std::uint64_t z = (s += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint32_t next32()
    {
        const std::uint64_t result = rotl(m_state[1] * 5, 7) * 9;
        const std::uint64_t t = m_state[1] << 17;
        m_state[2] ^= m_state[0];
        m_state[3] ^= m_state[1];
        m_state[1] ^= m_state[2];
        m_state[0] ^= m_state[3];
        m_state[2] ^= t;
        m_state[3] = rotl(m_state[3], 45);
        return static_cast<std::uint32_t>(result >> 32);
    }

    // Computed when compiling, so that making a generator costs nothing.
    std::array<std::uint64_t, 4> m_state = stateOf(0);
};

} // namespace core

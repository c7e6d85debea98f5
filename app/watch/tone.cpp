/*
 * Maps element values to pitches and pitches to 16-bit sample buffers, pure computation that
 * ToneOutput plays.
 */
#include "app/watch/tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tone {

double pitchOf(std::int32_t value, std::int32_t lowest, std::int32_t highest)
{
    // Equal lowest and highest give share 0.5, the middle pitch: 220 · 8^0.5 ≈ 622 Hz.
    const double share =
        highest > lowest ? (double(value) - lowest) / (double(highest) - lowest) : 0.5;
    return LowestHz * std::pow(HighestHz / LowestHz, std::clamp(share, 0.0, 1.0));
}

std::vector<std::int16_t> samples(double frequency, int milliseconds, double volume)
{
    const int count = SampleRate * std::max(milliseconds, 0) / 1000;
    // 3 ms at 22050 Hz is 66 samples; the floor of 1 avoids dividing by zero.
    const int fade = std::max(1, SampleRate * 3 / 1000);
    const double amplitude = 32767.0 * std::clamp(volume, 0.0, 1.0);
    std::vector<std::int16_t> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // The smallest of the ramp up, the ramp down and 1, so both ends start and end at zero
        // amplitude.
        const double envelope = std::min({1.0, double(i) / fade, double(count - 1 - i) / fade});
        const double phase = 2 * std::numbers::pi * frequency * i / SampleRate;
        out[std::size_t(i)] =
            static_cast<std::int16_t>(std::lround(amplitude * envelope * std::sin(phase)));
    }
    return out;
}

} // namespace tone

#pragma once

#include <cstdint>
#include <vector>

// The tones of "Sortierablauf": a short sine tone per compared element, higher for greater
// values, made without any audio device.
namespace tone {

inline constexpr int SampleRate = 22050;
inline constexpr double LowestHz = 220;
inline constexpr double HighestHz = 1760;

// The pitch of value within lowest..highest: three octaves, evenly spaced in pitch.
double pitchOf(std::int32_t value, std::int32_t lowest, std::int32_t highest);

// A tone of the frequency, milliseconds long, at volume 0..1, as signed 16-bit mono samples at
// SampleRate; it fades in and out over 3 ms so that it does not click.
std::vector<std::int16_t> samples(double frequency, int milliseconds, double volume);

} // namespace tone

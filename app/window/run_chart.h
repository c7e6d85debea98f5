#pragma once

#include <cstdint>
#include <span>

namespace platform {
class Canvas;
}

// The run chart inside the frame that the window draws at start (axes meeting at (15, 165),
// "Nummer des Durchlaufes" below): one bar per run, as tall as its duration relative to the
// longest, the longest duration as the scale, the first and last run numbers under the axis,
// and minimum, median and maximum in milliseconds beside the caption.
namespace run_chart {

// Replaces what an earlier chart drew; the frame and its caption stay.
void draw(platform::Canvas& canvas, std::span<const std::int64_t> durationsNs);

// Leaves only the frame and its caption.
void clear(platform::Canvas& canvas);

} // namespace run_chart

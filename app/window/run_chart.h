#pragma once

#include "app/window/last_sort.h"

#include <QSize>
#include <QString>
#include <cstdint>
#include <span>

class QFontMetrics;
class QPainter;

namespace core {
struct ArrayStore;
}

namespace platform {
class Canvas;
} // namespace platform

// The run chart inside the frame that the window draws at start (axes meeting at (15, 165),
// "Nummer des Durchlaufes" below): one bar per run, as tall as its duration relative to the
// scale, the scale at the top left and what was sorted at the top right, the first and last
// run numbers under the axis, and minimum, median and maximum beside the caption.
namespace run_chart {

// What the chart shows: the runs of one sort and what they sorted.
struct Chart
{
    std::span<const std::int64_t> durationsNs;
    QString algorithm;
    int elements = 0;
    // What the arrays are: "Zufall", "geladen aus zahlen.csv".
    QString presort;
    // Whether the runs timed the textbook implementation rather than the optimised one.
    bool textbook = false;
    // The runs the sort was to make, when it was stopped before the last of them (more than
    // durationsNs holds); 0 otherwise.
    int plannedRuns = 0;

    bool stopped() const { return plannedRuns > int(durationsNs.size()); }
};

// The chart of the last sort, or one without runs while the window shows none.
Chart ofLastSort(const LastSort& last, const core::ArrayStore& store);

// The duration that fills the plot's height: the longest run, unless it is more than ten times
// the 95th percentile, which then is the scale, so that one slow run does not flatten all the
// others; the runs above it are clipped.
struct Scale
{
    double topNs = 0;
    bool clipped = false;
};
Scale scaleOf(std::span<const std::int64_t> durationsNs);

// "Quick-Sort, 100 × 1000 Elemente, Zufall", and ", Lehrbuch" after a textbook sort; a
// stopped sort says so instead of a run count: "Quick-Sort, 1000 Elemente, Zufall, abgebrochen
// nach 3 von 100 Läufen".
QString caption(const Chart& chart);
// The caption within width pixels of metrics' font: a long source gives way in its middle.
QString fittedCaption(const Chart& chart, const QFontMetrics& metrics, int width);

// Replaces what an earlier chart drew; the frame and its caption stay.
void draw(platform::Canvas& canvas, const Chart& chart);

// Leaves only the frame and its caption.
void clear(platform::Canvas& canvas);

// The chart as a picture of its own, for saving: a title, what was sorted, both axes with
// their units and captions, the bars (clipped ones marked with their true durations) and the
// statistics, drawn in a PictureSize area with the painter's own scale.
inline constexpr QSize PictureSize{561, 201};
void paint(QPainter& painter, const Chart& chart);

} // namespace run_chart

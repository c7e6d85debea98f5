#include "app/window/run_chart.h"

#include "core/statistics.h"
#include "platform/fonts.h"
#include "platform/image.h"

#include <QFontMetrics>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace run_chart {

namespace {

// Where the frame's axes stand in the bitmap; the plot keeps one pixel off them.
constexpr int AxisX = 15;
constexpr int AxisY = 165;
constexpr int PlotLeft = AxisX + 2;
constexpr int PlotRight = 548;
// The tallest bar stops below the scale label.
constexpr int PlotTop = 16;
constexpr int PlotBottom = AxisY - 1;
// The caption "Nummer des Durchlaufes" ends left of this; the statistics line starts here.
constexpr int SummaryLeft = 200;
constexpr int CaptionTop = 180;

const QColor BarColour(0, 0, 160);

// A duration in milliseconds with German digits and three significant digits (at most four
// decimals), so that short and long runs both read precisely.
QString milliseconds(std::int64_t ns)
{
    const double value = double(ns) / 1e6;
    const int decimals = value >= 100 ? 0 : value >= 10 ? 1 : value >= 1 ? 2 : value >= 0.1 ? 3 : 4;
    return QLocale(QLocale::German, QLocale::Germany).toString(value, 'f', decimals) +
           QStringLiteral(" ms");
}

void clearPlot(platform::Canvas& canvas)
{
    const int width = canvas.bitmap().width();
    const int height = canvas.bitmap().height();
    canvas.setBrushColor(Qt::white);
    // Right of the vertical axis and above the horizontal one.
    canvas.fillRect(QRect(AxisX + 1, 0, width - AxisX - 1, AxisY));
    // The run numbers under the horizontal axis.
    canvas.fillRect(QRect(0, AxisY + 1, width, CaptionTop - AxisY - 1));
    // The statistics beside the caption.
    canvas.fillRect(QRect(SummaryLeft, CaptionTop, width - SummaryLeft, height - CaptionTop));
}

} // namespace

void clear(platform::Canvas& canvas)
{
    clearPlot(canvas);
}

void draw(platform::Canvas& canvas, std::span<const std::int64_t> durationsNs)
{
    clearPlot(canvas);
    if (durationsNs.empty())
        return;

    const core::DurationSummary summary = core::summarize(durationsNs);
    const int runs = int(durationsNs.size());
    const int width = PlotRight - PlotLeft + 1;
    const int height = PlotBottom - PlotTop + 1;

    // Run r owns the columns [left(r), left(r + 1)); with more runs than columns several runs
    // share one and the column shows the longest of them.
    const auto left = [&](int r) {
        return PlotLeft + int(std::int64_t{r} * width / runs);
    };
    canvas.setBrushColor(BarColour);
    for (int r = 0; r < runs; ++r) {
        const std::int64_t d = durationsNs[std::size_t(r)];
        const int barHeight = summary.maximum > 0
                                  ? int(std::lround(double(d) * height / double(summary.maximum)))
                                  : 0;
        if (barHeight <= 0)
            continue;
        const int x0 = left(r);
        const int slot = std::max(1, left(r + 1) - x0);
        // A gap between neighbours once they are wide enough to see one; never wider than a
        // fat marker, so two runs do not look like two walls.
        const int barWidth = std::min(slot > 3 ? slot - 1 : slot, 12);
        const int x = x0 + (slot - barWidth) / 2;
        canvas.fillRect(QRect(x, PlotBottom - barHeight + 1, barWidth, barHeight));
    }

    canvas.setBrushColor(Qt::white);
    const QFont font = platform::layoutFont(QStringLiteral("MS Sans Serif"), 11);
    canvas.setFont(font);
    const QFontMetrics metrics(font);
    canvas.textOut(AxisX + 4, 1, milliseconds(summary.maximum));
    // The first and the last run number, each centred under its bar but kept inside the image.
    const auto label = [&](int r) {
        const QString text = QString::number(r + 1);
        const int centre = (left(r) + std::max(left(r) + 1, left(r + 1))) / 2;
        const int x = std::clamp(centre - metrics.horizontalAdvance(text) / 2, 0,
                                 canvas.bitmap().width() - metrics.horizontalAdvance(text));
        canvas.textOut(x, AxisY + 2, text);
    };
    label(0);
    if (runs > 1)
        label(runs - 1);
    canvas.textOut(SummaryLeft, CaptionTop,
                   QStringLiteral("Min %1   Median %2   Max %3")
                       .arg(milliseconds(summary.minimum), milliseconds(summary.median),
                            milliseconds(summary.maximum)));
}

} // namespace run_chart

#include "app/window/run_chart.h"

#include "app/chart_axis.h"
#include "core/arrays/array_store.h"
#include "core/measuring/statistics.h"
#include "core/sorting/sort_algorithms.h"
#include "core/text/german_text.h"
#include "platform/fonts.h"
#include "platform/image.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace run_chart {

namespace {

// Where the frame's axes stand in the bitmap; the plot keeps one pixel off them.
constexpr int AxisX = 15;
constexpr int AxisY = 165;
constexpr int PlotLeft = AxisX + 2;
constexpr int PlotRight = 548;
// The tallest bar stops below the line with the scale and the caption.
constexpr int PlotTop = 16;
constexpr int PlotBottom = AxisY - 1;
// The caption "Nummer des Durchlaufes" ends left of this; the statistics line starts here.
constexpr int SummaryLeft = 200;
constexpr int CaptionTop = 180;
constexpr int TopLine = 1;

// A clipped run's scale is exceeded by more than ten times the 95th percentile's share.
constexpr double ClipFactor = 10.0;
constexpr double ClipQuantile = 0.95;

const QColor BarColour(0, 0, 160);

QString durationText(double ns)
{
    return QString::fromStdString(core::durationText(ns));
}

QString summaryText(std::span<const std::int64_t> durationsNs)
{
    const core::DurationSummary summary = core::summarize(durationsNs);
    return QStringLiteral("Min %1   Median %2   Max %3")
        .arg(durationText(double(summary.minimum)), durationText(double(summary.median)),
             durationText(double(summary.maximum)));
}

QString scaleText(const Scale& scale)
{
    return scale.clipped ? durationText(scale.topNs) + QStringLiteral(" (95. Perzentil)")
                         : durationText(scale.topNs);
}

// The runs longer than the top of the plot, longest first, so that where their labels would
// cover one another the longest keeps its own.
std::vector<int> clippedRuns(std::span<const std::int64_t> durationsNs, double topNs)
{
    std::vector<int> runs;
    for (int r = 0; r < int(durationsNs.size()); ++r)
        if (topNs > 0 && double(durationsNs[std::size_t(r)]) > topNs)
            runs.push_back(r);
    std::stable_sort(runs.begin(), runs.end(), [&](int a, int b) {
        return durationsNs[std::size_t(a)] > durationsNs[std::size_t(b)];
    });
    return runs;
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

// A white band across the top of a clipped bar, falling to the right: the bar goes on beyond
// the plot.
void drawBreak(platform::Canvas& canvas, int x, int width)
{
    canvas.setBrushColor(Qt::white);
    for (int c = 0; c < width; ++c)
        canvas.fillRect(QRect(x + c, PlotTop + 4 + c * 3 / std::max(width - 1, 1), 1, 2));
}

// The scale at the left and the caption at the right, the caption made to fit beside it.
void drawTopLine(platform::Canvas& canvas, const Chart& chart, const QString& scale)
{
    const QFont font = platform::layoutFont(QStringLiteral("MS Sans Serif"), 11);
    canvas.setFont(font);
    const QFontMetrics metrics(font);
    const int imageWidth = canvas.bitmap().width();
    const int captionLeft =
        AxisX + 4 + (scale.isEmpty() ? 0 : metrics.horizontalAdvance(scale) + 12);
    canvas.textOut(AxisX + 4, TopLine, scale);
    const QString what = fittedCaption(chart, metrics, imageWidth - 2 - captionLeft);
    canvas.textOut(imageWidth - 2 - metrics.horizontalAdvance(what), TopLine, what);
}

} // namespace

Chart ofLastSort(const LastSort& last, const core::ArrayStore& store)
{
    if (!last.charted || last.tab < 0 || last.tab >= core::AlgorithmCount)
        return {};
    return {
        std::span<const std::int64_t>(store.RunDurations.begin(), std::size_t(last.finishedRuns)),
        QString::fromUtf8(core::algorithmInfo(core::Algorithm(last.tab)).caption),
        last.elements,
        QString::fromStdString(last.fill.caption()),
        last.implementation == core::Implementation::Textbook,
        last.stopped() ? last.runs : 0};
}

Scale scaleOf(std::span<const std::int64_t> durationsNs)
{
    if (durationsNs.empty())
        return {};
    std::vector<std::int64_t> sorted(durationsNs.begin(), durationsNs.end());
    std::sort(sorted.begin(), sorted.end());
    const double longest = double(sorted.back());
    const double percentile = core::quantile(sorted, ClipQuantile);
    if (percentile > 0 && longest > ClipFactor * percentile)
        return {percentile, true};
    return {longest, false};
}

QString caption(const Chart& chart)
{
    if (chart.algorithm.isEmpty())
        return {};
    QString text = chart.stopped() ? QStringLiteral("%1, %2 Elemente, %3")
                                             .arg(chart.algorithm)
                                             .arg(chart.elements)
                                             .arg(chart.presort) +
                                         QStringLiteral(", abgebrochen nach %1 von %2 Läufen")
                                             .arg(chart.durationsNs.size())
                                             .arg(chart.plannedRuns)
                                   : QStringLiteral("%1, %2 × %3 Elemente, %4")
                                         .arg(chart.algorithm)
                                         .arg(chart.durationsNs.size())
                                         .arg(chart.elements)
                                         .arg(chart.presort);
    if (chart.textbook)
        text += QStringLiteral(", Lehrbuch");
    return text;
}

QString fittedCaption(const Chart& chart, const QFontMetrics& metrics, int width)
{
    const QString whole = caption(chart);
    const int excess = metrics.horizontalAdvance(whole) - width;
    if (excess <= 0)
        return whole;
    // A long file name gives way in its middle, so that its start and its suffix stay; where
    // that is not enough (the longest tab's name, a stopped textbook sort), the algorithm's name
    // gives way at its end too.
    const int presortWidth = metrics.horizontalAdvance(chart.presort);
    const QString presort = metrics.elidedText(
        chart.presort, Qt::ElideMiddle,
        std::max(metrics.horizontalAdvance(QChar(0x2026)) * 3, presortWidth - excess));
    Chart shorter = chart;
    shorter.presort = presort;
    const int left = metrics.horizontalAdvance(caption(shorter)) - width;
    if (left > 0)
        shorter.algorithm =
            metrics.elidedText(chart.algorithm, Qt::ElideRight,
                               std::max(0, metrics.horizontalAdvance(chart.algorithm) - left));
    return caption(shorter);
}

void clear(platform::Canvas& canvas)
{
    clearPlot(canvas);
}

void draw(platform::Canvas& canvas, const Chart& chart)
{
    clearPlot(canvas);
    const std::span<const std::int64_t> durations = chart.durationsNs;
    if (durations.empty()) {
        // A sort stopped before its first run still says what it was.
        if (chart.stopped())
            drawTopLine(canvas, chart, QString());
        return;
    }

    const Scale scale = scaleOf(durations);
    const int runs = int(durations.size());
    const int width = PlotRight - PlotLeft + 1;
    const int height = PlotBottom - PlotTop + 1;

    // Run r owns the columns [left(r), left(r + 1)); with more runs than columns several runs
    // share one and the column shows the longest of them. A stopped sort keeps the places of
    // the runs it did not make, empty.
    const int places = std::max(runs, chart.plannedRuns);
    const auto left = [&](int r) {
        return PlotLeft + int(std::int64_t{r} * width / places);
    };
    // Where run r's bar stands across.
    const auto barSpan = [&](int r) {
        const int x0 = left(r);
        const int slot = std::max(1, left(r + 1) - x0);
        // A gap between neighbours once they are wide enough to see one; never wider than a
        // fat marker, so two runs do not look like two walls.
        const int barWidth = std::min(slot > 3 ? slot - 1 : slot, 12);
        return std::pair{x0 + (slot - barWidth) / 2, barWidth};
    };
    for (int r = 0; r < runs; ++r) {
        const double d = double(durations[std::size_t(r)]);
        const int barHeight =
            scale.topNs > 0 ? int(std::lround(std::min(d, scale.topNs) * height / scale.topNs)) : 0;
        if (barHeight <= 0)
            continue;
        const auto [x, barWidth] = barSpan(r);
        canvas.setBrushColor(BarColour);
        canvas.fillRect(QRect(x, PlotBottom - barHeight + 1, barWidth, barHeight));
        if (d > scale.topNs)
            drawBreak(canvas, x, barWidth);
    }

    canvas.setBrushColor(Qt::white);
    const QFont font = platform::layoutFont(QStringLiteral("MS Sans Serif"), 11);
    canvas.setFont(font);
    const QFontMetrics metrics(font);
    const int lineHeight = platform::lineHeight(font);
    const int imageWidth = canvas.bitmap().width();

    // The true durations of the clipped runs beside their bars, where they do not cover one
    // another.
    std::vector<QRect> labels;
    for (const int r : clippedRuns(durations, scale.topNs)) {
        const QString text = durationText(double(durations[std::size_t(r)]));
        const auto [x, barWidth] = barSpan(r);
        const int textWidth = metrics.horizontalAdvance(text);
        const int textLeft =
            x + barWidth + 2 + textWidth <= imageWidth ? x + barWidth + 2 : x - 2 - textWidth;
        const QRect where(textLeft, PlotTop, textWidth, lineHeight);
        if (std::any_of(labels.begin(), labels.end(),
                        [&](const QRect& other) { return other.intersects(where); }))
            continue;
        labels.push_back(where);
        canvas.textOut(where.left(), where.top(), text);
    }

    drawTopLine(canvas, chart, scaleText(scale));
    // The first and the last run number, each centred under its bar but kept inside the image.
    const auto label = [&](int r) {
        const QString text = QString::number(r + 1);
        const int centre = (left(r) + std::max(left(r) + 1, left(r + 1))) / 2;
        const int x = std::clamp(centre - metrics.horizontalAdvance(text) / 2, 0,
                                 imageWidth - metrics.horizontalAdvance(text));
        canvas.textOut(x, AxisY + 2, text);
    };
    label(0);
    if (runs > 1)
        label(runs - 1);
    canvas.textOut(SummaryLeft, CaptionTop, summaryText(durations));
}

void paint(QPainter& painter, const Chart& chart)
{
    const QRectF area(QPointF(0, 0), QSizeF(PictureSize));
    painter.fillRect(area, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QFont font = platform::layoutFont(QStringLiteral("MS Sans Serif"), 11);
    QFont titleFont = platform::layoutFont(QStringLiteral("MS Sans Serif"), 13, true);
    const QFontMetricsF metrics(font);
    const double line = metrics.height();

    const QString title = QStringLiteral("Laufzeit je Sortierdurchlauf");
    painter.setPen(Qt::black);
    painter.setFont(titleFont);
    painter.drawText(QRectF(6, 3, area.width() - 12, QFontMetricsF(titleFont).height()),
                     Qt::AlignLeft | Qt::AlignTop, title);
    painter.setFont(font);
    const std::span<const std::int64_t> durations = chart.durationsNs;
    // The caption beside the title, or in a line of its own under it where it is too long
    // for that (a stopped sort, a long file name).
    const double titleHeight = QFontMetricsF(titleFont).height();
    const int besideTitle =
        int(area.width()) - 12 - QFontMetrics(titleFont).horizontalAdvance(title) - 12;
    const bool ownLine = QFontMetrics(font).horizontalAdvance(caption(chart)) > besideTitle;
    painter.drawText(
        QRectF(6, 3, area.width() - 12, titleHeight + (ownLine ? line : 0)),
        Qt::AlignRight | Qt::AlignBottom,
        fittedCaption(chart, QFontMetrics(font), ownLine ? int(area.width()) - 12 : besideTitle));

    const Scale scale = scaleOf(durations);
    const core::DurationUnit unit = core::durationUnit(scale.topNs > 0 ? scale.topNs : 1e6);
    const double step =
        chart_axis::niceStep((scale.topNs > 0 ? scale.topNs : unit.nanoseconds) / 4);
    // The vertical axis' ticks up to the scale; their labels take the width they need.
    std::vector<double> ticks;
    const double axisTop = std::ceil(std::max(scale.topNs, step) / step * (1 - 1e-9)) * step;
    for (int k = 0; k * step <= axisTop * (1 + 1e-9); ++k)
        ticks.push_back(k * step);
    double tickWidth = 0;
    for (const double tick : ticks)
        tickWidth = std::max(
            tickWidth, metrics.horizontalAdvance(QString::fromStdString(
                           core::trimmedNumber(core::germanNumber(tick / unit.nanoseconds, 2)))));
    const double top = 3 + titleHeight + (ownLine ? 2 : 1) * line;
    const double bottom = area.height() - 3 - 3 * line;
    const QRectF plot(QPointF(4 + line + tickWidth + 4, top), QPointF(area.width() - 10, bottom));

    // The vertical axis: its caption turned upright, ticks and grid.
    painter.save();
    painter.translate(4, plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), line), Qt::AlignCenter,
                     QStringLiteral("Laufzeit in %1").arg(QString::fromUtf8(unit.name)));
    painter.restore();
    for (const double tick : ticks) {
        const double y = plot.bottom() - tick / axisTop * plot.height();
        painter.setPen(QColor(215, 215, 215));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(plot.left() - 4 - tickWidth, y - line / 2, tickWidth, line),
                         Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromStdString(
                             core::trimmedNumber(core::germanNumber(tick / unit.nanoseconds, 2))));
    }

    const int runs = int(durations.size());
    // A stopped sort keeps the places of the runs it did not make, empty.
    const int places = std::max(runs, chart.plannedRuns);
    const double slot = places > 0 ? plot.width() / places : plot.width();
    const double barWidth = std::min(slot > 3 ? slot * 0.8 : slot, 12.0);
    const auto barLeft = [&](int r) {
        return plot.left() + r * slot + (slot - barWidth) / 2;
    };
    for (int r = 0; r < runs; ++r) {
        const double d = double(durations[std::size_t(r)]);
        const double height = std::min(d, axisTop) / axisTop * plot.height();
        const QRectF bar(barLeft(r), plot.bottom() - height, barWidth, height);
        painter.fillRect(bar, BarColour);
        if (d > axisTop) {
            // Two white strokes across the bar's top: it goes on beyond the plot.
            QPolygonF band;
            band << QPointF(bar.left() - 1, bar.top() + 7)
                 << QPointF(bar.right() + 1, bar.top() + 4)
                 << QPointF(bar.right() + 1, bar.top() + 6)
                 << QPointF(bar.left() - 1, bar.top() + 9);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            painter.drawPolygon(band);
        }
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    // The true durations of the clipped runs, above the plot, where they do not cover one another.
    std::vector<QRectF> labels;
    for (const int r : clippedRuns(durations, axisTop)) {
        const QString text = durationText(double(durations[std::size_t(r)]));
        const double textWidth = metrics.horizontalAdvance(text);
        const double centre = barLeft(r) + barWidth / 2;
        const QRectF where(
            std::clamp(centre - textWidth / 2, plot.left(), plot.right() - textWidth),
            plot.top() - line, textWidth, line);
        if (std::any_of(labels.begin(), labels.end(),
                        [&](const QRectF& other) { return other.intersects(where); }))
            continue;
        labels.push_back(where);
        painter.drawText(where, Qt::AlignCenter, text);
    }
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());

    // The horizontal axis: run numbers at round steps, its caption, then the statistics.
    if (runs > 0) {
        const int runStep = std::max(1, int(chart_axis::niceStep(std::max(1.0, places / 8.0))));
        double lastRight = -1e9;
        for (int number = 1; number <= runs;
             number = number == 1 && runStep > 1 ? runStep : number + runStep) {
            const QString text = QString::number(number);
            const double width = metrics.horizontalAdvance(text);
            const double x = barLeft(number - 1) + barWidth / 2;
            if (x - width / 2 < lastRight + 4)
                continue;
            painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 3));
            painter.drawText(QRectF(x - width / 2, plot.bottom() + 3, width, line), Qt::AlignCenter,
                             text);
            lastRight = x + width / 2;
        }
    }
    painter.drawText(QRectF(plot.left(), plot.bottom() + 3 + line, plot.width(), line),
                     Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Nummer des Durchlaufes"));
    if (!durations.empty()) {
        QString stats = summaryText(durations);
        if (scale.clipped)
            stats += QStringLiteral("   Skala: 95. Perzentil");
        painter.drawText(QRectF(plot.left(), plot.bottom() + 3 + 2 * line, plot.width(), line),
                         Qt::AlignHCenter | Qt::AlignTop, stats);
    } else {
        painter.drawText(plot, Qt::AlignCenter,
                         chart.stopped() ? QStringLiteral("Kein Lauf beendet")
                                         : QStringLiteral("Noch keine Sortierung"));
    }
}

} // namespace run_chart

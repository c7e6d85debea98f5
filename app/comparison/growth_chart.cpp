/*
 * Paints the growth chart. paint gathers the positive medians of all lines to size two
 * decade-aligned logarithmic axes, reserves room for the y tick labels on the left and for a
 * multi-column legend below, and then draws in this order: grid, tick labels and captions, the
 * guide curves (for comparisons only), the lines with square markers, and the legend. paintEvent
 * and saved pictures both go through paint, which saves and restores the painter. setLines
 * replaces the lines and schedules a repaint.
 */
#include "app/comparison/growth_chart.h"

#include "app/german_numbers.h"
#include "core/text/german_text.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Margin pads the area's border; TextGap separates labels from the plot and from each other.
constexpr int Margin = 8;
constexpr int TextGap = 6;
const QColor GridColour(215, 215, 215);
const QColor GuideColour(140, 140, 140);

// A decade's axis: from the power of ten at or below low to the one at or above high.
struct LogAxis
{
    double low = 1;
    double high = 10;

    // Example: smallest 0,003 and largest 250 give floor(-2,52) = -3 and ceil(2,40) = 3, so the
    // axis runs from 0,001 to 1000. The epsilons keep exact powers of ten such as 1000 at their
    // own exponent despite rounding in log10. The clamp to 1e-9 avoids the log of zero. The high
    // end is at least one decade above the low one, so 100 and 100 give 100 to 1000 rather than an
    // empty span.
    static LogAxis around(double smallest, double largest)
    {
        const int lowExponent = int(std::floor(std::log10(std::max(smallest, 1e-9)) + 1e-9));
        const int highExponent =
            std::max(int(std::ceil(std::log10(std::max(largest, 1e-9)) - 1e-9)), lowExponent + 1);
        return {std::pow(10.0, lowExponent), std::pow(10.0, highExponent)};
    }
    // Gives 0 at low and 1 at high, linear in the logarithm: with 1 to 1000, the value 10 gives
    // 1/3. Values outside the axis fall outside 0..1 and are cut off by the clip rectangle.
    double fraction(double value) const
    {
        return (std::log10(value) - std::log10(low)) / (std::log10(high) - std::log10(low));
    }
};

struct Guide
{
    QString label;
    std::function<double(double)> f;
};

// Built once on first use and shared by the range widening, the curve drawing and the labels.
const QList<Guide>& guides()
{
    static const QList<Guide> all = {
        {QStringLiteral("n"),
         [](double n) {
             return n;
         }},
        {QStringLiteral("n·log₂ n"),
         [](double n) {
             return n * std::log2(n);
         }},
        {QStringLiteral("n²"),
         [](double n) {
             return n * n;
         }},
    };
    return all;
}

} // namespace

GrowthChart::GrowthChart(Quantity quantity, QWidget* parent) : QWidget(parent), m_quantity(quantity)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void GrowthChart::setLines(const QList<Line>& lines)
{
    m_lines = lines;
    update();
}

QString GrowthChart::exponentText(const Line& line)
{
    // Points are smallest first, so back() is the interval between the two largest sizes.
    const std::vector<core::LocalGrowth> growth = core::localExponents(line.points);
    if (growth.empty())
        return {};
    return QStringLiteral("n^") + german_numbers::significant(growth.back().exponent, 2);
}

void GrowthChart::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    paint(painter, rect());
}

void GrowthChart::paint(QPainter& painter, const QRect& area) const
{
    // Restored on both exits, so drawing into a picture leaves the caller's painter as it was.
    painter.save();
    painter.setFont(font());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(area, palette().base());
    painter.setPen(palette().mid().color());
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    const QFontMetrics metrics = fontMetrics();
    const QColor text = palette().text().color();

    // Zero means nothing seen yet; points without a positive value are skipped because a log axis
    // cannot place them.
    double smallestN = 0;
    double largestN = 0;
    double smallest = 0;
    double largest = 0;
    for (const Line& line : m_lines)
        for (const core::SizePoint& p : line.points) {
            if (p.duration <= 0)
                continue;
            smallestN = smallestN > 0 ? std::min(smallestN, double(p.elements)) : p.elements;
            largestN = std::max(largestN, double(p.elements));
            smallest = smallest > 0 ? std::min(smallest, p.duration) : p.duration;
            largest = std::max(largest, p.duration);
        }
    // Stays zero only when no line has any positive point, which includes having no lines at all.
    if (largestN <= 0) {
        painter.setPen(palette().placeholderText().color());
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap,
                         m_quantity == Quantity::Duration
                             ? tr("Hier erscheinen die Mediane der Laufzeiten über n.")
                             : tr("Hier erscheinen die Mediane der Vergleiche über n."));
        painter.restore();
        return;
    }
    const bool counts = m_quantity == Quantity::Comparisons;
    // Widens the y range to the guides at the smallest and largest n so that they fit: with n up
    // to 10000, n² reaches 1e8.
    if (counts)
        for (const Guide& guide : guides()) {
            smallest = std::min(smallest, guide.f(smallestN));
            largest = std::max(largest, guide.f(largestN));
        }
    const LogAxis x = LogAxis::around(smallestN, largestN);
    const LogAxis y = LogAxis::around(smallest, largest);

    // The legend under the plot, in as many columns as fit: per algorithm a sample of each of
    // its lines (the textbook's dashed), its label and their exponents; a key to the dashes
    // first where there are any.
    struct Entry
    {
        QList<const Line*> lines;
        QString text;
    };
    QList<Entry> entries;
    const bool anyDashed =
        std::any_of(m_lines.begin(), m_lines.end(), [](const Line& line) { return line.dashed; });
    for (const Line& line : m_lines) {
        // Only adjacent lines with the same label share an entry, so each algorithm's lines must
        // come one after another.
        if (entries.isEmpty() || entries.back().lines.front()->label != line.label)
            entries.append({{}, line.label});
        entries.back().lines.append(&line);
    }
    // The largest number of lines in any entry, so that every legend text starts at the same
    // offset.
    int sampleCount = 1;
    for (Entry& entry : entries) {
        QStringList exponents;
        for (const Line* line : entry.lines)
            if (const QString e = exponentText(*line); !e.isEmpty())
                exponents << e;
        if (!exponents.isEmpty())
            entry.text += QStringLiteral("  ") + exponents.join(QStringLiteral(" / "));
        sampleCount = std::max(sampleCount, int(entry.lines.size()));
    }
    const int sampleWidth = 16;
    // Each sample is 16 px plus a 2 px gap, with 4 px before the text: two lines per entry give 40
    // px.
    const int samples = sampleCount * (sampleWidth + 2) + 4;
    int entryWidth = 0;
    for (const Entry& entry : entries)
        entryWidth = std::max(entryWidth, samples + metrics.horizontalAdvance(entry.text));
    const bool anySolid =
        std::any_of(m_lines.begin(), m_lines.end(), [](const Line& line) { return !line.dashed; });
    const QString dashKey = anySolid ? tr("durchgezogen: optimiert, gestrichelt: Lehrbuch")
                                     : tr("gestrichelt: Lehrbuch");
    const int columnWidth = entryWidth + 2 * TextGap;
    // As many columns of the widest entry as fit between the margins, but at least one and no more
    // than there are entries. Example: width 560 and columnWidth 200 give (560 − 16) / 200 = 2.
    const int columns =
        std::max(1, std::min(int(entries.size()), (area.width() - 2 * Margin) / columnWidth));
    // Rounds up, plus one row for the dash key. Example: 9 entries in 2 columns give 5 rows, or 6
    // with the key.
    const int legendRows = (int(entries.size()) + columns - 1) / columns + (anyDashed ? 1 : 0);
    const int legendHeight = legendRows * metrics.height();
    const QString yCaption =
        counts ? tr("Vergleiche je Lauf (Median)") : tr("Laufzeit je Lauf (Median)");
    const auto tickLabel = [&](double value, bool vertical) {
        if (vertical && !counts)
            return QString::fromStdString(core::durationTick(value, core::durationUnit(value)));
        return german_numbers::integer(std::uint64_t(value));
    };
    // The widest y label sets the plot's left edge. The factor 1,001 keeps the top decade from
    // being lost to rounding in the repeated multiplication.
    int yLabels = 0;
    for (double v = y.low; v <= y.high * 1.001; v *= 10)
        yLabels = std::max(yLabels, metrics.horizontalAdvance(tickLabel(v, true)));
    // The top leaves a line for the y caption. The right leaves half the width of "10.000", so the
    // last centred x label fits. The bottom leaves two text lines, for the x labels and the x
    // caption, plus the legend.
    const QRectF plot(
        QPointF(area.left() + Margin + yLabels + TextGap,
                area.top() + Margin + metrics.height() + TextGap),
        QPointF(area.right() + 1 - Margin - metrics.horizontalAdvance(QStringLiteral("10.000")) / 2,
                area.bottom() + 1 - Margin - legendHeight - 2 * metrics.height() - 2 * TextGap));
    // Screen y grows downward, so values are measured up from the plot's bottom.
    const auto at = [&](double n, double value) {
        return QPointF(plot.left() + x.fraction(n) * plot.width(),
                       plot.bottom() - y.fraction(value) * plot.height());
    };

    // Grid and tick labels, one per decade.
    for (double v = x.low; v <= x.high * 1.001; v *= 10) {
        const double px = plot.left() + x.fraction(v) * plot.width();
        painter.setPen(GridColour);
        painter.drawLine(QPointF(px, plot.top()), QPointF(px, plot.bottom()));
        painter.setPen(text);
        const QString label = tickLabel(v, false);
        painter.drawText(QPointF(px - metrics.horizontalAdvance(label) / 2.0,
                                 plot.bottom() + TextGap + metrics.ascent()),
                         label);
    }
    // On a short plot a decade's label is left out where it would touch the one below.
    double lastLabelTop = 1e9;
    for (double v = y.low; v <= y.high * 1.001; v *= 10) {
        const double py = plot.bottom() - y.fraction(v) * plot.height();
        painter.setPen(GridColour);
        painter.drawLine(QPointF(plot.left(), py), QPointF(plot.right(), py));
        // Labels go bottom-up; one is skipped if its lower half would reach the previous label's
        // top. The start value of 1e9 lets the lowest label always be drawn.
        if (py + metrics.height() / 2.0 > lastLabelTop)
            continue;
        lastLabelTop = py - metrics.height() / 2.0;
        painter.setPen(text);
        const QString label = tickLabel(v, true);
        painter.drawText(QPointF(plot.left() - TextGap - metrics.horizontalAdvance(label),
                                 py - metrics.height() / 2.0 + metrics.ascent()),
                         label);
    }
    painter.setPen(text);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.topLeft(), plot.bottomLeft());
    painter.drawText(QPointF(area.left() + Margin, area.top() + Margin + metrics.ascent()),
                     yCaption + tr(", logarithmische Achsen"));
    const QString xCaption = tr("Elemente je Feld (n)");
    painter.drawText(QPointF(plot.center().x() - metrics.horizontalAdvance(xCaption) / 2.0,
                             plot.bottom() + TextGap + metrics.height() + metrics.ascent()),
                     xCaption);

    // Two pixels beyond the plot, so markers and thick lines at the edges stay whole while guides
    // running past are cut off.
    painter.setClipRect(plot.adjusted(-2, -2, 2, 2));
    if (counts)
        for (const Guide& guide : guides()) {
            painter.setPen(QPen(GuideColour, 1, Qt::DashLine));
            const int steps = 32;
            QPainterPath path;
            for (int k = 0; k <= steps; ++k) {
                // 33 points spaced geometrically from x.low to x.high, so they are even on the log
                // axis and n·log₂ n can bend.
                const double n = x.low * std::pow(x.high / x.low, double(k) / steps);
                const QPointF p = at(n, guide.f(n));
                k == 0 ? path.moveTo(p) : path.lineTo(p);
            }
            painter.drawPath(path);
            // Labelled where it leaves the plot, at the right or the top.
            double n = x.high;
            // When the guide exceeds y.high at the right edge, n steps down geometrically in 64
            // steps until the guide fits, which finds roughly where it crosses the top.
            if (guide.f(n) > y.high)
                for (double step = 0; step < 64; ++step) {
                    n = x.high * std::pow(x.low / x.high, step / 64.0);
                    if (guide.f(n) <= y.high)
                        break;
                }
            painter.setPen(GuideColour);
            const QPointF end = at(n, guide.f(n));
            // Kept left of the right edge by the label's width and below the top by one ascent, so
            // the label stays inside the plot.
            painter.drawText(
                QPointF(std::min(end.x(), plot.right() - metrics.horizontalAdvance(guide.label)) -
                            2,
                        std::max(end.y() - 3, plot.top() + metrics.ascent())),
                guide.label);
        }
    for (const Line& line : m_lines) {
        QPen pen(line.colour, 2, line.dashed ? Qt::DashLine : Qt::SolidLine);
        painter.setPen(pen);
        QPainterPath path;
        bool first = true;
        // Skipped points leave no gap: the path joins the neighbouring positive points. Each point
        // gets a 4×4 square centred on it.
        for (const core::SizePoint& p : line.points) {
            if (p.duration <= 0)
                continue;
            const QPointF point = at(p.elements, p.duration);
            first ? path.moveTo(point) : path.lineTo(point);
            first = false;
            painter.fillRect(QRectF(point - QPointF(2, 2), QSizeF(4, 4)), line.colour);
        }
        painter.drawPath(path);
    }
    painter.setClipping(false);

    // Starts below the x labels and the x caption, matching the space the plot's bottom left free.
    double legendY = plot.bottom() + TextGap + 2 * metrics.height() + TextGap;
    if (anyDashed) {
        painter.setPen(text);
        painter.drawText(QPointF(area.left() + Margin, legendY + metrics.ascent()), dashKey);
        legendY += metrics.height();
    }
    for (int k = 0; k < entries.size(); ++k) {
        const Entry& entry = entries[k];
        // Entries fill row by row: column k % columns, row k / columns.
        const double left = area.left() + Margin + (k % columns) * columnWidth;
        const double top = legendY + (k / columns) * metrics.height();
        const double middle = top + metrics.height() / 2.0;
        double x = left;
        for (const Line* line : entry.lines) {
            painter.setPen(QPen(line->colour, 2, line->dashed ? Qt::DashLine : Qt::SolidLine));
            painter.drawLine(QPointF(x, middle), QPointF(x + sampleWidth, middle));
            x += sampleWidth + 2;
        }
        painter.setPen(text);
        // Text starts at the fixed offset samples, so entries with fewer lines still line up.
        painter.drawText(QPointF(left + samples, top + metrics.ascent()), entry.text);
    }
    painter.restore();
}

/*
 * A horizontal bar chart of medians: each bar has a label, one value per series and a failed flag,
 * and each series gives its bars a colour, a fill pattern and a legend name. axis() derives the
 * scale from all values on every call, fraction() maps a value onto that scale from 0 to 1,
 * plotArea() keeps room for labels, value texts and tick labels, and barRect() places a bar inside
 * the plot. paint() draws into any rectangle, so the widget's paintEvent() and callers painting
 * into a picture share one drawing. Each setter stores its input and schedules a repaint.
 */
#include "app/comparison/median_chart.h"

#include "app/chart_axis.h"
#include "app/german_numbers.h"
#include "core/text/german_text.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

const QColor BarColour(0, 0, 160);
// Failed bars and their value texts use this red in place of the series' colour.
const QColor FailedColour(200, 0, 0);
const QColor GridColour(215, 215, 215);
const QColor MinorGridColour(228, 228, 228);

// Space around the plot, in pixels.
constexpr int Margin = 8;
constexpr int TextGap = 6;
// Bars stop growing at this height, so that few bars do not look like walls.
constexpr double MaxBarHeight = 22.0;

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

// One unnamed series by default, so bars draw in BarColour without a legend until setSeries() is
// called.
MedianChart::MedianChart(Quantity quantity, QWidget* parent)
    : QWidget(parent), m_quantity(quantity), m_series{{QString(), BarColour}}
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void MedianChart::setSeries(const QList<Series>& series)
{
    m_series = series;
    update();
}

void MedianChart::setBars(const QList<Bar>& bars)
{
    m_bars = bars;
    update();
}

void MedianChart::setLabelsShown(bool shown)
{
    m_labelsShown = shown;
    update();
}

void MedianChart::setLogarithmic(bool logarithmic)
{
    // An unchanged setting returns early and triggers no repaint.
    if (m_logarithmic == logarithmic)
        return;
    m_logarithmic = logarithmic;
    update();
}

QSize MedianChart::sizeHint() const
{
    // Room for at least nine rows of 26 pixels, plus three text lines for the axis and the
    // margins.
    const int rows = std::max<int>(int(m_bars.size()), 9);
    return {m_labelsShown ? 640 : 400, rows * 26 + 3 * fontMetrics().height() + 2 * Margin};
}

QSize MedianChart::minimumSizeHint() const
{
    // Nine labels one above the other without touching, and the axis below them.
    const int line = fontMetrics().height();
    return {m_labelsShown ? 320 : 200, 9 * (line + 2) + 2 * line + TextGap + 2 * Margin};
}

MedianChart::Axis MedianChart::axis() const
{
    Axis axis;
    // smallest collects only positive values, since it feeds a logarithm; largest starts at 0, so
    // an empty or all-zero chart leaves it at 0.
    double smallest = 0.0;
    double largest = 0.0;
    for (const Bar& bar : m_bars)
        for (const double value : bar.values) {
            if (value > 0)
                smallest = smallest > 0 ? std::min(smallest, value) : value;
            largest = std::max(largest, value);
        }
    if (m_logarithmic) {
        // With no positive value, the logarithmic axis falls back to the decade from 1 to 10.
        if (largest <= 0) {
            smallest = 1.0;
            largest = 10.0;
        }
        // A decade below the smallest bar's, unless that bar would start almost at the axis;
        // counts start at 1 at the lowest.
        int lowExponent = int(std::floor(std::log10(smallest) - 0.03));
        if (m_quantity == Quantity::Count)
            lowExponent = std::max(lowExponent, 0);
        // The high end is at least one decade above the low end: a largest value of 250000 gives
        // 10^6.
        const int highExponent = std::max(int(std::ceil(std::log10(largest))), lowExponent + 1);
        axis.low = std::pow(10.0, lowExponent);
        axis.high = std::pow(10.0, highExponent);
        for (int e = lowExponent; e <= highExponent; ++e)
            axis.ticks.append(std::pow(10.0, e));
    } else {
        // An empty linear axis still gets a positive end to divide by.
        if (largest <= 0)
            largest = m_quantity == Quantity::Duration ? 1e6 : 1.0;
        double step = chart_axis::niceStep(largest / 4);
        if (m_quantity == Quantity::Count)
            step = std::max(step, 1.0);
        axis.low = 0.0;
        // The factor 1 − 1e-9 keeps an exact multiple from rounding up a step: with a step of 200,
        // 800 gives an end of 800, and 730 gives ceil(3.65) × 200 = 800.
        axis.high = std::ceil(largest / step * (1 - 1e-9)) * step;
        // The ticks run from 0 to the end, the 1 + 1e-9 factor keeping the end's own tick despite
        // rounding.
        for (int k = 0; k * step <= axis.high * (1 + 1e-9); ++k)
            axis.ticks.append(k * step);
    }
    return axis;
}

double MedianChart::fraction(const Axis& axis, double value) const
{
    if (m_logarithmic) {
        // Values at or below the axis's low end, zero included, sit at the axis itself.
        if (value <= axis.low)
            return 0.0;
        return (std::log10(value) - std::log10(axis.low)) /
               (std::log10(axis.high) - std::log10(axis.low));
    }
    // On the linear axis, values outside the range are held at its ends.
    return std::clamp(value / axis.high, 0.0, 1.0);
}

QString MedianChart::valueText(double value) const
{
    return m_quantity == Quantity::Duration ? fromUtf8(core::durationText(value))
                                            : german_numbers::integer(std::uint64_t(value));
}

QString MedianChart::valuesText(const Bar& bar) const
{
    QStringList texts;
    for (const double value : bar.values)
        texts << valueText(value);
    return texts.join(QStringLiteral(" / "));
}

QString MedianChart::tickText(double value, const Axis& axis) const
{
    if (m_quantity == Quantity::Count)
        return fromUtf8(core::germanNumber(value, 0));
    // A linear axis reads in the unit of its end, a logarithmic one each decade in its own.
    const core::DurationUnit unit = core::durationUnit(m_logarithmic ? value : axis.high);
    return fromUtf8(core::durationTick(value, unit));
}

QString MedianChart::axisCaption() const
{
    const QString axis = m_logarithmic ? tr("logarithmische Achse") : tr("lineare Achse");
    return tr("Median je Lauf, %1").arg(axis);
}

bool MedianChart::hasLegend() const
{
    return std::any_of(m_series.begin(), m_series.end(),
                       [](const Series& series) { return !series.name.isEmpty(); });
}

// Patterned bars get a lightened fill under the pattern, so they stay visible and distinct from
// solid ones.
void MedianChart::fillBar(QPainter& painter, const QRectF& where, const QColor& colour,
                          Qt::BrushStyle pattern)
{
    if (pattern == Qt::SolidPattern) {
        painter.fillRect(where, colour);
        return;
    }
    painter.fillRect(where, colour.lighter(185));
    painter.fillRect(where, QBrush(colour, pattern));
}

QRectF MedianChart::plotArea(const QRect& area) const
{
    const QFontMetrics metrics = fontMetrics();
    int labels = 0;
    int values = 0;
    for (const Bar& bar : m_bars) {
        if (m_labelsShown)
            labels = std::max(labels, metrics.horizontalAdvance(bar.label));
        // The right side keeps room for the widest value text, which paint() draws right of the
        // bar.
        values = std::max(values, metrics.horizontalAdvance(valuesText(bar)));
    }
    const double left = area.left() + Margin + (m_labelsShown ? labels + TextGap : 0);
    const double right = area.right() + 1 - Margin - values - TextGap;
    // Below the plot: the tick labels and the axis caption.
    const double bottom = area.bottom() + 1 - Margin - 2 * metrics.height() - TextGap;
    // The right edge is kept at least one pixel past the left, so the plot never gets a negative
    // width.
    return QRectF(QPointF(left, area.top() + Margin), QPointF(std::max(right, left + 1), bottom));
}

QRectF MedianChart::barRect(int k, int series) const
{
    return barRect(rect(), k, series);
}

QRectF MedianChart::barRect(const QRect& area, int k, int series) const
{
    const int count = int(m_series.size());
    // An index outside the bars, the series or the bar's own values gives an empty rectangle.
    if (k < 0 || k >= m_bars.size() || series < 0 || series >= count ||
        series >= m_bars[k].values.size())
        return {};
    const QRectF plot = plotArea(area);
    const double slot = plot.height() / double(m_bars.size());
    // Each row's band is 70 % of its slot but at most 22 pixels, shared by the series: a 300-pixel
    // plot with 10 bars has 30-pixel slots, a 21-pixel band and, with two series, 10.5-pixel bars
    // starting 4.5 pixels into the slot.
    const double height = std::min(slot * 0.7, MaxBarHeight) / count;
    const double top = plot.top() + k * slot + (slot - height * count) / 2 + series * height;
    const double length = fraction(axis(), m_bars[k].values[series]) * plot.width();
    return QRectF(plot.left(), top, length, height);
}

void MedianChart::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    paint(painter, rect());
}

void MedianChart::paint(QPainter& painter, const QRect& area) const
{
    painter.save();
    painter.setFont(font());
    painter.fillRect(area, palette().base());
    painter.setPen(palette().mid().color());
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    const QFontMetrics metrics = fontMetrics();
    const QColor text = palette().text().color();

    // Without bars, only a placeholder sentence is drawn, and the axis is never computed.
    if (m_bars.isEmpty()) {
        painter.setPen(palette().placeholderText().color());
        painter.drawText(
            area, Qt::AlignCenter | Qt::TextWordWrap,
            m_quantity == Quantity::Duration
                ? tr("Hier erscheinen die Mediane der Laufzeiten.")
                : tr("Hier erscheinen die Mediane der Vergleiche und Vertauschungen."));
        painter.restore();
        return;
    }

    const Axis scale = axis();
    const QRectF plot = plotArea(area);

    // On the logarithmic axis, faint lines at 2 and 5 times each power of ten help to read it.
    if (m_logarithmic) {
        painter.setPen(MinorGridColour);
        for (const double tick : scale.ticks)
            for (const double factor : {2.0, 5.0})
                if (tick * factor < scale.high) {
                    const double x = plot.left() + fraction(scale, tick * factor) * plot.width();
                    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
                }
    }
    // Grid lines and tick labels, a label left out where it would touch the one before.
    double lastLabelRight = -1e9;
    for (const double tick : scale.ticks) {
        const double x = plot.left() + fraction(scale, tick) * plot.width();
        painter.setPen(GridColour);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        const QString label = tickText(tick, scale);
        const double width = metrics.horizontalAdvance(label);
        const double labelLeft =
            std::clamp(x - width / 2, double(area.left()), double(area.right() + 1) - width);
        if (labelLeft < lastLabelRight + TextGap)
            continue;
        painter.setPen(text);
        painter.drawText(QPointF(labelLeft, plot.bottom() + TextGap + metrics.ascent()), label);
        lastLabelRight = labelLeft + width;
    }
    painter.setPen(text);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.topLeft(), plot.bottomLeft());

    // The caption under the axis, after a legend when the series have names.
    const double captionTop = plot.bottom() + TextGap + metrics.height();
    // A legend says what the bars are; the counts' axis is the durations' chart's beside it.
    const bool legend = hasLegend();
    // With a legend, the counts' chart leaves out its caption, and the legend alone is centred.
    const QString caption = legend && m_quantity == Quantity::Count ? QString() : axisCaption();
    double legendWidth = 0;
    const int swatch = metrics.ascent() - 2;
    if (legend)
        for (const Series& series : m_series)
            legendWidth += swatch + 4 + metrics.horizontalAdvance(series.name) + 2 * TextGap;
    // The legend's last gap parts it from the caption; without one it is no part of it.
    if (caption.isEmpty())
        legendWidth = std::max(0.0, legendWidth - 2 * TextGap);
    // The legend and the caption are centred together as one line under the tick labels.
    double x = area.left() + (area.width() - legendWidth - metrics.horizontalAdvance(caption)) / 2;
    if (legend)
        for (const Series& series : m_series) {
            fillBar(painter,
                    QRectF(x, captionTop + (metrics.height() - swatch) / 2, swatch, swatch),
                    series.colour, series.pattern);
            x += swatch + 4;
            painter.drawText(QPointF(x, captionTop + metrics.ascent()), series.name);
            x += metrics.horizontalAdvance(series.name) + 2 * TextGap;
        }

    painter.drawText(QPointF(x, captionTop + metrics.ascent()), caption);

    for (int k = 0; k < m_bars.size(); ++k) {
        const Bar& bar = m_bars[k];
        QRectF row;
        // A bar draws only as many values as both it and the series list have.
        for (int s = 0; s < m_series.size() && s < bar.values.size(); ++s) {
            const QRectF where = barRect(area, k, s);
            fillBar(painter, where, bar.failed ? FailedColour : m_series[s].colour,
                    m_series[s].pattern);
            // row grows to the union of the bar's series rectangles, so its right edge is the
            // longest bar's.
            row = s == 0 ? where : row.united(where);
        }
        // The row's values on one line right of its longest bar: lines of their own would
        // overlap where the bars share a row.
        const double middle = row.center().y() - metrics.height() / 2.0 + metrics.ascent();
        painter.setPen(bar.failed ? FailedColour : text);
        painter.drawText(QPointF(row.right() + TextGap, middle), valuesText(bar));
        if (m_labelsShown)
            painter.drawText(QPointF(area.left() + Margin, middle), bar.label);
    }
    painter.restore();
}

#include "app/comparison/median_chart.h"

#include "app/german_numbers.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

const QColor BarColour(0, 0, 160);
const QColor FailedColour(200, 0, 0);
const QColor GridColour(215, 215, 215);
const QColor MinorGridColour(228, 228, 228);

// Space around the plot, in pixels.
constexpr int Margin = 8;
constexpr int TextGap = 6;
// Bars stop growing at this height, so that few bars do not look like walls.
constexpr double MaxBarHeight = 22.0;

// The smallest of 1, 2 and 5 times a power of ten that is at least value.
double niceStep(double value)
{
    const double magnitude = std::pow(10.0, std::floor(std::log10(value)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (factor * magnitude >= value * (1 - 1e-9))
            return factor * magnitude;
    return 10 * magnitude;
}

// A tick value with as few decimals as show it exactly: 0,001, 0,5, 20, 1.000.
QString exactText(double value)
{
    int decimals = 0;
    while (decimals < 6) {
        const double scaled = value * std::pow(10.0, decimals);
        if (std::abs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, std::abs(scaled)))
            break;
        ++decimals;
    }
    return german_numbers::locale().toString(value, 'f', decimals);
}

QString valueText(double milliseconds)
{
    return german_numbers::significant(milliseconds, 6) + QStringLiteral(" ms");
}

} // namespace

MedianChart::MedianChart(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void MedianChart::setBars(const QList<Bar>& bars)
{
    m_bars = bars;
    update();
}

void MedianChart::setLogarithmic(bool logarithmic)
{
    if (m_logarithmic == logarithmic)
        return;
    m_logarithmic = logarithmic;
    update();
}

QSize MedianChart::sizeHint() const
{
    const int rows = std::max<int>(int(m_bars.size()), 9);
    return {640, rows * 26 + 3 * fontMetrics().height() + 2 * Margin};
}

QSize MedianChart::minimumSizeHint() const
{
    // Nine labels one above the other without touching, and the axis below them.
    const int line = fontMetrics().height();
    return {320, 9 * (line + 2) + 2 * line + TextGap + 2 * Margin};
}

MedianChart::Axis MedianChart::axis() const
{
    Axis axis;
    if (m_logarithmic) {
        double smallest = 0.0;
        double largest = 0.0;
        for (const Bar& bar : m_bars)
            if (bar.milliseconds > 0) {
                smallest = smallest > 0 ? std::min(smallest, bar.milliseconds) : bar.milliseconds;
                largest = std::max(largest, bar.milliseconds);
            }
        if (largest <= 0) {
            smallest = 1.0;
            largest = 10.0;
        }
        // A decade below the smallest bar's, unless that bar would start almost at the axis.
        const int lowExponent = int(std::floor(std::log10(smallest) - 0.03));
        const int highExponent = std::max(int(std::ceil(std::log10(largest))), lowExponent + 1);
        axis.low = std::pow(10.0, lowExponent);
        axis.high = std::pow(10.0, highExponent);
        for (int e = lowExponent; e <= highExponent; ++e)
            axis.ticks.append(std::pow(10.0, e));
    } else {
        double largest = 0.0;
        for (const Bar& bar : m_bars)
            largest = std::max(largest, bar.milliseconds);
        if (largest <= 0)
            largest = 1.0;
        const double step = niceStep(largest / 4);
        axis.low = 0.0;
        axis.high = std::ceil(largest / step * (1 - 1e-9)) * step;
        for (int k = 0; k * step <= axis.high * (1 + 1e-9); ++k)
            axis.ticks.append(k * step);
    }
    return axis;
}

double MedianChart::fraction(const Axis& axis, double value) const
{
    if (m_logarithmic) {
        if (value <= axis.low)
            return 0.0;
        return (std::log10(value) - std::log10(axis.low)) /
               (std::log10(axis.high) - std::log10(axis.low));
    }
    return std::clamp(value / axis.high, 0.0, 1.0);
}

QRectF MedianChart::plotArea() const
{
    const QFontMetrics metrics = fontMetrics();
    int labels = 0;
    int values = 0;
    for (const Bar& bar : m_bars) {
        labels = std::max(labels, metrics.horizontalAdvance(bar.label));
        values = std::max(values, metrics.horizontalAdvance(valueText(bar.milliseconds)));
    }
    const double left = Margin + labels + TextGap;
    const double right = width() - Margin - values - TextGap;
    // Below the plot: the tick labels and the axis caption.
    const double bottom = height() - Margin - 2 * metrics.height() - TextGap;
    return QRectF(QPointF(left, Margin), QPointF(std::max(right, left + 1), bottom));
}

QRectF MedianChart::barRect(int k) const
{
    if (k < 0 || k >= m_bars.size())
        return {};
    const QRectF plot = plotArea();
    const double slot = plot.height() / double(m_bars.size());
    const double height = std::min(slot * 0.7, MaxBarHeight);
    const double top = plot.top() + k * slot + (slot - height) / 2;
    const double length = fraction(axis(), m_bars[k].milliseconds) * plot.width();
    return QRectF(plot.left(), top, length, height);
}

void MedianChart::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().mid().color());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QFontMetrics metrics = fontMetrics();
    const QColor text = palette().text().color();

    if (m_bars.isEmpty()) {
        painter.setPen(palette().placeholderText().color());
        painter.drawText(rect(), Qt::AlignCenter,
                         tr("Hier erscheinen die Mediane der Laufzeiten."));
        return;
    }

    const Axis scale = axis();
    const QRectF plot = plotArea();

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
        const QString label = exactText(tick);
        const double width = metrics.horizontalAdvance(label);
        const double labelLeft = std::clamp(x - width / 2, 0.0, double(this->width()) - width);
        if (labelLeft < lastLabelRight + TextGap)
            continue;
        painter.setPen(text);
        painter.drawText(QPointF(labelLeft, plot.bottom() + TextGap + metrics.ascent()), label);
        lastLabelRight = labelLeft + width;
    }
    painter.setPen(text);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.topLeft(), plot.bottomLeft());
    const QString caption = m_logarithmic ? tr("Median je Lauf in ms, logarithmische Achse")
                                          : tr("Median je Lauf in ms, lineare Achse");
    painter.drawText(
        QRectF(0, plot.bottom() + TextGap + metrics.height(), width(), metrics.height()),
        Qt::AlignHCenter | Qt::AlignTop, caption);

    for (int k = 0; k < m_bars.size(); ++k) {
        const Bar& bar = m_bars[k];
        const QRectF where = barRect(k);
        const QColor colour = bar.failed ? FailedColour : BarColour;
        painter.fillRect(where, colour);
        const double middle = where.center().y() - metrics.height() / 2.0 + metrics.ascent();
        painter.setPen(bar.failed ? FailedColour : text);
        painter.drawText(QPointF(Margin, middle), bar.label);
        painter.drawText(QPointF(where.right() + TextGap, middle), valueText(bar.milliseconds));
    }
}

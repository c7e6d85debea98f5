#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

// A horizontal bar chart of medians per algorithm, one row per algorithm from the top down in
// the order given, on a linear or a logarithmic axis: durations (in the unit that fits) or
// counts. A row holds one bar per series (the durations one, the counts two: comparisons and
// exchanges, with a legend), and its values in the series' order right of its longest bar. The
// bars of an algorithm with a failed check are red. Without row
// labels the rows stand where those of a chart with labels and the same height stand, so that
// two charts side by side read row by row.
class MedianChart : public QWidget
{
    Q_OBJECT
public:
    enum class Quantity { Duration, Count };

    struct Series
    {
        QString name;
        QColor colour;
        // Any other pattern is drawn in the colour over a lighter shade of it: the textbook
        // runs beside the optimised ones in the same colour.
        Qt::BrushStyle pattern = Qt::SolidPattern;
    };

    struct Bar
    {
        QString label;
        // One value per series: nanoseconds for durations.
        QList<double> values;
        bool failed = false;
    };

    explicit MedianChart(Quantity quantity, QWidget* parent = nullptr);

    // One series without a legend unless set; a legend names the series that have a name.
    void setSeries(const QList<Series>& series);
    void setBars(const QList<Bar>& bars);
    const QList<Bar>& bars() const { return m_bars; }
    void setLabelsShown(bool shown);

    bool isLogarithmic() const { return m_logarithmic; }
    void setLogarithmic(bool logarithmic);

    // Where bar k of a series stands at the widget's present size.
    QRectF barRect(int k, int series = 0) const;

    // Draws the chart into area, for the screen or a picture.
    void paint(QPainter& painter, const QRect& area) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The axis: its ends and the values that get a tick and a label.
    struct Axis
    {
        double low = 0.0;
        double high = 1.0;
        QList<double> ticks;
    };

    Axis axis() const;
    // Where the bars may stand in area: right of the labels, left of the values, above the axis.
    QRectF plotArea(const QRect& area) const;
    QRectF barRect(const QRect& area, int k, int series) const;
    // 0 at the axis' low end, 1 at its high end.
    double fraction(const Axis& axis, double value) const;
    QString valueText(double value) const;
    // A row's values in the order of the series: "8.719 / 10.000".
    QString valuesText(const Bar& bar) const;
    QString tickText(double value, const Axis& axis) const;
    QString axisCaption() const;
    bool hasLegend() const;
    static void fillBar(QPainter& painter, const QRectF& where, const QColor& colour,
                        Qt::BrushStyle pattern);

    Quantity m_quantity;
    QList<Series> m_series;
    QList<Bar> m_bars;
    bool m_logarithmic = false;
    bool m_labelsShown = true;
};

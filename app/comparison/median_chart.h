#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

// A horizontal bar chart of median run durations, one bar per algorithm from the top down in
// the order given, on a linear or a logarithmic axis in milliseconds. The bar of an algorithm
// with a failed check is red.
class MedianChart : public QWidget
{
    Q_OBJECT
public:
    struct Bar
    {
        QString label;
        double milliseconds = 0.0;
        bool failed = false;
    };

    explicit MedianChart(QWidget* parent = nullptr);

    void setBars(const QList<Bar>& bars);
    const QList<Bar>& bars() const { return m_bars; }

    bool isLogarithmic() const { return m_logarithmic; }
    void setLogarithmic(bool logarithmic);

    // Where bar k stands at the widget's present size.
    QRectF barRect(int k) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The axis: its ends in milliseconds and the values that get a tick and a label.
    struct Axis
    {
        double low = 0.0;
        double high = 1.0;
        QList<double> ticks;
    };

    Axis axis() const;
    // Where the bars may stand: right of the labels, left of the values, above the axis.
    QRectF plotArea() const;
    // 0 at the axis' low end, 1 at its high end.
    double fraction(const Axis& axis, double value) const;
    QString tickText(double milliseconds) const;

    QList<Bar> m_bars;
    bool m_logarithmic = false;
};

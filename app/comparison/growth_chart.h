#pragma once

#include "core/measuring/growth.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <vector>

class QPainter;

// Medians over the sizes on log-log axes: one line per algorithm and implementation (the
// textbook's dashed), a legend that names each line with the local exponent of its largest
// interval ("Quick-Sort  n^1,12"), and for counts dashed grey guide lines n, n·log₂ n and n²,
// each labelled at its end. On these axes a line's slope is its exponent.
class GrowthChart : public QWidget
{
    Q_OBJECT
public:
    enum class Quantity { Duration, Comparisons };

    struct Line
    {
        QString label;
        QColor colour;
        bool dashed = false;
        // Measured sizes, smallest first.
        std::vector<core::SizePoint> points;
    };

    explicit GrowthChart(Quantity quantity, QWidget* parent = nullptr);

    void setLines(const QList<Line>& lines);
    const QList<Line>& lines() const { return m_lines; }

    // "n^1,97": the local exponent of the line's largest measured interval; empty with fewer
    // than two sizes.
    static QString exponentText(const Line& line);

    // Draws the chart into area, for the screen or a picture.
    void paint(QPainter& painter, const QRect& area) const;

    QSize sizeHint() const override { return {560, 360}; }
    QSize minimumSizeHint() const override { return {360, 220}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Quantity m_quantity;
    QList<Line> m_lines;
};

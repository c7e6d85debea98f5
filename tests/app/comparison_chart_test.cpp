// The comparison dialog's bar charts of the medians: where the bars stand on a linear and on a
// logarithmic axis, the colour of a failed algorithm's bar, and the counts' chart whose rows
// stand beside the durations' rows.
#include "app/comparison/median_chart.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class MedianChartTest : public ::testing::Test
{
protected:
    MedianChartTest()
    {
        // Durations in nanoseconds: 1 ms, 10 ms, 100 ms, 25 ms.
        chart.setBars({{QStringLiteral("Eins"), {1e6}, false},
                       {QStringLiteral("Zehn"), {1e7}, false},
                       {QStringLiteral("Hundert"), {1e8}, false},
                       {QStringLiteral("Kaputt"), {2.5e7}, true}});
        chart.resize(700, 300);
    }

    double length(int k) const { return chart.barRect(k).width(); }

    MedianChart chart{MedianChart::Quantity::Duration};
};

// Linear: every bar starts at the axis, as long as its median in proportion, one below the
// other without overlapping.
TEST_F(MedianChartTest, LinearBarsAreProportionalToTheMedians)
{
    for (int k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(chart.barRect(k).left(), chart.barRect(0).left());
        if (k > 0) {
            EXPECT_GE(chart.barRect(k).top(), chart.barRect(k - 1).bottom());
        }
    }
    EXPECT_NEAR(length(2) / length(0), 100.0, 1e-9);
    EXPECT_NEAR(length(3) / length(1), 2.5, 1e-9);
    EXPECT_GT(length(2), 300.0);
}

// Logarithmic: each decade takes the same length and the smallest bar is still visible.
TEST_F(MedianChartTest, LogarithmicBarsStepEquallyPerDecade)
{
    chart.setLogarithmic(true);
    EXPECT_GT(length(0), 20.0);
    EXPECT_NEAR(length(1) - length(0), length(2) - length(1), 1e-6);
    EXPECT_NEAR(length(3) - length(1), (length(2) - length(1)) * std::log10(2.5), 1e-6);
}

// A bar is painted where barRect says, blue, or red for an algorithm whose check failed.
TEST_F(MedianChartTest, BarsArePaintedWhereTheyStandAndRedWhenFailed)
{
    const QImage picture = chart.grab().toImage();
    const auto colourAt = [&](int k) {
        return picture.pixelColor(chart.barRect(k).center().toPoint());
    };
    EXPECT_EQ(colourAt(2), QColor(0, 0, 160));
    EXPECT_EQ(colourAt(3), QColor(200, 0, 0));
    const QRectF longest = chart.barRect(2);
    EXPECT_NE(picture.pixelColor(QPointF(longest.right() - 1, longest.center().y()).toPoint()),
              chart.palette().base().color());
    EXPECT_EQ(picture.pixelColor(QPointF(longest.right() + 2, longest.top() + 1).toPoint()),
              chart.palette().base().color());
}

// The counts' chart has two bars per row in the series' colours, and without row labels its
// rows stand level with the durations' chart's rows of the same height, so that the two read
// side by side; a count of 0 stays on a logarithmic axis as an empty bar.
TEST_F(MedianChartTest, CountRowsStandBesideTheDurationRows)
{
    MedianChart counts(MedianChart::Quantity::Count);
    const QColor comparisons(0, 110, 60);
    const QColor exchanges(230, 150, 0);
    counts.setSeries({{QStringLiteral("Vergleiche"), comparisons},
                      {QStringLiteral("Vertauschungen"), exchanges}});
    counts.setLabelsShown(false);
    counts.setBars({{QStringLiteral("Eins"), {45, 19}, false},
                    {QStringLiteral("Zehn"), {0, 10}, false},
                    {QStringLiteral("Hundert"), {100, 20}, false},
                    {QStringLiteral("Kaputt"), {27, 20}, true}});
    counts.resize(400, 300);

    const QImage picture = counts.grab().toImage();
    for (int k = 0; k < 4; ++k) {
        const QRectF first = counts.barRect(k, 0);
        const QRectF second = counts.barRect(k, 1);
        EXPECT_NEAR((first.top() + second.bottom()) / 2, chart.barRect(k).center().y(), 1.0);
        EXPECT_LE(first.bottom(), second.top() + 1e-9);
        if (k == 1)
            continue;
        EXPECT_EQ(picture.pixelColor(first.center().toPoint()),
                  k == 3 ? QColor(200, 0, 0) : comparisons);
        EXPECT_EQ(picture.pixelColor(second.center().toPoint()),
                  k == 3 ? QColor(200, 0, 0) : exchanges);
    }
    EXPECT_NEAR(counts.barRect(2, 0).width() / counts.barRect(0, 0).width(), 100.0 / 45, 1e-9);
    counts.setLogarithmic(true);
    EXPECT_EQ(counts.barRect(1, 0).width(), 0.0);
    EXPECT_GT(counts.barRect(1, 1).width(), 0.0);
}

} // namespace

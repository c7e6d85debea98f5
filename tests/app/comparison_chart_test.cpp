// The comparison dialog's bar chart of the medians: where the bars stand on a linear and on a
// logarithmic axis, and the colour of a failed algorithm's bar.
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
        chart.setBars({{QStringLiteral("Eins"), 1.0, false},
                       {QStringLiteral("Zehn"), 10.0, false},
                       {QStringLiteral("Hundert"), 100.0, false},
                       {QStringLiteral("Kaputt"), 25.0, true}});
        chart.resize(700, 300);
    }

    double length(int k) const { return chart.barRect(k).width(); }

    MedianChart chart;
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

} // namespace

// The window's run chart: the scale that one slow run does not flatten, clipped bars drawn to
// the top with a break and their true duration, and the caption that says what was sorted.
#include "app/window/run_chart.h"
#include "platform/image.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int PlotTop = 16;
constexpr int PlotBottom = 164;
const QColor Bar(0, 0, 160);

TEST(RunChartScaleTest, LongestRunUnlessItIsFarAboveThe95thPercentile)
{
    const auto runs = [](int count, std::int64_t each, std::vector<std::int64_t> more) {
        std::vector<std::int64_t> all(std::size_t(count), each);
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    const struct
    {
        const char* name;
        std::vector<std::int64_t> durations;
        double top;
        bool clipped;
    } cases[] = {
        {"no runs", {}, 0, false},
        {"equal runs", runs(100, 1000, {}), 1000, false},
        {"one slow run, nine times the rest", runs(99, 1000, {9000}), 9000, false},
        {"one slow run, eleven times the rest", runs(99, 1000, {11000}), 1000, true},
        {"two runs, one slow: the percentile lies between them", runs(1, 1000, {50000}), 50000,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const run_chart::Scale scale = run_chart::scaleOf(c.durations);
        EXPECT_DOUBLE_EQ(scale.topNs, c.top);
        EXPECT_EQ(scale.clipped, c.clipped);
    }
}

class RunChartTest : public ::testing::Test
{
protected:
    RunChartTest() { image.resize(561, 201); }

    // The picture after drawing durations with the given texts.
    QImage drawn(const std::vector<std::int64_t>& durations, const QString& algorithm, int elements,
                 const QString& presort, bool textbook = false, int plannedRuns = 0)
    {
        run_chart::draw(image.canvas(),
                        {durations, algorithm, elements, presort, textbook, plannedRuns});
        return image.canvas().bitmap().copy();
    }

    static bool dark(const QImage& picture, int x, int y)
    {
        const QColor c = picture.pixelColor(x, y);
        return c.red() < 0x60 && c.green() < 0x60 && c.blue() < 0x60;
    }

    // The columns of the top line that hold text.
    static std::vector<int> textColumns(const QImage& picture)
    {
        std::vector<int> columns;
        for (int x = 0; x < picture.width(); ++x)
            for (int y = 1; y < PlotTop - 1; ++y)
                if (dark(picture, x, y)) {
                    columns.push_back(x);
                    break;
                }
        return columns;
    }

    platform::Image image;
};

// 100 runs of 20 µs, one of 10 µs and one of 5 ms: the scale is the 95th percentile, so the
// ordinary runs fill the height and the short one half of it; the slow run reaches the top with
// a white break across it and its duration beside it.
TEST_F(RunChartTest, SlowRunIsClippedWithABreakAndItsDuration)
{
    std::vector<std::int64_t> durations(100, 20000);
    durations[9] = 10000;
    durations[49] = 5000000;
    const QImage picture =
        drawn(durations, QStringLiteral("Quick-Sort"), 1000, QStringLiteral("Zufall"));

    // Run r (from 0) owns columns 17 + r * 532 / 100 onwards, five or six wide.
    const auto column = [](int r) {
        return 17 + r * 532 / 100 + 2;
    };
    EXPECT_EQ(picture.pixelColor(column(0), PlotTop), Bar) << "an ordinary run fills the height";
    EXPECT_EQ(picture.pixelColor(column(0), PlotTop + 6), Bar) << "and has no break";
    const int half = PlotBottom - (PlotBottom - PlotTop + 1) / 2;
    EXPECT_EQ(picture.pixelColor(column(9), half + 2), Bar);
    EXPECT_EQ(picture.pixelColor(column(9), half - 2), QColor(Qt::white));

    EXPECT_EQ(picture.pixelColor(column(49), PlotTop), Bar) << "the slow run reaches the top";
    EXPECT_EQ(picture.pixelColor(column(49), PlotBottom), Bar);
    int white = 0;
    for (int y = PlotTop + 1; y < PlotTop + 12; ++y)
        white += picture.pixelColor(column(49), y) == QColor(Qt::white) ? 1 : 0;
    EXPECT_GE(white, 2) << "a break across its top";
    bool label = false;
    for (int x = column(49) + 4; x < column(49) + 40; ++x)
        for (int y = PlotTop; y < PlotTop + 13; ++y)
            label = label || dark(picture, x, y);
    EXPECT_TRUE(label) << "its duration beside it";
}

// The caption stands at the top right and names the algorithm, the runs, the elements, the
// presort mode or where the arrays came from, a textbook run and a stopped sort; the longest of
// them still leaves the scale's label at the top left untouched, a long file name giving way.
TEST_F(RunChartTest, CaptionFitsBesideTheScale)
{
    std::vector<std::int64_t> durations(999, 123456789);
    durations[0] = 1;
    durations[998] = 987654321987;
    const QImage bare = drawn(durations, QString(), 0, QString());
    const std::vector<int> scaleLabel = textColumns(bare);
    ASSERT_FALSE(scaleLabel.empty());
    const struct
    {
        const char* what;
        QString presort;
        int plannedRuns;
    } cases[] = {
        {"drawn", QStringLiteral("Aufsteigend Sortiert"), 0},
        {"stopped, from a file with a long name",
         QStringLiteral("geladen aus %1.csv").arg(QString(80, u'z')), 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage captioned = drawn(durations, QStringLiteral("Minimax (auch Insertion-)-Sort"),
                                       10000, c.presort, true, c.plannedRuns);
        const std::vector<int> all = textColumns(captioned);
        ASSERT_GT(all.size(), scaleLabel.size() + 100) << "the caption is there";
        EXPECT_GE(all.back(), 540) << "at the right";
        // The columns that came with the caption all lie right of the scale's label.
        for (const int x : all) {
            if (!std::binary_search(scaleLabel.begin(), scaleLabel.end(), x)) {
                EXPECT_GT(x, scaleLabel.back() + 3) << x;
            }
        }
        for (int x = scaleLabel.front(); x <= scaleLabel.back(); ++x)
            for (int y = 0; y < PlotTop; ++y)
                ASSERT_EQ(captioned.pixel(x, y), bare.pixel(x, y)) << x << "," << y;
    }
}

// What the caption says: the runs made and, for a stopped sort, of how many; a file name that
// does not fit keeps its start and its suffix.
TEST(RunChartCaptionTest, SaysWhatWasSortedAndWhereItStopped)
{
    const std::vector<std::int64_t> three(3, 1000);
    const struct
    {
        const char* what;
        run_chart::Chart chart;
        QString caption;
    } cases[] = {
        {"complete",
         {three, "Quick-Sort", 1000, "Zufall", false, 0},
         "Quick-Sort, 3 × 1000 Elemente, Zufall"},
        {"loaded, textbook",
         {three, "Quick-Sort", 10, "geladen aus zahlen.csv", true, 0},
         "Quick-Sort, 3 × 10 Elemente, geladen aus zahlen.csv, Lehrbuch"},
        {"stopped",
         {three, "Bubble-Sort", 10000, "Zufall", true, 30},
         "Bubble-Sort, 10000 Elemente, Zufall, abgebrochen nach 3 von 30 Läufen, Lehrbuch"},
        {"stopped before its first run",
         {{}, "Bubble-Sort", 10000, "Zufall", false, 30},
         "Bubble-Sort, 10000 Elemente, Zufall, abgebrochen nach 0 von 30 Läufen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run_chart::caption(c.chart), c.caption);
    }

    const run_chart::Chart longName{
        three, "Quick-Sort",
        10,    QStringLiteral("geladen aus %1.csv").arg(QString(200, u'z')),
        false, 0};
    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 9));
    const QString fitted = run_chart::fittedCaption(longName, metrics, 400);
    EXPECT_LE(metrics.horizontalAdvance(fitted), 400);
    EXPECT_TRUE(fitted.startsWith(QStringLiteral("Quick-Sort, 3 × 10 Elemente, geladen aus zz")))
        << fitted.toStdString();
    EXPECT_TRUE(fitted.endsWith(QStringLiteral("zz.csv"))) << fitted.toStdString();
    EXPECT_TRUE(fitted.contains(QChar(0x2026))) << "an ellipsis where the name gave way";
}

// A sort stopped before its first run has no bars, but its chart still says what it was.
TEST_F(RunChartTest, AStoppedSortWithoutRunsStillSaysWhatItWas)
{
    const QImage picture =
        drawn({}, QStringLiteral("Bubble-Sort"), 10000, QStringLiteral("Zufall"), false, 30);
    EXPECT_FALSE(textColumns(picture).empty());
    for (int x = 17; x < 549; ++x)
        ASSERT_NE(picture.pixelColor(x, PlotBottom), Bar) << "no bar at " << x;
}

} // namespace

// "Wachstum" in the comparison dialog: arrays of its own from the fill's seed at the window's
// six sizes, points beyond the time budget named with their prediction, the exponents the
// batch runner's growth functions give, the window untouched, cancelling and closing.
#include "app/comparison/growth_chart.h"
#include "app/german_numbers.h"
#include "comparison_fixture.h"
#include "core/measuring/growth.h"
#include "core/sorting/sort_algorithms.h"
#include "core/text/german_text.h"
#include "platform/scroll_bar.h"
#include "platform/tab_control.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSpinBox>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <tuple>

namespace {

using testing_support::ComparisonFixture;

class GrowthDialogTest : public ComparisonFixture
{
protected:
    static QString cell(const QTableWidget* table, int row, int column)
    {
        const QTableWidgetItem* item = table->item(row, column);
        return item ? item->text() : QString();
    }

    // The column of the exponents from one size to the next.
    static int columnOf(const QTableWidget* table, int from, int to)
    {
        const QString interval = german_numbers::integer(std::uint64_t(from)) +
                                 QStringLiteral(" → ") + german_numbers::integer(std::uint64_t(to));
        for (int k = 1; k < table->columnCount(); ++k)
            if (table->horizontalHeaderItem(k)->text().endsWith(interval))
                return k;
        return -1;
    }

    // Switches to "Wachstum" and presses "Wachstum messen", by their access keys; the button
    // clicks itself a moment later, as it shows itself pressed.
    static void measure(ComparisonDialog* dialog)
    {
        QTest::keyClick(dialog, Qt::Key_W, Qt::AltModifier);
        EXPECT_EQ(dialog->findChild<QTabWidget*>(QStringLiteral("parts"))->currentIndex(), 1);
        QTest::keyClick(dialog, Qt::Key_M, Qt::AltModifier);
        QTRY_VERIFY(dialog->isRunning());
    }
};

// On a budget of one second with 1000 arrays per size, the quadratic algorithms cannot reach
// 10.000 elements: every point left out is named with its size and prediction in its row, the
// exponents in the table and the legends are those of core's localExponents on the measured
// medians, the sweep drew from the fill's seed and mode, and the window is as it was.
TEST_F(GrowthDialogTest, SmallBudgetNamesWhatItSkipsAndLeavesTheWindowAlone)
{
    fill(1000, 0, 2);
    form->ButtonSort->click();
    form->ScrollBarArrayNumber->setPosition(7);
    const testing_support::Snapshot before = windowState();
    ComparisonDialog* dialog = openComparison();
    ASSERT_NE(dialog, nullptr);
    waitForEnd(dialog);
    dialog->setGrowthBudget(1);
    QSignalSpy ended(dialog, &ComparisonDialog::growthEnded);
    measure(dialog);
    ASSERT_TRUE(ended.wait(120000));

    const core::GrowthSettings& settings = dialog->growthSettings();
    EXPECT_EQ(settings.seed, form->lastSort().fill.seed);
    EXPECT_EQ(settings.presort, core::PresortMode::Descending);
    EXPECT_EQ(settings.runs, 1000);
    const core::GrowthResult& growth = dialog->growth();
    const auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("growthTable"));
    const auto* chart = dialog->findChild<GrowthChart*>(QStringLiteral("growthChart"));
    ASSERT_EQ(table->rowCount(), core::AlgorithmCount);
    ASSERT_EQ(chart->lines().size(), core::AlgorithmCount);
    int skipped = 0;
    for (int r = 0; r < core::AlgorithmCount; ++r) {
        const auto algorithm = core::Algorithm(r);
        SCOPED_TRACE(core::algorithmInfo(algorithm).name);
        const std::vector<core::SizePoint> series =
            core::growthSeries(growth.points, algorithm, core::Implementation::Optimised);
        const std::vector<core::LocalGrowth> exponents = core::localExponents(series);
        ASSERT_FALSE(exponents.empty());
        for (const core::LocalGrowth& g : exponents) {
            const int k = columnOf(table, g.from, g.to);
            ASSERT_GT(k, 0) << g.from << " → " << g.to;
            EXPECT_EQ(cell(table, r, k), german_numbers::significant(g.exponent, 2))
                << g.from << " → " << g.to;
        }
        EXPECT_EQ(GrowthChart::exponentText(chart->lines()[r]),
                  QStringLiteral("n^") + german_numbers::significant(exponents.back().exponent, 2));
        const QString left = cell(table, r, table->columnCount() - 1);
        for (const core::GrowthPoint& p : growth.points)
            if (p.algorithm == algorithm && p.skipped) {
                ++skipped;
                EXPECT_TRUE(
                    left.contains(german_numbers::integer(std::uint64_t(p.elements)) +
                                  QStringLiteral(": geschätzt ") +
                                  QString::fromStdString(core::estimateText(p.predictedNs))))
                    << left.toStdString();
            }
        if (algorithm == core::Algorithm::Bubble) {
            EXPECT_TRUE(left.contains(QStringLiteral("10.000: geschätzt"))) << left.toStdString();
        }
    }
    EXPECT_GT(skipped, 0);
    EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("growthStatus"))
                    ->text()
                    .contains(QStringLiteral("%1 ausgelassen").arg(skipped)));

    // The saved picture says what its lines leave out, under the chart.
    QTemporaryDir folder;
    answer = folder.filePath(QStringLiteral("wachstum.svg"));
    QTest::mouseClick(button(dialog, "saveChart"), Qt::LeftButton);
    QFile svg(answer);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QString picture = QString::fromUtf8(svg.readAll());
    EXPECT_TRUE(picture.contains(QStringLiteral("Ausgelassen (Zeitbudget "))) << "the note";
    EXPECT_TRUE(picture.contains(QStringLiteral("): Bubble-Sort "))) << "the first series";
    EXPECT_GT(QSvgRenderer(answer).viewBox().height(), 44 + 360) << "room for the note";

    closeDialog(dialog);
    testing_support::expectOnlyChanged(before, windowState(), {});
}

// Counted, in both implementations: each algorithm's rows of time are followed by rows of its
// comparisons and exchanges with their local exponents (Bubble-Sort's comparisons grow as n^2,0
// from 500 to 1.000), and a size timed but not counted within the budget says so.
TEST_F(GrowthDialogTest, CountsHaveTheirOwnRowsOfExponents)
{
    fill(1, 0);
    ComparisonDialog* dialog = openComparison();
    ASSERT_NE(dialog, nullptr);
    waitForEnd(dialog);
    dialog->setCounting(true);
    dialog->setImplementations(core::ImplementationChoice::Both);
    dialog->setGrowthBudget(3);
    QSignalSpy ended(dialog, &ComparisonDialog::growthEnded);
    measure(dialog);
    ASSERT_TRUE(ended.wait(120000));

    const core::GrowthResult& growth = dialog->growth();
    const auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("growthTable"));
    ASSERT_EQ(table->rowCount(), 4 * core::AlgorithmCount);
    for (int a = 0; a < core::AlgorithmCount; ++a) {
        const auto algorithm = core::Algorithm(a);
        SCOPED_TRACE(core::algorithmInfo(algorithm).name);
        for (const auto& [offset, quantity, what] :
             {std::tuple(2, core::GrowthQuantity::Comparisons, "Vergleiche"),
              std::tuple(3, core::GrowthQuantity::Exchanges, "Vertauschungen")}) {
            const int r = 4 * a + offset;
            EXPECT_TRUE(cell(table, r, 0).endsWith(QStringLiteral(": ") + QString::fromUtf8(what)))
                << cell(table, r, 0).toStdString();
            std::vector<core::SizePoint> series;
            for (const core::Implementation implementation :
                 {core::Implementation::Optimised, core::Implementation::Textbook}) {
                const auto some =
                    core::growthSeries(growth.points, algorithm, implementation, quantity);
                if (some.size() > series.size())
                    series = some;
            }
            for (const core::LocalGrowth& g : core::localExponents(series))
                EXPECT_EQ(cell(table, r, columnOf(table, g.from, g.to)),
                          german_numbers::significant(g.exponent, 2))
                    << what << ' ' << g.from << " → " << g.to;
            const QString left = cell(table, r, table->columnCount() - 1);
            for (const int n : {10, 100, 200, 500, 1000, 10000}) {
                const bool timed = std::any_of(
                    growth.points.begin(), growth.points.end(), [&](const core::GrowthPoint& p) {
                        return p.algorithm == algorithm && p.elements == n && p.runs > 0;
                    });
                // Counted by the sweep's own word: Index-Sort's 0 comparisons are counted.
                const bool counted = std::any_of(
                    growth.points.begin(), growth.points.end(), [&](const core::GrowthPoint& p) {
                        return p.algorithm == algorithm && p.elements == n && p.counted;
                    });
                if (quantity == core::GrowthQuantity::Comparisons) {
                    EXPECT_EQ(left.contains(german_numbers::integer(std::uint64_t(n)) +
                                            QStringLiteral(": nicht gezählt")),
                              timed && !counted)
                        << n << ": " << left.toStdString();
                }
            }
        }
    }
    EXPECT_EQ(cell(table, 0, 0), QStringLiteral("Bubble-Sort (optimiert)"));
    EXPECT_EQ(cell(table, 2, 0), QStringLiteral("Bubble-Sort: Vergleiche"));
    EXPECT_NEAR(cell(table, 2, columnOf(table, 500, 1000)).replace(u',', u'.').toDouble(), 2.0,
                0.02);
}

// "Abbrechen" stops the sweep after the run in progress and shows what it measured; a sweep
// closed in the middle stops as well and takes the dialog with it.
TEST_F(GrowthDialogTest, CancelAndCloseInTheMiddle)
{
    fill(200, 3);
    ComparisonDialog* dialog = openComparison();
    ASSERT_NE(dialog, nullptr);
    waitForEnd(dialog);
    auto* progress = dialog->findChild<QProgressBar*>(QStringLiteral("progress"));
    QSignalSpy ended(dialog, &ComparisonDialog::growthEnded);
    measure(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(progress->value() >= 2, 60000);
    QTest::mouseClick(button(dialog, "cancel"), Qt::LeftButton);
    ASSERT_TRUE(ended.wait(60000));
    EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("growthStatus"))
                    ->text()
                    .startsWith(QStringLiteral("Abgebrochen")));
    EXPECT_FALSE(dialog->growth().records.empty());
    EXPECT_LT(dialog->growth().points.size(), 6u * core::AlgorithmCount);

    const QPointer<ComparisonDialog> open(dialog);
    measure(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(progress->value() >= 2, 60000);
    EXPECT_TRUE(dialog->isRunning());
    closeDialog(dialog);
    EXPECT_TRUE(open.isNull());
}

} // namespace

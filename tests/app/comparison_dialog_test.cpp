// The context menu's entries through the working cycle, and the comparison dialog: the same
// input for every algorithm, the window left as it was, and cancelling.
#include "app/comparison/median_chart.h"
#include "app/german_numbers.h"
#include "app/window/run_chart.h"
#include "comparison_fixture.h"
#include "core/sorting/sort_algorithms.h"
#include "core/sorting/sort_counting.h"
#include "platform/radio_group.h"
#include "platform/scroll_bar.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableWidget>
#include <map>
#include <utility>
#include <vector>

namespace {

using testing_support::ComparisonFixture;
using Array = std::vector<std::int32_t>;

class ComparisonDialogTest : public ComparisonFixture
{
protected:
    Array unsorted(int r) const
    {
        const std::int32_t* a = store->UnsortedArrays.array(r);
        return {a, a + store->ElementCount};
    }

    static QTableWidget* table(ComparisonDialog* dialog)
    {
        return dialog->findChild<QTableWidget*>(QStringLiteral("table"));
    }

    static QString cell(ComparisonDialog* dialog, int row, int column)
    {
        const QTableWidgetItem* item = table(dialog)->item(row, column);
        return item ? item->text() : QString();
    }

    // Right-clicks a widget as the window system reports it.
    static void contextClick(QWidget* widget)
    {
        const QPoint at = widget->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
    }
};

// "Vergleichen" needs filled arrays and "Laufzeiten speichern" a sort of them; an abort or a
// retry takes both away until the next fill. The chart can always be saved.
TEST_F(ComparisonDialogTest, MenuEntriesFollowTheWorkingCycle)
{
    struct Step
    {
        const char* name;
        QPushButton* (*button)(TForm1&); // nullptr: none, at the start
        bool compare;
        bool saveRuns;
    };
    const auto fill = [](TForm1& f) -> QPushButton* {
        return f.BitBtnFill;
    };
    const auto sort = [](TForm1& f) -> QPushButton* {
        return f.ButtonSort;
    };
    const auto abort = [](TForm1& f) -> QPushButton* {
        return f.BitBtnEscape;
    };
    const auto retry = [](TForm1& f) -> QPushButton* {
        return f.BitBtnRetry;
    };
    // clang-format off
    const Step steps[] = {
        {"start",            nullptr, false, false},
        {"fill",             fill,    true,  false},
        {"abort",            abort,   false, false},
        {"fill after abort", fill,    true,  false},
        {"sort",             sort,    true,  true},
        {"retry",            retry,   false, false},
        {"fill after retry", fill,    true,  false},
        {"sort again",       sort,    true,  true},
    };
    // clang-format on
    setRuns(3);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.button)
            step.button(*form)->click();
        EXPECT_EQ(actions()->compareAction()->isEnabled(), step.compare);
        EXPECT_EQ(actions()->saveRunsAction()->isEnabled(), step.saveRuns);
        EXPECT_TRUE(actions()->saveChartAction()->isEnabled());

        // The shortcuts do what the entries say, and nothing while an entry is off.
        asked.clear();
        press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(asked.size(), step.saveRuns ? 1 : 0);
        ComparisonDialog* dialog = openComparison();
        EXPECT_EQ(dialog != nullptr, step.compare);
        if (dialog) {
            waitForEnd(dialog);
            closeDialog(dialog);
        }
    }
    asked.clear();
    press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Diagramm speichern: diagramm.png")});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// A right click on the chart or anywhere on the output area opens the menu with the four
// entries and their shortcuts; the chart's tool tip tells that it is there.
TEST_F(ComparisonDialogTest, ContextMenuOnTheChartAndTheOutputArea)
{
    QMenu* menu = actions()->menu();
    for (QWidget* target :
         {static_cast<QWidget*>(form->ImageCoordinats), static_cast<QWidget*>(form->StaticText4),
          static_cast<QWidget*>(form->GroupBox3)}) {
        SCOPED_TRACE(target->objectName().toStdString());
        contextClick(target);
        ASSERT_TRUE(menu->isVisible());
        QStringList entries;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                entries << action->text() + u'|' +
                               action->shortcut().toString(QKeySequence::PortableText);
        EXPECT_EQ(entries,
                  (QStringList{QStringLiteral("Alle Algorithmen &vergleichen …|Ctrl+Shift+V"),
                               QStringLiteral("&Laufzeiten speichern …|Ctrl+S"),
                               QStringLiteral("&Diagramm speichern …|Ctrl+Shift+D"),
                               QStringLiteral("Le&hrbuch-Implementierung messen|Ctrl+Shift+L"),
                               QStringLiteral("Sortier&ablauf ansehen …|Ctrl+Shift+A")}));
        menu->hide();
    }
    EXPECT_TRUE(form->ImageCoordinats->toolTip().contains(QStringLiteral("Rechte Maustaste")));
}

// "Lehrbuch-Implementierung messen" is off at the start; its shortcut ticks it, and then every
// tab's sort takes the same arrays from the same seed to the same result with the same last
// pass and step on the bars, the chart's caption ends in "Lehrbuch" and the saved runs say so.
// Ticked off again, the next sort is the optimised one.
TEST_F(ComparisonDialogTest, TextbookEntrySortsTheSameArraysWithTheSamePasses)
{
    QAction* textbook = actions()->textbookSortAction();
    ASSERT_TRUE(textbook->isCheckable());
    EXPECT_FALSE(textbook->isChecked());
    struct Result
    {
        std::vector<Array> unsorted, sorted;
        int pass = 0, step = 0;
        QString caption;
        core::Implementation saved = core::Implementation::Optimised;
    };
    const auto sortTab = [&](int tab) {
        form->BitBtnRetry->click();
        form->setNextSeed(1234);
        fill(3, 1);
        form->TabControlAlgorithm->setTabIndex(tab);
        form->ButtonSort->click();
        Result result;
        for (int r = 1; r <= 3; ++r) {
            result.unsorted.push_back(unsorted(r));
            const std::int32_t* a = store->SortedArrays.array(r);
            result.sorted.emplace_back(a, a + store->ElementCount);
        }
        result.pass = form->ProgressBarAussen->position();
        result.step = form->ProgressBarInnen->position();
        result.caption = run_chart::caption(run_chart::ofLastSort(form->lastSort(), *store));
        const std::vector<core::RunRecord> runs = actions()->lastSortRuns();
        EXPECT_EQ(runs.size(), 3u);
        for (const core::RunRecord& run : runs) {
            EXPECT_TRUE(run.sorted && run.sameValues);
            result.saved = run.implementation;
        }
        return result;
    };
    for (int tab = 0; tab < core::AlgorithmCount; ++tab) {
        SCOPED_TRACE(core::algorithmInfo(core::Algorithm(tab)).name);
        const Result optimised = sortTab(tab);
        press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(textbook->isChecked());
        const Result plain = sortTab(tab);
        press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_FALSE(textbook->isChecked());
        const Result again = sortTab(tab);

        EXPECT_EQ(plain.unsorted, optimised.unsorted);
        EXPECT_EQ(plain.sorted, optimised.sorted);
        EXPECT_EQ(plain.pass, optimised.pass);
        EXPECT_EQ(plain.step, optimised.step);
        EXPECT_EQ(plain.caption, optimised.caption + QStringLiteral(", Lehrbuch"));
        EXPECT_FALSE(optimised.caption.contains(QStringLiteral("Lehrbuch")));
        EXPECT_EQ(plain.saved, core::Implementation::Textbook);
        EXPECT_EQ(optimised.saved, core::Implementation::Optimised);
        EXPECT_EQ(again.caption, optimised.caption);
        EXPECT_EQ(again.saved, core::Implementation::Optimised);
    }
}

// Every algorithm sorts exactly the arrays the user filled (inputs and counts as the core's
// own run on a copy gives them), every run is checked, the table holds one row per algorithm
// fastest first, and the window with its store is exactly as it was.
TEST_F(ComparisonDialogTest, EveryAlgorithmGetsTheFilledArraysAndTheWindowStaysAsItWas)
{
    fill(3, 1, 2);
    form->TabControlAlgorithm->setTabIndex(4);
    form->ButtonSort->click();
    form->ScrollBarArrayNumber->setPosition(2);
    const testing_support::Snapshot before = windowState();

    ComparisonDialog* dialog = openComparison();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isModal());
    waitForEnd(dialog);
    EXPECT_EQ(dialog->records().size(), 3u * core::AlgorithmCount);
    EXPECT_FALSE(dialog->counting());

    std::map<std::pair<core::Algorithm, int>, Array> inputs;
    core::ComparisonHooks hooks;
    hooks.beforeSort = [&](core::Algorithm algorithm, int run, std::span<const std::int32_t> a) {
        inputs[{algorithm, run}] = Array(a.begin(), a.end());
    };
    dialog->setRunHooks(hooks);
    dialog->findChild<QCheckBox*>(QStringLiteral("count"))->setChecked(true);
    compareAgain(dialog);

    const std::vector<core::RunRecord>& records = dialog->records();
    ASSERT_EQ(records.size(), 3u * core::AlgorithmCount);
    core::SortWorkspace workspace;
    for (const core::RunRecord& record : records) {
        SCOPED_TRACE(std::string(core::algorithmInfo(record.algorithm).name) + " run " +
                     std::to_string(record.run));
        EXPECT_EQ((inputs[{record.algorithm, record.run}]), unsorted(record.run));
        Array copy = unsorted(record.run);
        core::OperationCounter counter;
        core::sortRun(record.algorithm, copy.data(), int(copy.size()), workspace, counter);
        EXPECT_EQ(record.comparisons, counter.comparisons);
        EXPECT_EQ(record.exchanges, counter.exchanges);
        EXPECT_TRUE(record.sorted && record.sameValues);
        EXPECT_EQ(record.presort, core::PresortMode::Descending);
    }

    const std::vector<core::ComparisonRow> rows = core::summarizeComparison(records);
    ASSERT_EQ(table(dialog)->rowCount(), core::AlgorithmCount);
    for (int r = 0; r < core::AlgorithmCount; ++r) {
        EXPECT_EQ(cell(dialog, r, 0),
                  QString::fromUtf8(core::algorithmInfo(rows[std::size_t(r)].algorithm).caption));
        EXPECT_EQ(cell(dialog, r, 1), QStringLiteral("3"));
        EXPECT_EQ(cell(dialog, r, 10), QStringLiteral("bestanden"));
        EXPECT_EQ(table(dialog)->item(r, 0)->foreground(), QBrush());
    }

    closeDialog(dialog);
    testing_support::expectOnlyChanged(before, windowState(), {});
}

// "beide", chosen with its access key, times every algorithm in both implementations on the
// same arrays: 18 rows named by implementation, each algorithm's factor textbook over optimised
// in both its rows, a chart row per algorithm with both medians, records that say which ran;
// the next dialog starts with the same choice.
TEST_F(ComparisonDialogTest, BothImplementationsSortTheSameArraysSideBySide)
{
    fill(3, 1);
    ComparisonDialog* dialog = openComparison();
    ASSERT_NE(dialog, nullptr);
    waitForEnd(dialog);
    EXPECT_EQ(dialog->implementations(), core::ImplementationChoice::Optimised);
    std::vector<std::pair<int, Array>> inputs;
    core::ComparisonHooks hooks;
    hooks.beforeSort = [&](core::Algorithm, int run, std::span<const std::int32_t> a) {
        inputs.emplace_back(run, Array(a.begin(), a.end()));
    };
    dialog->setRunHooks(hooks);
    // An access key clicks its button a moment later, as the button shows itself pressed.
    QTest::keyClick(dialog, Qt::Key_B, Qt::AltModifier);
    QTRY_COMPARE(dialog->implementations(), core::ImplementationChoice::Both);
    compareAgain(dialog);

    const std::vector<core::RunRecord>& records = dialog->records();
    ASSERT_EQ(records.size(), 2u * 3 * core::AlgorithmCount);
    ASSERT_EQ(inputs.size(), records.size());
    std::map<std::pair<core::Algorithm, core::Implementation>, int> runs;
    for (std::size_t k = 0; k < records.size(); ++k) {
        EXPECT_EQ(inputs[k].second, unsorted(records[k].run));
        EXPECT_TRUE(records[k].sorted && records[k].sameValues);
        ++runs[{records[k].algorithm, records[k].implementation}];
    }
    EXPECT_EQ(runs.size(), 2u * core::AlgorithmCount);

    const std::vector<core::ComparisonRow> rows = core::summarizeComparison(records);
    ASSERT_EQ(table(dialog)->rowCount(), 2 * core::AlgorithmCount);
    for (int r = 0; r < table(dialog)->rowCount(); ++r) {
        const core::ComparisonRow& row = rows[std::size_t(r)];
        EXPECT_EQ(cell(dialog, r, 0),
                  QStringLiteral("%1 (%2)").arg(
                      QString::fromUtf8(core::algorithmInfo(row.algorithm).caption),
                      QString::fromUtf8(core::implementationInfo(row.implementation).caption)));
        EXPECT_EQ(cell(dialog, r, 7), german_numbers::significant(row.textbookFactor, 2));
        EXPECT_GT(row.textbookFactor, 0.0);
    }
    const auto* chart = dialog->findChild<MedianChart*>(QStringLiteral("chart"));
    ASSERT_EQ(chart->bars().size(), core::AlgorithmCount);
    for (const MedianChart::Bar& bar : chart->bars()) {
        ASSERT_EQ(bar.values.size(), 2);
        for (const core::ComparisonRow& row : rows)
            if (QString::fromUtf8(core::algorithmInfo(row.algorithm).caption) == bar.label) {
                EXPECT_EQ(bar.values[int(row.implementation)], double(row.durations.median));
            }
    }

    closeDialog(dialog);
    dialog = openComparison();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->implementations(), core::ImplementationChoice::Both);
    waitForEnd(dialog);
    EXPECT_EQ(dialog->records().size(), 2u * 3 * core::AlgorithmCount);
    closeDialog(dialog);
}

// A failed check is never hidden: the algorithm's row turns red and says how many runs failed.
TEST_F(ComparisonDialogTest, FailedCheckShowsRed)
{
    fill(2, 0);
    ComparisonDialog* dialog = openComparison();
    ASSERT_NE(dialog, nullptr);
    waitForEnd(dialog);
    core::ComparisonHooks hooks;
    hooks.afterSort = [](core::Algorithm algorithm, int run, std::span<std::int32_t> a) {
        if (algorithm == core::Algorithm::Shell && run == 2)
            std::swap(a.front(), a.back());
    };
    dialog->setRunHooks(hooks);
    compareAgain(dialog);

    int shellRow = -1;
    for (int r = 0; r < table(dialog)->rowCount(); ++r) {
        const bool shell = cell(dialog, r, 0) == QStringLiteral("Shell-Sort");
        if (shell)
            shellRow = r;
        for (int column : {0, 3, 10})
            EXPECT_EQ(table(dialog)->item(r, column)->foreground().color() == QColor(200, 0, 0),
                      shell)
                << cell(dialog, r, 0).toStdString();
    }
    ASSERT_GE(shellRow, 0);
    EXPECT_EQ(cell(dialog, shellRow, 10), QStringLiteral("1 von 2 fehlgeschlagen"));
    EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("status"))
                    ->text()
                    .contains(QStringLiteral("1 mit fehlgeschlagener Prüfung")));
    closeDialog(dialog);
}

// "Abbrechen" stops after the run in progress and keeps every run finished before it, in the
// order they ran, in the table and for saving. Closing during a run stops it too.
TEST_F(ComparisonDialogTest, CancelKeepsTheFinishedRuns)
{
    fill(40, 5);
    ComparisonDialog* dialog = openComparison();
    ASSERT_NE(dialog, nullptr);
    auto* progress = dialog->findChild<QProgressBar*>(QStringLiteral("progress"));
    QObject::connect(progress, &QProgressBar::valueChanged, dialog, [dialog](int done) {
        if (done >= 4 && dialog->isRunning() && button(dialog, "cancel")->isEnabled())
            QTest::mouseClick(button(dialog, "cancel"), Qt::LeftButton);
    });
    waitForEnd(dialog);

    const std::vector<core::RunRecord>& records = dialog->records();
    const std::size_t planned = 40u * core::AlgorithmCount;
    ASSERT_GE(records.size(), 4u);
    ASSERT_LT(records.size(), planned);
    for (std::size_t k = 0; k < records.size(); ++k) {
        const int run = int(k) / core::AlgorithmCount + 1;
        EXPECT_EQ(records[k].run, run);
        EXPECT_EQ(records[k].algorithm, core::comparisonOrder(run, int(k) % core::AlgorithmCount));
        EXPECT_TRUE(records[k].sorted && records[k].sameValues);
        EXPECT_GT(records[k].durationNs, 0);
    }
    int shown = 0;
    for (int r = 0; r < table(dialog)->rowCount(); ++r)
        shown += cell(dialog, r, 1).toInt();
    EXPECT_EQ(shown, int(records.size()));
    EXPECT_TRUE(
        dialog->findChild<QLabel*>(QStringLiteral("status"))
            ->text()
            .startsWith(QStringLiteral("Abgebrochen nach %1 von 360 Läufen").arg(records.size())));
    EXPECT_TRUE(button(dialog, "save")->isEnabled());
    EXPECT_FALSE(button(dialog, "cancel")->isEnabled());

    QTest::mouseClick(button(dialog, "restart"), Qt::LeftButton);
    EXPECT_TRUE(dialog->isRunning());
    closeDialog(dialog);
}

// Keys pressed during a sort wait for its end: the comparison's shortcut opens the dialog
// then, and the retry's access key pressed after it is meant for a window that the modal
// dialog now covers, so it does not clear the window behind the dialog.
TEST_F(ComparisonDialogTest, KeysHeldDuringASortStopAtTheDialogTheyOpen)
{
    fill(5, 1);
    bool pressed = false;
    onClockRead = [&] {
        if (!pressed && form->ProgressBarSort->position() == 3) {
            pressed = true;
            QTest::keyClick(form->windowHandle(), Qt::Key_V,
                            Qt::ControlModifier | Qt::ShiftModifier);
            QTest::keyClick(form->windowHandle(), Qt::Key_W, Qt::AltModifier);
        }
    };
    form->ButtonSort->click();
    onClockRead = nullptr;
    const testing_support::Snapshot sorted = windowState();
    // An access key clicks its button after a moment, as a visible press.
    QTest::qWait(300);

    ComparisonDialog* dialog = actions()->dialog();
    ASSERT_NE(dialog, nullptr) << "the held shortcut opened the dialog";
    testing_support::expectOnlyChanged(sorted, windowState(), {});
    waitForEnd(dialog);
    closeDialog(dialog);
}

// With two arrays of ten elements counted, in the dialog at its smallest: every duration reads
// in the unit that makes it 1 to 999 (no "0,000230 ms"), the table shows all nine rows above
// its horizontal scroll bar, and the counts get their chart beside the durations' one, which
// can be saved as a picture of both.
TEST_F(ComparisonDialogTest, ShortRunsReadInTheirUnitAndEveryRowShows)
{
    fill(2, 0);
    ComparisonDialog* dialog = openComparison();
    ASSERT_NE(dialog, nullptr);
    waitForEnd(dialog);
    auto* counts = dialog->findChild<MedianChart*>(QStringLiteral("countChart"));
    ASSERT_NE(counts, nullptr);
    EXPECT_FALSE(counts->isVisible());
    dialog->findChild<QCheckBox*>(QStringLiteral("count"))->setChecked(true);
    compareAgain(dialog);
    dialog->resize(dialog->minimumSize());
    // The minimum grows once the scroll bar and the wrapped text have taken their room.
    for (int k = 0; k < 3; ++k)
        QApplication::processEvents();

    const QRegularExpression duration(QStringLiteral("^[1-9]\\d{0,2}(,\\d+)?\u00a0(ns|µs|ms|s)$"));
    QTableWidget* rows = table(dialog);
    ASSERT_EQ(rows->rowCount(), core::AlgorithmCount);
    for (int r = 0; r < rows->rowCount(); ++r) {
        for (int column = 2; column <= 5; ++column)
            EXPECT_TRUE(duration.match(cell(dialog, r, column)).hasMatch())
                << cell(dialog, r, column).toStdString();
        EXPECT_LE(rows->visualItemRect(rows->item(r, 0)).bottom(), rows->viewport()->height())
            << "row " << r + 1 << " is hidden";
    }
    EXPECT_TRUE(rows->horizontalScrollBar()->isVisible()) << "the case the rows must beat";
    EXPECT_LT(rows->geometry().bottom(),
              dialog->findChild<QWidget*>(QStringLiteral("linear"))->mapTo(dialog, QPoint()).y())
        << "the table stands above the charts, not on them";

    EXPECT_TRUE(counts->isVisible());
    ASSERT_EQ(counts->bars().size(), core::AlgorithmCount);
    const auto* times = dialog->findChild<MedianChart*>(QStringLiteral("chart"));
    EXPECT_EQ(counts->height(), times->height());
    for (int k = 0; k < core::AlgorithmCount; ++k) {
        EXPECT_EQ(counts->bars()[k].label, times->bars()[k].label);
        const QString name = cell(dialog, k, 0);
        EXPECT_EQ(times->bars()[k].label, name);
        EXPECT_EQ(QString::number(qulonglong(counts->bars()[k].values[0])),
                  cell(dialog, k, 8).remove(u'.'));
    }

    answer = QDir::temp().filePath(QStringLiteral("sortierstatistik-vergleich-test.png"));
    QTest::mouseClick(button(dialog, "saveChart"), Qt::LeftButton);
    const QImage picture(answer, "PNG");
    QFile::remove(answer);
    EXPECT_EQ(picture.size(), QSize(2 * (640 + 400), 2 * (44 + 360)));
    closeDialog(dialog);
}

// The window's close box while the dialog compares closes both: the comparison stops after the
// run in progress, and nothing is left running.
TEST_F(ComparisonDialogTest, ClosingTheWindowClosesTheDialog)
{
    fill(40, 5);
    ComparisonDialog* dialog = openComparison();
    ASSERT_NE(dialog, nullptr);
    const QPointer<ComparisonDialog> open(dialog);
    auto* progress = dialog->findChild<QProgressBar*>(QStringLiteral("progress"));
    bool requested = false;
    bool runningAfter = true;
    QObject::connect(progress, &QProgressBar::valueChanged, dialog, [&](int done) {
        if (done < 2 || requested)
            return;
        requested = true;
        QCloseEvent request;
        QCoreApplication::sendEvent(form->windowHandle(), &request);
        runningAfter = open && open->isRunning();
    });
    QTRY_VERIFY_WITH_TIMEOUT(requested, 60000);
    EXPECT_FALSE(runningAfter);
    EXPECT_FALSE(form->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull());
}

} // namespace

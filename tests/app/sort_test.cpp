// "Sortieren": every run sorted in place, the progress bars, the stamps and status texts, a
// time text that cannot be read, and the tabs that have no run.
#include "core/sorting/bubble_sort.h"
#include "platform/bit_button.h"
#include "platform/error_box.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/list_box.h"
#include "platform/progress_bar.h"
#include "platform/radio_group.h"
#include "platform/scroll_bar.h"
#include "platform/status_bar.h"
#include "platform/tab_control.h"
#include "platform/track_bar.h"
#include "window_fixture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using testing_support::clickAsTheWindowSystemDoes;
using testing_support::WindowFixture;

struct ErrorRecord
{
    QString title;
    QString text;
};

class SortTest : public WindowFixture
{
protected:
    SortTest()
    {
        platform::setErrorPresenter([this](const QString& title, const QString& text) {
            errors.push_back({title, text});
        });
    }
    ~SortTest() override { platform::setErrorPresenter({}); }

    // Run count, element count item and presort item, then fill.
    void fill(int runs, int countItem, int presortItem = 0)
    {
        form->TrackBarDurchlauf->setPosition(runs);
        form->RadioGroupCount->setItemIndex(countItem);
        form->RadioGroupPresort->setItemIndex(presortItem);
        form->BitBtnFill->click();
    }

    std::vector<std::int32_t> unsorted(int r) const
    {
        const std::int32_t* a = store->UnsortedArrays.array(r);
        return {a, a + store->ElementCount};
    }
    std::vector<std::int32_t> sorted(int r) const
    {
        const std::int32_t* a = store->SortedArrays.array(r);
        return {a, a + store->ElementCount};
    }

    QStringList timeEdits() const
    {
        QStringList texts;
        for (QLineEdit* edit :
             {form->EditMonthBegins, form->EditDayBegins, form->EditHourBegins,
              form->EditMinuteBegins, form->EditSecondBegins, form->EditMonthEnd, form->EditDayEnd,
              form->EditHourEnd, form->EditMinuteEnd, form->EditSecondEnd})
            texts << edit->text();
        return texts;
    }

    std::vector<ErrorRecord> errors;
};

// Every presort mode at a small size: each run leaves its array ascending, holding the same
// values; nothing outside elements 1..N of arrays 1..a changes.
TEST_F(SortTest, EveryRunSortsItsArrayAndNothingElse)
{
    const struct
    {
        int runs;
        int countItem;
        int presortItem;
    } cases[] = {{3, 0, 0}, {3, 1, 1}, {2, 2, 2}, {4, 0, 3}, {1, 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.runs << " runs, item " << c.countItem << ", mode " << c.presortItem);
        form->BitBtnRetry->click(); // back to a state that can fill, whatever came before
        // Something to watch beyond the arrays and elements in use.
        store->UnsortedArrays(c.runs + 1, 1) = 4711;
        fill(c.runs, c.countItem, c.presortItem);
        const std::int32_t beyondArray = store->SortedArrays(c.runs + 1, 1);
        const std::int32_t beyondElement = store->SortedArrays(1, store->ElementCount + 1);
        std::vector<std::vector<std::int32_t>> before;
        for (int r = 1; r <= c.runs; ++r)
            before.push_back(unsorted(r));

        form->ButtonSort->click();

        for (int r = 1; r <= c.runs; ++r) {
            std::vector<std::int32_t> expected = before[r - 1];
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(sorted(r), expected) << "array " << r;
            EXPECT_EQ(unsorted(r), before[r - 1]) << "the filled array stays as filled";
        }
        EXPECT_EQ(store->SortedArrays(c.runs + 1, 1), beyondArray);
        EXPECT_EQ(store->SortedArrays(1, store->ElementCount + 1), beyondElement);
        ASSERT_EQ(form->ListBoxSorted->count(), store->ElementCount);
        for (int i = 0; i < store->ElementCount; ++i)
            ASSERT_EQ(form->ListBoxSorted->value(i),
                      store->SortedArrays(store->ArrayNumber, i + 1));
    }
}

// The bars stand where the last run left them: the run bar at a, the pass bar at that run's
// last pass, the step bar at N div 2.
TEST_F(SortTest, ProgressBarsStandWhereTheLastRunLeftThem)
{
    fill(3, 1); // 3 runs of 100 elements
    std::vector<std::int32_t> last = unsorted(3);
    const std::uint16_t passes =
        core::bubbleSortRun(last.data(), int(last.size()), core::NoProgress{});

    form->ButtonSort->click();

    EXPECT_EQ(form->ProgressBarSort->position(), 3);
    EXPECT_EQ(form->ProgressBarAussen->position(), passes);
    EXPECT_EQ(form->ProgressBarInnen->position(), 50);
    // The ranges are not the sort's to change: the run count and N - 1, as the labels say.
    EXPECT_EQ(form->ProgressBarSort->maximum(), 3);
    EXPECT_EQ(form->ProgressBarAussen->maximum(), 99);
    EXPECT_EQ(form->ProgressBarInnen->maximum(), 99);
}

// A retry sets the number under the sorted list back to 1 while array 5 stays shown; the next
// sort lists array 5 there and names it.
TEST_F(SortTest, TheNumberUnderTheSortedListNamesTheArrayShown)
{
    fill(10, 0);
    form->ScrollBarArrayNumber->setPosition(5);
    form->BitBtnRetry->click();
    ASSERT_EQ(form->LabelNumberSorted->caption(), "1");
    form->BitBtnFill->click();

    form->ButtonSort->click();

    EXPECT_EQ(form->ListBoxSorted->value(0), store->SortedArrays(5, 1));
    EXPECT_EQ(form->LabelNumberSorted->caption(), "5");
    EXPECT_EQ(form->LabelNumberUnsort->caption(), "5");
}

TEST_F(SortTest, StampsAndStatusTexts)
{
    now = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 4));
    texts.setLayout({QStringLiteral("M/d/yy"), QStringLiteral("h:mm:ss AP"), QStringLiteral("AM"),
                     QStringLiteral("PM")});
    fill(2, 0);
    form->ButtonSort->click();

    EXPECT_EQ(form->StatusBarStat->panelText(0), "   Programmstart    3/5/24  um 9:07:04 AM Uhr");
    EXPECT_EQ(form->StatusBarStat->panelText(1),
              "   letzter Programmstopp    3/5/24  um 9:07:04 AM Uhr");
    EXPECT_EQ(timeEdits(), QStringList({"3", "5", "9", "7", "4", "3", "5", "9", "7", "4"}));
    for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(store->MonthBegins(r), 3);
        EXPECT_EQ(store->DayBegins(r), 5);
        EXPECT_EQ(store->HourEnd(r), 9);
        EXPECT_EQ(store->SecondEnd(r), 4);
    }
    EXPECT_EQ(store->MonthBegins(3), 0) << "no third run";
    // The start stamps keep the texts filtered; the stop text keeps them as read.
    EXPECT_EQ(store->DateBegins, "3524");
    EXPECT_EQ(store->DateEnd, "3/5/24");
    EXPECT_EQ(store->TimeEnd, "9:07:04 AM");
    EXPECT_TRUE(errors.empty());
}

// A time text the stamp cannot read ends the sort in the first start stamp: the fields before
// the bad one are stored, the error box shows the piece, nothing after it happens.
TEST_F(SortTest, AnUnreadableTimeEndsTheSortWithTheErrorBox)
{
    fill(2, 0);
    const std::vector<std::int32_t> firstArray = sorted(1);
    const QString stopBefore = form->StatusBarStat->panelText(1);
    const QStringList editsBefore = timeEdits();
    texts.setLayout({QStringLiteral("dd.MM.yy"), QStringLiteral("HH:mm:s'A'"), QStringLiteral("AM"),
                     QStringLiteral("PM")});

    form->ButtonSort->click();

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "'4A' ist kein gültiger Integerwert.");
    EXPECT_FALSE(errors[0].title.isEmpty());
    EXPECT_EQ(store->MonthBegins(1), 12);
    EXPECT_EQ(store->DayBegins(1), 13);
    EXPECT_EQ(store->HourBegins(1), 21);
    EXPECT_EQ(store->MinuteBegins(1), 7);
    EXPECT_EQ(store->SecondBegins(1), 0) << "the bad field keeps its old value";
    EXPECT_EQ(timeEdits(), editsBefore) << "the failing stamp writes no edit";
    EXPECT_EQ(sorted(1), firstArray) << "the run never started";
    EXPECT_EQ(form->StatusBarStat->panelText(1), stopBefore) << "no stop text";
    EXPECT_TRUE(form->StatusBarStat->panelText(0).startsWith("   Programmstart    13.12.24  um "));
    EXPECT_EQ(form->ListBoxSorted->count(), 0) << "no listing";
    EXPECT_FALSE(form->ButtonSort->isEnabled());
    EXPECT_TRUE(form->BitBtnRetry->isEnabled());
}

// The ways to close the window act while the runs hold every other input: the window closes
// and the sort ends after the run in progress. The busy cursor shows while the runs go on.
TEST_F(SortTest, ClosingDuringTheSortEndsItAfterTheRunInProgress)
{
    const struct
    {
        const char* way;
        std::function<void(TForm1&)> close;
    } cases[] = {
        {"close request",
         [](TForm1& f) {
             QCloseEvent request;
             QCoreApplication::sendEvent(f.windowHandle(), &request);
         }},
        {"click on Schließen",
         [](TForm1& f) {
             clickAsTheWindowSystemDoes(f, f.BitBtnClose);
         }},
        {"Alt+C",
         [](TForm1& f) {
             QTest::keyClick(f.windowHandle(), Qt::Key_C, Qt::AltModifier);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        form = std::make_unique<TForm1>(
            TForm1::Services{*store, random, texts, std::uint64_t{20261217}});
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        fill(5, 1);
        const std::vector<std::int32_t> fourth = sorted(4);
        const QString stopBefore = form->StatusBarStat->panelText(1);
        QList<Qt::CursorShape> cursors;
        bool closed = false;
        onClockRead = [&] {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            cursors << (cursor ? cursor->shape() : Qt::ArrowCursor);
            if (!closed && form->ProgressBarSort->position() == 3) {
                closed = true;
                c.close(*form);
            }
        };

        form->ButtonSort->click();
        onClockRead = nullptr;

        EXPECT_FALSE(form->isVisible());
        for (int r = 1; r <= 3; ++r) {
            const std::vector<std::int32_t> run = sorted(r);
            EXPECT_TRUE(std::is_sorted(run.begin(), run.end())) << "run " << r;
        }
        EXPECT_EQ(sorted(4), fourth) << "no run after the one in progress";
        EXPECT_EQ(form->StatusBarStat->panelText(1), stopBefore) << "no stop text";
        // The start text reads the clock before the runs; every stamp after it is inside them.
        ASSERT_GT(cursors.size(), 2);
        EXPECT_EQ(cursors.mid(2), QList<Qt::CursorShape>(cursors.size() - 2, Qt::WaitCursor));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

// The same error in the end stamp of run 1, whose array the run has already sorted: that array
// stays sorted, the start stamp and its edits stand, the end stamp keeps the fields before the
// bad one, and nothing after it happens.
TEST_F(SortTest, AnUnreadableEndStampEndsTheSortAfterItsRun)
{
    fill(2, 0);
    const std::vector<std::int32_t> secondArray = sorted(2);
    const QString stopBefore = form->StatusBarStat->panelText(1);
    // The start text and the start stamp read the clock twice each; the end stamp comes next.
    int reads = 0;
    onClockRead = [&] {
        if (++reads == 5)
            texts.setLayout({QStringLiteral("dd.MM.yy"), QStringLiteral("HH:mm:s'A'"),
                             QStringLiteral("AM"), QStringLiteral("PM")});
    };

    form->ButtonSort->click();
    onClockRead = nullptr;

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "'4A' ist kein gültiger Integerwert.");
    const std::vector<std::int32_t> first = sorted(1);
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end())) << "the run was done";
    EXPECT_EQ(sorted(2), secondArray) << "no second run";
    EXPECT_EQ(store->SecondBegins(1), 4);
    EXPECT_EQ(store->MonthEnd(1), 12);
    EXPECT_EQ(store->DayEnd(1), 13);
    EXPECT_EQ(store->HourEnd(1), 21);
    EXPECT_EQ(store->MinuteEnd(1), 7);
    EXPECT_EQ(store->SecondEnd(1), 0) << "the bad field keeps its old value";
    EXPECT_EQ(store->MonthBegins(2), 0) << "no second start stamp";
    EXPECT_EQ(timeEdits(), QStringList({"12", "13", "21", "7", "4", "", "", "", "", ""}))
        << "the start stamp's edits, none of the failing stamp's";
    EXPECT_EQ(form->StatusBarStat->panelText(1), stopBefore) << "no stop text";
    EXPECT_EQ(form->ListBoxSorted->count(), 0) << "no listing";
    EXPECT_EQ(form->ProgressBarSort->position(), 1);
    EXPECT_FALSE(form->ButtonSort->isEnabled());
}

// Every tab sorts with its own algorithm: each run leaves its array ascending with the same
// values, the bars end on the last run, and every run has a duration.
TEST_F(SortTest, EveryTabSortsEveryRun)
{
    for (int tab = 0; tab < form->TabControlAlgorithm->tabBar()->count(); ++tab) {
        SCOPED_TRACE(form->TabControlAlgorithm->tabBar()->tabText(tab).toStdString());
        form->BitBtnRetry->click();
        fill(3, 1, tab % 4);
        std::vector<std::vector<std::int32_t>> expected;
        for (int r = 1; r <= 3; ++r) {
            expected.push_back(unsorted(r));
            std::sort(expected.back().begin(), expected.back().end());
        }
        for (int r = 1; r <= 3; ++r)
            store->RunDurations(r) = 0;
        form->TabControlAlgorithm->setTabIndex(tab);

        form->ButtonSort->click();

        for (int r = 1; r <= 3; ++r) {
            EXPECT_EQ(sorted(r), expected[std::size_t(r - 1)]) << "array " << r;
            EXPECT_GT(store->RunDurations(r), 0) << "run " << r;
        }
        EXPECT_EQ(form->ProgressBarSort->position(), 3);
        EXPECT_GE(form->ProgressBarAussen->position(), 1);
        EXPECT_LE(form->ProgressBarInnen->position(), 100) << "steps count within the array";
        EXPECT_EQ(form->ListBoxSorted->value(0), expected[0][0]);
        EXPECT_TRUE(errors.empty());
    }
}

// The chart: one bar per run inside the frame, the axes and their caption intact, and a retry
// that clears the bars but keeps the frame.
TEST_F(SortTest, ChartShowsTheRunsInsideTheFrame)
{
    fill(4, 1);
    const QImage frame = form->ImageCoordinats->canvas().bitmap().copy();
    form->ButtonSort->click();
    const QImage chart = form->ImageCoordinats->canvas().bitmap().copy();

    const auto isRed = [](QRgb p) {
        return (p & 0xFFFFFF) == 0xFF0000;
    };
    const auto isWhite = [](QRgb p) {
        return (p & 0xFFFFFF) == 0xFFFFFF;
    };
    for (int y = 10; y < 165; ++y)
        ASSERT_TRUE(isRed(chart.pixel(15, y))) << "vertical axis at " << y;
    for (int x = 15; x < 550; ++x)
        ASSERT_TRUE(isRed(chart.pixel(x, 165))) << "horizontal axis at " << x;

    // Bars stand on the axis; everything the chart paints stays right of and above the axes,
    // apart from the labels under them.
    int barColumns = 0;
    for (int x = 16; x < 561; ++x)
        barColumns += !isWhite(chart.pixel(x, 164));
    EXPECT_GE(barColumns, 4) << "a bar for each run";
    for (int y = 0; y < 165; ++y)
        for (int x = 0; x < 15; ++x)
            ASSERT_TRUE(isWhite(chart.pixel(x, y))) << "left of the axis at " << x << "," << y;
    // The caption is untouched.
    EXPECT_EQ(chart.copy(50, 180, 120, 13), frame.copy(50, 180, 120, 13));

    form->BitBtnRetry->click();
    EXPECT_EQ(form->ImageCoordinats->canvas().bitmap(), frame) << "only the frame is left";
}

} // namespace

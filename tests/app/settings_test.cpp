// The settings: run count (track bar and up-down), element count, and the handlers they run
// nested inside each other.
#include "cycle_fixture.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using testing_support::CycleFixture;
using testing_support::HandlerLog;

// Adds two helpers to the cycle fixture: one checks every display of the run count, the other
// clicks the array scroll bar beside its thumb.
class SettingsTest : public CycleFixture
{
protected:
    // Every place the run count shows up after a change of the track bar.
    void expectRunCount(int runs)
    {
        // The count must reach the track bar, the store's ArrayCount, both range maxima, the
        // up-down and the three texts alike, so a handler that misses one of them fails here.
        const QString text = QString::number(runs);
        EXPECT_EQ(form->TrackBarDurchlauf->position(), runs);
        EXPECT_EQ(store->ArrayCount, runs);
        EXPECT_EQ(form->ScrollBarArrayNumber->maximum(), runs);
        EXPECT_EQ(form->ProgressBarSort->maximum(), runs);
        EXPECT_EQ(form->EditDurchlauf->text(), text);
        EXPECT_EQ(form->UpDownDurchlauf->position(), runs);
        EXPECT_EQ(form->LabelArrayNumber->caption(), text);
        EXPECT_EQ(form->LabelDurchlauf->caption(), text);
    }

    // A click right of the scroll bar's thumb, which sits at the left end.
    void clickBesideThumb()
    {
        QScrollBar* bar = form->ScrollBarArrayNumber;
        // At three quarters of the width and half the height, the click lands in the groove right
        // of a thumb at position 1, so the bar pages instead of dragging.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() * 3 / 4, bar->height() / 2));
    }
};

// The cases run in order on one window, each starting where the last one stopped. From 7, PageDown
// gives 9 and Left then gives 8, so reordering them changes the expected counts.
TEST_F(SettingsTest, TrackBarCarriesTheRunCountEverywhere)
{
    HandlerLog log(*form, *store);
    const struct
    {
        const char* input;
        std::function<void(TForm1&)> act;
        int runs;
    } cases[] = {
        {"code sets 7", [](TForm1& f) { f.TrackBarDurchlauf->setPosition(7); }, 7},
        {"PageDown", [](TForm1& f) { QTest::keyClick(f.TrackBarDurchlauf, Qt::Key_PageDown); }, 9},
        {"Left", [](TForm1& f) { QTest::keyClick(f.TrackBarDurchlauf, Qt::Key_Left); }, 8},
        {"End", [](TForm1& f) { QTest::keyClick(f.TrackBarDurchlauf, Qt::Key_End); }, 1000},
        {"code sets 1", [](TForm1& f) { f.TrackBarDurchlauf->setPosition(1); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        // Cleared per case so the single expected handler name belongs to this input alone.
        log.entries.clear();
        c.act(*form);
        expectRunCount(c.runs);
        EXPECT_EQ(log.handlers(), QStringList{"TrackBarDurchlaufChange"});
    }
}

// An empty list for expectOnlyChanged means no observed field may differ. The handler runs even
// though the position stays at 1.
TEST_F(SettingsTest, AnUnchangedScrollActionRunsTheHandlerAndChangesNothing)
{
    // Home at the first position: a scroll action that leaves the position where it was.
    setRuns(1);
    const auto before = snap();
    HandlerLog log(*form, *store);
    QTest::keyClick(form->TrackBarDurchlauf, Qt::Key_Home);
    EXPECT_EQ(log.handlers(), QStringList{"TrackBarDurchlaufChange"});
    testing_support::expectOnlyChanged(before, snap(), {});
}

// Lowering the run count below the shown array pulls the scroll bar down and runs the browser
// inside TrackBarDurchlaufChange, right after the store has the new count and before the
// displays have it.
TEST_F(SettingsTest, RunCountChangesRunTheBrowserOnlyWhenTheShownArrayFallsOff)
{
    enum class Act { SetRuns, UpDownDown };
    const struct
    {
        const char* name;
        int runs;
        int shown;
        bool retryFirst; // leaves the scroll bar disabled
        Act act;
        int newRuns;
        QStringList handlers;
        int shownAfter;
        bool scrollBarEnabled;
    } cases[] = {
        {"10 to 3 with array 7 shown",
         10,
         7,
         false,
         Act::SetRuns,
         3,
         {"ScrollBarArrayNumberChange", "TrackBarDurchlaufChange"},
         3,
         true},
        {"10 to 9 with array 7 shown",
         10,
         7,
         false,
         Act::SetRuns,
         9,
         {"TrackBarDurchlaufChange"},
         7,
         true},
        {"10 to 7 with array 7 shown",
         10,
         7,
         false,
         Act::SetRuns,
         7,
         {"TrackBarDurchlaufChange"},
         7,
         true},
        {"after retry, 5 to 4 with array 5 shown",
         5,
         5,
         true,
         Act::SetRuns,
         4,
         {"ScrollBarArrayNumberChange", "TrackBarDurchlaufChange"},
         4,
         true},
        {"after retry, 5 to 6 with array 5 shown",
         5,
         5,
         true,
         Act::SetRuns,
         6,
         {"TrackBarDurchlaufChange"},
         5,
         false},
        {"up-down down from 3 with array 3 shown",
         3,
         3,
         false,
         Act::UpDownDown,
         2,
         {"ScrollBarArrayNumberChange", "TrackBarDurchlaufChange", "UpDownDurchlaufClick"},
         2,
         true},
    };
    // reopen gives each case a fresh window, so one case's retry, which disables the scroll bar,
    // cannot leak into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reopen();
        form->show();
        setRuns(c.runs);
        if (c.retryFirst) {
            form->BitBtnFill->click();
            form->BitBtnRetry->click();
            // Fill then retry is how the fixture reaches a disabled scroll bar; the asserts below
            // check whether the run count change enables it again.
            ASSERT_FALSE(form->ScrollBarArrayNumber->isEnabled());
        }
        markArrays(c.runs, store->ElementCount);
        form->ScrollBarArrayNumber->setPosition(c.shown);
        ASSERT_EQ(store->ArrayNumber, c.shown);

        HandlerLog log(*form, *store);
        if (c.act == Act::SetRuns)
            setRuns(c.newRuns);
        else
            QTest::mouseClick(form->UpDownDurchlauf->downButton(), Qt::LeftButton);

        expectRunCount(c.newRuns);
        EXPECT_EQ(log.handlers(), c.handlers);
        // When the browser runs first, its log entry shows the store already holding the new count
        // while the edit still shows the old one. For 10 to 3 that is arrayCount 3 with "10" in
        // the edit. After an up-down click from 3 the edit already reads "2", because the up-down
        // writes it first.
        if (c.handlers.first() == "ScrollBarArrayNumberChange") {
            EXPECT_EQ(log.entries.first().arrayCount, c.newRuns);
            // The up-down writes the edit itself before it sets the track bar.
            EXPECT_EQ(log.entries.first().runsEdit,
                      QString::number(c.act == Act::SetRuns ? c.runs : c.newRuns));
        }
        // Among the cases, the bar comes back enabled after a retry only when the browser ran.
        // Raising 5 to 6 leaves it disabled.
        EXPECT_EQ(form->ScrollBarArrayNumber->isEnabled(), c.scrollBarEnabled);
        EXPECT_EQ(form->ScrollBarArrayNumber->position(), c.shownAfter);
        EXPECT_EQ(store->ArrayNumber, c.shownAfter);
        const QString shown = QString::number(c.shownAfter);
        EXPECT_EQ(form->LabelNumberUnsort->caption(), shown);
        EXPECT_EQ(form->LabelNumberSorted->caption(), shown);
        EXPECT_EQ(form->EditArrayNumber->text(), shown);
        EXPECT_EQ(testing_support::listText(*form->ListBoxUnsorted),
                  arrayText(store->UnsortedArrays, c.shownAfter));
        EXPECT_EQ(testing_support::listText(*form->ListBoxSorted),
                  arrayText(store->SortedArrays, c.shownAfter));
    }
}

TEST_F(SettingsTest, UpDownStepsTheRunCountAndStopsAtBothEnds)
{
    form->show();
    const struct
    {
        int runs;
        platform::UpDown::Button button;
        int runsAfter;
    } cases[] = {
        {2, platform::UpDown::Button::Up, 3},      {2, platform::UpDown::Button::Down, 1},
        {999, platform::UpDown::Button::Up, 1000}, {1000, platform::UpDown::Button::Up, 1000},
        {1, platform::UpDown::Button::Down, 1},
    };
    // At 1000 up and at 1 down the click is a no-op: no handler and no changed field. Otherwise
    // TrackBarDurchlaufChange is logged before UpDownDurchlaufClick.
    for (const auto& c : cases) {
        const bool up = c.button == platform::UpDown::Button::Up;
        SCOPED_TRACE(std::to_string(c.runs) + (up ? " up" : " down"));
        setRuns(c.runs);
        const auto before = snap();
        HandlerLog log(*form, *store);
        QTest::mouseClick(up ? form->UpDownDurchlauf->upButton()
                             : form->UpDownDurchlauf->downButton(),
                          Qt::LeftButton);
        if (c.runsAfter == c.runs) {
            EXPECT_TRUE(log.entries.isEmpty()) << log.handlers().join(' ').toStdString();
            testing_support::expectOnlyChanged(before, snap(), {});
        } else {
            EXPECT_EQ(log.handlers(),
                      (QStringList{"TrackBarDurchlaufChange", "UpDownDurchlaufClick"}));
            expectRunCount(c.runsAfter);
        }
    }
}

TEST_F(SettingsTest, ElementCountChoiceSetsCountLabelsAndTheLoopBarEnds)
{
    form->show();
    const struct
    {
        int item;
        int count;
    } cases[] = {{5, 10000}, {1, 100}, {2, 200}, {3, 500}, {4, 1000}, {0, 10}};
    // Items 0 to 5 stand for 10, 100, 200, 500, 1000 and 10000 elements. The loop labels and bars
    // end at the count minus one, e.g. item 3 gives 500 and "499".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        clickItem(form->RadioGroupCount, c.item);
        EXPECT_EQ(form->RadioGroupCount->itemIndex(), c.item);
        EXPECT_EQ(store->ElementCount, c.count);
        EXPECT_EQ(form->LabelAussen->caption(), QString::number(c.count - 1));
        EXPECT_EQ(form->LabelInnen->caption(), QString::number(c.count - 1));
        EXPECT_EQ(form->ProgressBarAussen->maximum(), c.count - 1);
        EXPECT_EQ(form->ProgressBarInnen->maximum(), c.count - 1);
    }
}

// Half the run count at the moment of the choice, an exact half going to the even neighbour;
// later run-count changes keep it.
TEST_F(SettingsTest, LargeStepIsSetByTheElementCountChoiceOnly)
{
    // The step is half the run count, with an exact half rounded to even: 1→0, 3→2, 5→2, 7→4,
    // 999→500.
    const struct
    {
        int runs;
        int step;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}, {5, 2}, {7, 4}, {999, 500}, {1000, 500}};
    int item = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runs);
        setRuns(c.runs);
        // Alternating between items 1 and 2 makes each choice a real change, since choosing the
        // current item again recomputes nothing, as a later test shows.
        item = item == 1 ? 2 : 1;
        form->RadioGroupCount->setItemIndex(item);
        EXPECT_EQ(form->ScrollBarArrayNumber->largeStep(), c.step);
        // A different run count afterwards must leave the step as the choice set it; 1 goes to 10
        // because there is no lower count.
        setRuns(c.runs == 1 ? 10 : c.runs - 1);
        EXPECT_EQ(form->ScrollBarArrayNumber->largeStep(), c.step);
    }
}

TEST_F(SettingsTest, ClicksBesideTheThumbMoveByTheLargeStep)
{
    const struct
    {
        int runsAtChoice;
        int positionAfterClick;
    } cases[] = {{7, 5}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runsAtChoice);
        reopen();
        form->show();
        setRuns(c.runsAtChoice);
        clickItem(form->RadioGroupCount, 1);
        // Ten runs leave room for the thumb to move right of 1.
        setRuns(10);
        HandlerLog log(*form, *store);
        clickBesideThumb();
        EXPECT_EQ(form->ScrollBarArrayNumber->position(), c.positionAfterClick);
        EXPECT_EQ(store->ArrayNumber, c.positionAfterClick);
        EXPECT_EQ(log.entries.size(), c.positionAfterClick == 1 ? 0 : 1);
    }
}

TEST_F(SettingsTest, ChoosingTheChosenElementCountAgainRunsNothing)
{
    form->show();
    setRuns(7);
    HandlerLog log(*form, *store);
    // Item 0 is the choice the window starts with here, so clicking it again runs nothing and
    // keeps the initial step of 1.
    clickItem(form->RadioGroupCount, 0);
    EXPECT_TRUE(log.entries.isEmpty());
    EXPECT_EQ(form->ScrollBarArrayNumber->largeStep(), 1) << "as set up, not recomputed";

    clickItem(form->RadioGroupCount, 1);
    EXPECT_EQ(log.handlers(), QStringList{"RadioGroupCountClick"});
    // Seven runs at the choice give 3.5, rounded to the even 4.
    EXPECT_EQ(form->ScrollBarArrayNumber->largeStep(), 4);

    setRuns(3);
    log.entries.clear();
    // With 3 runs a recompute would give 2; re-choosing item 1 by click or by code leaves 4,
    // showing neither path ran the handler.
    clickItem(form->RadioGroupCount, 1);
    form->RadioGroupCount->setItemIndex(1);
    EXPECT_TRUE(log.entries.isEmpty());
    EXPECT_EQ(form->ScrollBarArrayNumber->largeStep(), 4);
    EXPECT_EQ(store->ElementCount, 100);
}

TEST_F(SettingsTest, RunCountLabelsFitFourDigits)
{
    form->show();
    setRuns(1000);
    // Both run count labels must be wide enough for the largest count, 1000, in their own font.
    for (platform::Label* label : {form->LabelArrayNumber, form->LabelDurchlauf}) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(label->caption(), "1000");
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(QStringLiteral("1000")));
    }
}

} // namespace

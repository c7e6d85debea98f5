// The working cycle: fill, sort, abort and retry switch the controls between their states;
// the fill and the browser list arrays; abort and retry lead back to a new fill.
#include "cycle_fixture.h"

#include <QSignalSpy>
#include <QTest>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

using testing_support::CycleFixture;
using testing_support::Snapshot;

// The four buttons of the working cycle; Escape is printed as "abort" in the trace.
enum class Step { Fill, Sort, Escape, Retry };

// Gives the words used in the path trace that is printed with a failed row check.
const char* stepName(Step step)
{
    switch (step) {
    case Step::Fill:
        return "fill";
    case Step::Sort:
        return "sort";
    case Step::Escape:
        return "abort";
    case Step::Retry:
        return "retry";
    }
    return "?";
}

// Clicks as the user does: a disabled button does nothing.
void perform(TForm1& form, Step step)
{
    // Each step clicks exactly one button and does not check its state first, so the row checks
    // are what show whether a click took effect.
    switch (step) {
    case Step::Fill:
        form.BitBtnFill->click();
        break;
    case Step::Sort:
        form.ButtonSort->click();
        break;
    case Step::Escape:
        form.BitBtnEscape->click();
        break;
    case Step::Retry:
        form.BitBtnRetry->click();
        break;
    }
}

// The thirteen flags that tell the states apart, in the order of the state rows below.
const char* const StateFlags[] = {
    "RadioGroupPresort en", "RadioGroupCount en", "TrackBarDurchlauf en",
    "UpDownDurchlauf en",   "BitBtnFill en",      "ButtonSort en",
    "BitBtnEscape en",      "BitBtnRetry en",     "ScrollBarArrayNumber en",
    "ListBoxSorted vis",    "StaticText27 vis",   "LabelNumberSorted vis",
    "StaticText14 vis",
};

// Y yes, n no, a as before: hidden until the first sort, visible from then on.
//                               presort count track updown fill sort escape retry scroll
//                               | ListBoxSorted StaticText27 LabelNumberSorted StaticText14
constexpr const char* StartRow = "YYYYYnnnYnnnn";
// After a fill, only sort, abort, retry and the browser are enabled; every setting and the fill
// button are off.
constexpr const char* FilledRow = "nnnnnYYYYnnna";
// While sorting, only retry and the browser stay enabled, and all four sorted-side controls are
// shown.
constexpr const char* SortingRow = "nnnnnnnYYYYYY";
// Abort turns on presort, count and fill again but leaves the run track bar and up-down off. Retry
// (next row) turns on all five settings and turns the browser off.
constexpr const char* AbortedRow = "YYnnYnnYYnnna";
constexpr const char* RetryRow = "YYYYYnnnnnnna";

// The expected row depends only on the last step, so each button must lead to the same state
// whichever path came before it. The "" fallback is never reached for the four steps.
const char* rowAfter(Step step)
{
    switch (step) {
    case Step::Fill:
        return FilledRow;
    case Step::Sort:
        return SortingRow;
    case Step::Escape:
        return AbortedRow;
    case Step::Retry:
        return RetryRow;
    }
    return "";
}

// Joins the snapshot's value for each flag in StateFlags order into one string, for example
// "YYYYYnnnYnnnn", so a whole state compares with a row at once.
QString flagRow(const Snapshot& s)
{
    QString row;
    for (const char* flag : StateFlags)
        row += s.value(QString::fromLatin1(flag));
    return row;
}

// An empty subclass, so these tests run as their own suite on CycleFixture.
class WorkingCycleTest : public CycleFixture
{
};

TEST_F(WorkingCycleTest, ControlStatesAlongPaths)
{
    // Between them the paths cover retry after fill, sort and abort, and fill after abort and
    // after retry.
    const std::vector<std::vector<Step>> paths = {
        {Step::Fill, Step::Sort, Step::Retry, Step::Fill, Step::Escape, Step::Fill, Step::Retry},
        {Step::Fill, Step::Retry},
        {Step::Fill, Step::Escape, Step::Retry, Step::Fill, Step::Sort, Step::Retry},
        {Step::Fill, Step::Escape, Step::Fill, Step::Sort, Step::Retry, Step::Fill},
    };
    for (const auto& path : paths) {
        // Each path starts from a fresh window, which must show StartRow before the first click.
        reopen();
        // Grows to a trace such as "start > fill > sort > retry", printed with any failed row
        // check.
        std::string walked = "start";
        EXPECT_EQ(flagRow(snap()), StartRow) << walked;
        bool sortedOnce = false;
        for (Step step : path) {
            perform(*form, step);
            walked += std::string(" > ") + stepName(step);
            // Stays true once any Sort step has been taken on this path.
            sortedOnce |= step == Step::Sort;
            QString expected = QString::fromLatin1(rowAfter(step));
            // On path Fill, Retry the last flag is 'n' both times. On Fill, Sort, Retry it is 'Y'
            // from the sort onward.
            expected.replace(u'a', sortedOnce ? u'Y' : u'n');
            EXPECT_EQ(flagRow(snap()), expected) << walked;
        }
    }
}

// The element shapes of the four presort modes, told apart by the arrays alone.
const char* shapeOf(const core::ArrayTable& table, int r, int n)
{
    // Compares each neighbouring pair at 1-based positions 1..n. For 3,3,3 both flags stay true
    // (constant); for 1,2,2 only up does (ascending). With n of 1 the loop never runs, so the
    // result is "constant".
    bool up = true;
    bool down = true;
    for (int i = 2; i <= n; ++i) {
        up &= table(r, i - 1) <= table(r, i);
        down &= table(r, i - 1) >= table(r, i);
    }
    return up && down ? "constant" : up ? "ascending" : down ? "descending" : "unordered";
}

TEST_F(WorkingCycleTest, FillListsTheShownArrayInTheChosenModeAndCopiesTheTable)
{
    // Three runs, with count item 1, which gives 100 elements per array.
    setRuns(3);
    form->RadioGroupCount->setItemIndex(1);
    // Presort item, the shape its three arrays must have, and a browser position that differs from
    // the case before.
    const struct
    {
        int mode;
        const char* shape;
        int shown;
    } cases[] = {
        {3, "constant", 2}, {1, "ascending", 3}, {2, "descending", 1}, {0, "unordered", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        form->RadioGroupPresort->setItemIndex(c.mode);
        // The browser lists an array before the fill: the fill's listing must replace it.
        form->ScrollBarArrayNumber->setPosition(c.shown);
        // Moving the browser has already listed the shown array, so the fill must replace a full
        // list rather than fill an empty one.
        ASSERT_EQ(form->ListBoxUnsorted->count(), 100);
        const QString sortedBefore = testing_support::listText(*form->ListBoxSorted);

        form->BitBtnFill->click();

        EXPECT_EQ(form->ListBoxUnsorted->count(), 100);
        EXPECT_EQ(testing_support::listText(*form->ListBoxUnsorted),
                  arrayText(store->UnsortedArrays, c.shown));
        EXPECT_EQ(testing_support::listText(*form->ListBoxSorted), sortedBefore);
        // The whole sorted table, all Size values, must equal the unsorted one byte for byte after
        // the fill.
        EXPECT_EQ(std::memcmp(store->SortedArrays.data(), store->UnsortedArrays.data(),
                              core::ArrayTable::Size * sizeof(std::int32_t)),
                  0);
        for (int r = 1; r <= 3; ++r)
            EXPECT_STREQ(shapeOf(store->UnsortedArrays, r, 100), c.shape) << "array " << r;
        // After a fill the fill button is off, as FilledRow says; retry turns it and the presort
        // group on for the next case.
        form->BitBtnRetry->click();
    }
}

// The ten time edits, begins before ends, from month to second, joined with commas.
QString timeEditsText(const TForm1& f)
{
    QStringList texts;
    for (QLineEdit* edit : {f.EditMonthBegins, f.EditDayBegins, f.EditHourBegins,
                            f.EditMinuteBegins, f.EditSecondBegins, f.EditMonthEnd, f.EditDayEnd,
                            f.EditHourEnd, f.EditMinuteEnd, f.EditSecondEnd})
        texts << edit->text();
    return texts.join(u',');
}

TEST_F(WorkingCycleTest, BrowserBeforeAnyFillShowsZeros)
{
    // Before any fill, moving the browser to array 2 still shows zeros in both lists and in every
    // time edit, and the number 2 in each number field.
    form->ScrollBarArrayNumber->setPosition(2);
    EXPECT_EQ(store->ArrayNumber, 2);
    const QString zeros = QStringLiteral("0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(testing_support::listText(*form->ListBoxUnsorted), zeros);
    EXPECT_EQ(testing_support::listText(*form->ListBoxSorted), zeros);
    EXPECT_EQ(timeEditsText(*form), zeros);
    EXPECT_EQ(form->LabelNumberUnsort->caption(), "2");
    EXPECT_EQ(form->LabelNumberSorted->caption(), "2");
    EXPECT_EQ(form->EditArrayNumber->text(), "2");
}

TEST_F(WorkingCycleTest, BrowserShowsTheChosenArrayWithTheStampsOfItsRun)
{
    setRuns(3);
    form->RadioGroupCount->setItemIndex(1);
    form->BitBtnFill->click();
    // Values that tell arrays and time tables apart; the sorted list is hidden but filled too.
    markArrays(3, 100);
    // Same order as the edits in timeEditsText, so index t matches the t-th shown stamp.
    core::TimeTable* const tables[] = {
        &store->MonthBegins,  &store->DayBegins, &store->HourBegins, &store->MinuteBegins,
        &store->SecondBegins, &store->MonthEnd,  &store->DayEnd,     &store->HourEnd,
        &store->MinuteEnd,    &store->SecondEnd};
    // Each stamp encodes its array and table: array 2's MinuteBegins (t = 3) holds 23.
    for (int r = 1; r <= 3; ++r)
        for (int t = 0; t < 10; ++t)
            (*tables[t])(r) = r * 10 + t;

    // Each position differs from the one before it, so every setPosition is a real move of the
    // bar.
    for (int position : {3, 1, 2}) {
        SCOPED_TRACE(position);
        form->ScrollBarArrayNumber->setPosition(position);
        const QString shown = QString::number(position);
        EXPECT_EQ(store->ArrayNumber, position);
        EXPECT_EQ(form->LabelNumberUnsort->caption(), shown);
        EXPECT_EQ(form->LabelNumberSorted->caption(), shown);
        EXPECT_EQ(form->EditArrayNumber->text(), shown);
        EXPECT_EQ(testing_support::listText(*form->ListBoxUnsorted),
                  arrayText(store->UnsortedArrays, position));
        EXPECT_EQ(testing_support::listText(*form->ListBoxSorted),
                  arrayText(store->SortedArrays, position));
        QStringList stamps;
        for (int t = 0; t < 10; ++t)
            stamps << QString::number(position * 10 + t);
        EXPECT_EQ(timeEditsText(*form), stamps.join(u','));
    }
}

TEST_F(WorkingCycleTest, BrowserRunsOnlyWhenThePositionMoves)
{
    // Default settings: the sorted list stays empty, and each array has ten elements.
    form->BitBtnFill->click();
    ASSERT_EQ(form->ListBoxSorted->count(), 0) << "the fill leaves the sorted list alone";
    QSignalSpy runs(form->ScrollBarArrayNumber, &platform::ScrollBar::changed);

    // After the fill the bar is at array 1, so Left does not move it: no changed signal, and the
    // sorted list stays empty.
    QTest::keyClick(form->ScrollBarArrayNumber, Qt::Key_Left);
    EXPECT_EQ(runs.count(), 0);
    EXPECT_EQ(form->ListBoxSorted->count(), 0);

    // Right moves to array 2, which emits changed once and lists the ten sorted elements.
    QTest::keyClick(form->ScrollBarArrayNumber, Qt::Key_Right);
    EXPECT_EQ(runs.count(), 1);
    EXPECT_EQ(store->ArrayNumber, 2);
    EXPECT_EQ(form->ListBoxSorted->count(), 10);
}

// Abort and retry both lead back to a new fill; what each changes is listed, everything else
// of the window and the store must stay as it was.
TEST_F(WorkingCycleTest, AbortAndRetryChangeOnlyTheirPart)
{
    // What abort changes from the filled state; an empty value for a list means it is cleared.
    const QMap<QString, QString> abortChanges = {
        {"ButtonSort en", "n"},        {"BitBtnEscape en", "n"},    {"BitBtnFill en", "Y"},
        {"RadioGroupPresort en", "Y"}, {"RadioGroupCount en", "Y"}, {"TrackBarDurchlauf en", "n"},
        {"UpDownDurchlauf en", "n"},   {"ListBoxUnsorted", ""},
    };
    // What retry changes: the settings come back on, the bars return to 0 with ends from the
    // labels, the lists are cleared and hidden, and the number returns to 1.
    const QMap<QString, QString> retryChanges = {
        {"RadioGroupPresort en", "Y"},
        {"RadioGroupCount en", "Y"},
        {"TrackBarDurchlauf en", "Y"},
        {"UpDownDurchlauf en", "Y"},
        {"BitBtnFill en", "Y"},
        {"BitBtnRetry en", "n"},
        {"ButtonSort en", "n"},
        {"BitBtnEscape en", "n"},
        {"ScrollBarArrayNumber en", "n"},
        {"ScrollBarArrayNumber maximum", "5"},
        // The bars' ends follow their labels: the run count 5, and 99 for 100 elements.
        {"ProgressBarSort maximum", "5"},
        {"ProgressBarSort position", "0"},
        {"ProgressBarAussen maximum", "99"},
        {"ProgressBarAussen position", "0"},
        {"ProgressBarInnen maximum", "99"},
        {"ProgressBarInnen position", "0"},
        {"ListBoxUnsorted", ""},
        {"ListBoxSorted", ""},
        {"ListBoxSorted vis", "n"},
        {"StaticText27 vis", "n"},
        {"LabelNumberSorted vis", "n"},
        {"LabelNumberSorted", "1"},
        {"status 1", "   letzter Programmstopp nicht verfügbar"},
    };
    // Takes a copy of changes. QMap::insert with a map replaces values for keys that are already
    // present, so a case's extra entries override the shared ones.
    const auto with = [](QMap<QString, QString> changes, const QMap<QString, QString>& more) {
        changes.insert(more);
        return changes;
    };
    const struct
    {
        const char* name;
        // Chosen while the run count is 2, so values derived from it change only if an action
        // re-runs the count handler.
        int countItem; // chosen at run count 2, before the run count becomes 5
        std::vector<Step> path;
        Step action;
        QMap<QString, QString> changes;
    } cases[] = {
        // Selecting item 0 runs RadioGroupCountClick, which recomputes the large step from 5
        // and the loop bars' ends from 10 elements.
        {"abort with 100 elements chosen",
         1,
         {Step::Fill},
         Step::Escape,
         with(abortChanges, {{"RadioGroupCount item", "0"},
                             {"ElementCount", "10"},
                             {"LabelAussen", "9"},
                             {"LabelInnen", "9"},
                             {"ProgressBarAussen maximum", "9"},
                             {"ProgressBarInnen maximum", "9"},
                             {"ScrollBarArrayNumber large step", "2"}})},
        {"abort with 10 elements chosen", 0, {Step::Fill}, Step::Escape, abortChanges},
        {"retry after fill", 1, {Step::Fill}, Step::Retry, retryChanges},
        {"retry after sort", 1, {Step::Fill, Step::Sort}, Step::Retry, retryChanges},
        // The abort went back to 10 elements.
        {"retry after abort",
         1,
         {Step::Fill, Step::Escape},
         Step::Retry,
         with(retryChanges,
              {{"ProgressBarAussen maximum", "9"}, {"ProgressBarInnen maximum", "9"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reopen();
        // The count item is chosen while the run count is 2, then the run count is set to 5; only
        // a later RadioGroupCount handler run recomputes the large step from 5.
        setRuns(2);
        form->RadioGroupCount->setItemIndex(c.countItem);
        setRuns(5);
        form->RadioGroupPresort->setItemIndex(1);
        for (Step step : c.path)
            perform(*form, step);
        // Array 3 is shown, so the reset of LabelNumberSorted to "1" counts as a change.
        form->ScrollBarArrayNumber->setPosition(3);

        const Snapshot before = snap();
        perform(*form, c.action);
        // Every snapshot entry not listed in c.changes must equal its value from before the
        // action.
        testing_support::expectOnlyChanged(before, snap(), c.changes);
    }
}

} // namespace

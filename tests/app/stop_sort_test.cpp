// Stopping a sort: Escape, a click on "Wiederholen" and its access key act while the runs hold
// every other input, and the sort ends after the run in progress. After Escape the window is
// as after a sort: the runs made are recorded, shown and saved, the runs not made are marked
// as such and leave no rows in the saved files. "Wiederholen" then starts over at once.
#include "app/window/array_actions.h"
#include "app/window/run_chart.h"
#include "comparison_fixture.h"
#include "saved_files.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

using testing_support::clickAsTheWindowSystemDoes;
using testing_support::ComparisonFixture;

constexpr int Runs = 5;

class StopSortTest : public ComparisonFixture
{
protected:
    StopSortTest()
    {
        form->findChild<ArrayActions*>()->setSaveFileNameSource(
            [this](QWidget*, const QString&, const QString&, const QStringList&) {
                return save_file::Choice{answer, 0};
            });
    }

    // Fills Runs arrays of 100 elements and sorts them with Bubble-Sort; `stop` is done as the
    // window reads the clock for the start of run `at`, which is then in progress.
    void sortStoppingIn(int at, const std::function<void(TForm1&)>& stop)
    {
        fill(Runs, 1);
        bool done = false;
        onClockRead = [&] {
            if (!done && form->ProgressBarSort->position() == at) {
                done = true;
                stop(*form);
            }
        };
        form->ButtonSort->click();
        onClockRead = nullptr;
    }

    std::vector<std::int32_t> array(const core::ArrayTable& table, int r) const
    {
        const std::int32_t* a = table.array(r);
        return {a, a + store->ElementCount};
    }

    // Shows array r as the user would, with the scroll bar.
    void browseTo(int r) { form->ScrollBarArrayNumber->setPosition(r); }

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

    QString saved(const QString& name, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        answer = folder.filePath(name);
        press(key, modifiers);
        return answer;
    }

    QTemporaryDir folder;
};

void pressEscape(TForm1& form)
{
    QTest::keyClick(form.windowHandle(), Qt::Key_Escape);
}

// In the first run, in the middle and in the last, which leaves nothing not made.
TEST_F(StopSortTest, EscapeKeepsTheRunsMadeAndMarksTheOthers)
{
    for (const int r : {1, 3, Runs}) {
        SCOPED_TRACE(r);
        form->BitBtnRetry->click();
        sortStoppingIn(r, pressEscape);
        const bool stopped = r < Runs;

        EXPECT_EQ(form->lastSort().finishedRuns, r);
        EXPECT_EQ(form->lastSort().runs, Runs);
        for (int k = 1; k <= Runs; ++k) {
            std::vector<std::int32_t> expected = array(store->UnsortedArrays, k);
            if (k <= r)
                std::sort(expected.begin(), expected.end());
            EXPECT_EQ(array(store->SortedArrays, k), expected) << "array " << k;
        }

        // The state after a sort: only "Wiederholen", "Schließen" and the scroll bar take
        // input, the sorted list shows, the bars stand where the last run left them.
        for (QWidget* w :
             {static_cast<QWidget*>(form->BitBtnFill), static_cast<QWidget*>(form->ButtonSort),
              static_cast<QWidget*>(form->BitBtnEscape),
              static_cast<QWidget*>(form->RadioGroupCount),
              static_cast<QWidget*>(form->TrackBarDurchlauf)})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(form->BitBtnRetry->isEnabled());
        EXPECT_TRUE(form->ScrollBarArrayNumber->isEnabled());
        EXPECT_TRUE(form->ListBoxSorted->isVisibleTo(form.get()));
        EXPECT_EQ(form->ProgressBarSort->position(), r);
        const int shown = store->ArrayNumber;
        ASSERT_EQ(form->ListBoxSorted->count(), shown <= r ? 100 : 0);
        if (shown <= r)
            EXPECT_EQ(form->ListBoxSorted->value(0), array(store->SortedArrays, shown)[0]);

        const QString mark = QStringLiteral("abgebrochen nach %1 von %2 Läufen").arg(r).arg(Runs);
        EXPECT_EQ(form->StatusBarStat->panelText(1).endsWith(QStringLiteral(" – ") + mark), stopped)
            << form->StatusBarStat->panelText(1).toStdString();
        EXPECT_EQ(run_chart::caption(run_chart::ofLastSort(form->lastSort(), *store)),
                  stopped ? QStringLiteral("Bubble-Sort, 100 Elemente, Zufall, ") + mark
                          : QStringLiteral("Bubble-Sort, 5 × 100 Elemente, Zufall"));

        // Saved: a row for every run made and none for the others, also in the workbook; the
        // chart with its caption; the arrays with the sorted ones the sort made.
        const std::vector<QStringList> rows = testing_support::csvRows(
            saved(QStringLiteral("laufzeiten.csv"), Qt::Key_S, Qt::ControlModifier));
        ASSERT_EQ(rows.size(), std::size_t(1 + r));
        for (int k = 1; k <= r; ++k) {
            EXPECT_EQ(rows[std::size_t(k)][0], QString::number(k));
            EXPECT_EQ(rows[std::size_t(k)][8], QStringLiteral("ja")) << "sorted";
        }
        EXPECT_EQ(testing_support::workbookRuns(
                      saved(QStringLiteral("laufzeiten.xlsx"), Qt::Key_S, Qt::ControlModifier))
                      .size(),
                  1 + r);
        QFile chart(saved(QStringLiteral("diagramm.svg"), Qt::Key_D,
                          Qt::ControlModifier | Qt::ShiftModifier));
        ASSERT_TRUE(chart.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(chart.readAll()).contains(mark), stopped);
        QFile arrays(saved(QStringLiteral("felder.csv"), Qt::Key_S,
                           Qt::ControlModifier | Qt::ShiftModifier));
        ASSERT_TRUE(arrays.open(QIODevice::ReadOnly));
        EXPECT_EQ(arrays.readAll().count(",sortiert,"), r);

        // An array the sort did not reach has neither a sorted list nor times.
        for (int k = std::max(1, r - 1); k <= std::min(Runs, r + 1); ++k) {
            SCOPED_TRACE(k);
            browseTo(k);
            const bool made = k <= r;
            EXPECT_EQ(form->ListBoxSorted->count(), made ? 100 : 0);
            EXPECT_EQ(timeEdits().join(QString()).isEmpty(), !made)
                << timeEdits().join(u',').toStdString();
            EXPECT_EQ(form->LabelNumberSorted->caption(), QString::number(k));
        }
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    }
}

// A click on "Wiederholen", or its access key, stops as Escape does and then starts over,
// with the user's input in its order.
TEST_F(StopSortTest, WiederholenStopsAfterTheRunInProgressAndThenRetries)
{
    const struct
    {
        const char* way;
        std::function<void(TForm1&)> retry;
    } cases[] = {
        {"click",
         [](TForm1& f) {
             clickAsTheWindowSystemDoes(f, f.BitBtnRetry);
         }},
        {"Alt+W",
         [](TForm1& f) {
             QTest::keyClick(f.windowHandle(), Qt::Key_W, Qt::AltModifier);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        form->BitBtnRetry->click();
        sortStoppingIn(2, c.retry);
        const std::vector<std::int32_t> third = array(store->UnsortedArrays, 3);

        // An access key clicks its button after a moment, as a visible press.
        EXPECT_TRUE(QTest::qWaitFor([this] { return form->BitBtnFill->isEnabled(); }));
        EXPECT_EQ(form->lastSort().finishedRuns, 2);
        EXPECT_EQ(array(store->SortedArrays, 3), third) << "no run after the one in progress";
        EXPECT_FALSE(form->ListBoxSorted->isVisibleTo(form.get()));
        EXPECT_FALSE(form->BitBtnRetry->isEnabled());
        EXPECT_EQ(form->ProgressBarSort->position(), 0);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    }
}

} // namespace

// "Sortierablauf": opened from the window on a copy of the shown array with the selected tab,
// or on an array of its own; its controls do what they say; its picture shows the compared and
// exchanged pairs, the final part and the values in their colours and heights; and the window
// with its store stays exactly as it was.
#include "app/watch/bars_picture.h"
#include "app/watch/race_dialog.h"
#include "app/watch/tone.h"
#include "app/watch/watch_actions.h"
#include "app/watch/watch_dialog.h"
#include "app/window/array_actions.h"
#include "comparison_fixture.h"
#include "core/sorting/sort_algorithms.h"
#include "platform/list_box.h"
#include "platform/scroll_bar.h"

#include <QAction>
#include <QAudioDevice>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMediaDevices>
#include <QMenu>
#include <QSpinBox>

namespace {

using testing_support::ComparisonFixture;
using Array = std::vector<std::int32_t>;

class WatchDialogTest : public ComparisonFixture
{
protected:
    WatchActions* watch() const { return form->findChild<WatchActions*>(); }

    WatchDialog* openWatch()
    {
        press(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        return watch()->dialog();
    }

    Array unsorted(int r) const
    {
        const std::int32_t* a = store->UnsortedArrays.array(r);
        return {a, a + store->ElementCount};
    }

    void closeWatch(WatchDialog* dialog)
    {
        dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(watch()->dialog(), nullptr);
    }

    static QString counters(const WatchDialog* dialog)
    {
        return dialog->findChild<QLabel*>(QStringLiteral("WatchCounters"))->text();
    }
};

// After 10 arrays of 100 random elements, Ctrl+Shift+A shows the array the scroll bar shows,
// sorted by the selected tab, with counters that end at the counting run's figures; the
// window, the store and the controls are untouched by opening, playing and closing.
TEST_F(WatchDialogTest, OpensOnTheShownArrayWithTheSelectedTabAndLeavesTheWindowAsItWas)
{
    fill(10, 1);
    form->TabControlAlgorithm->setTabIndex(static_cast<int>(core::Algorithm::Quick));
    form->ScrollBarArrayNumber->setPosition(3);
    const testing_support::Snapshot before = windowState();

    WatchDialog* dialog = openWatch();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->animation().input(), unsorted(3));
    EXPECT_EQ(dialog->animation().algorithm(), core::Algorithm::Quick);

    dialog->singleStep();
    EXPECT_EQ(dialog->animation().state().comparisons, 1u);
    dialog->nextPass();
    EXPECT_EQ(dialog->animation().state().pass, 2u);
    dialog->setSpeedPosition(watch_speed::Positions);
    dialog->start();
    EXPECT_TRUE(dialog->running());
    while (!dialog->animation().state().finished)
        dialog->tick();
    EXPECT_FALSE(dialog->running());

    Array sorted = unsorted(3);
    core::SortWorkspace workspace;
    core::OperationCounter counter;
    core::sortRun(core::Algorithm::Quick, sorted.data(), 100, workspace, counter);
    EXPECT_EQ(dialog->animation().state().values, sorted);
    EXPECT_EQ(dialog->animation().state().comparisons, counter.comparisons);
    EXPECT_TRUE(counters(dialog).contains(QStringLiteral("wie gezählt")))
        << counters(dialog).toStdString();

    // The window can be browsed while the dialog is open.
    form->ScrollBarArrayNumber->setPosition(4);
    form->ScrollBarArrayNumber->setPosition(3);
    EXPECT_EQ(windowState(), before);
    closeWatch(dialog);
    EXPECT_EQ(windowState(), before);
}

// The entry is on the chart's and output area's menu, on the unsorted list's and on the sorted
// list's; before a fill it opens on an array of its own, of the size chosen in it.
TEST_F(WatchDialogTest, EveryMenuHasTheEntryAndBeforeAFillTheDialogDrawsItsOwnArray)
{
    QAction* entry = watch()->watchAction();
    EXPECT_EQ(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    EXPECT_TRUE(actions()->menu()->actions().contains(entry));
    EXPECT_TRUE(form->findChild<ArrayActions*>()->menu()->actions().contains(entry));
    auto* sortedMenu = form->findChild<QMenu*>(QStringLiteral("SortedListMenu"));
    ASSERT_NE(sortedMenu, nullptr);
    EXPECT_TRUE(sortedMenu->actions().contains(entry));
    EXPECT_EQ(form->ListBoxSorted->contextMenuPolicy(), Qt::CustomContextMenu);

    const testing_support::Snapshot before = windowState();
    WatchDialog* dialog = openWatch();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->animation().size(), 100);
    dialog->findChild<QSpinBox*>(QStringLiteral("WatchSize"))->setValue(10000);
    dialog->findChild<QComboBox*>(QStringLiteral("WatchPresort"))->setCurrentIndex(2);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("WatchNewArray")),
                      Qt::LeftButton);
    const Array& input = dialog->animation().input();
    EXPECT_EQ(input.size(), 10000u);
    EXPECT_TRUE(std::is_sorted(input.rbegin(), input.rend()));
    EXPECT_EQ(windowState(), before);

    // Sound is off at first, and where the system offers no audio output (in CI, under Xvfb)
    // its box says why instead.
    const QCheckBox* sound = dialog->soundBox();
    EXPECT_FALSE(sound->isChecked());
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        EXPECT_FALSE(sound->isEnabled());
        EXPECT_TRUE(sound->toolTip().startsWith(QStringLiteral("Kein Tonausgang")));
    }
    closeWatch(dialog);
}

// A pasted array of a length the window does not offer is the dialog's own, read only as far as
// its first array; a text that holds none, or holds decimals, leaves the array as it was and the
// error box says why.
TEST_F(WatchDialogTest, PastedArraysOfAnyLengthFromTwo)
{
    WatchDialog* dialog = openWatch();
    ASSERT_NE(dialog, nullptr);
    const Array pasted{5, -2, 9, 7, 3, 3, 0};
    struct Case
    {
        const char* text;
        const char* error; // empty: read
    } cases[] = {
        {"5; -2; 9; 7; 3; 3; 0\n", ""},
        // What follows the first array is neither read nor checked.
        {"5 -2 9 7 3 3 0\n1 2\nkein Feld\n", ""},
        {"Größe\n1,62\n1,75\n1,58\n",
         "Zwischenablage, Zeile 2, Spalte 1: „1,62“ ist eine Dezimalzahl"},
        {"5 3 x", "Zwischenablage, Zeile 1, Spalte 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QApplication::clipboard()->setText(QString::fromUtf8(c.text));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("WatchPaste")),
                          Qt::LeftButton);
        EXPECT_EQ(dialog->animation().input(), pasted);
        if (*c.error) {
            ASSERT_EQ(errors.size(), 1);
            EXPECT_NE(errors.front().indexOf(QString::fromUtf8(c.error)), -1)
                << errors.front().toStdString();
        } else {
            EXPECT_TRUE(errors.isEmpty());
        }
        errors.clear();
    }
    dialog->setAlgorithm(core::Algorithm::Merge);
    EXPECT_EQ(dialog->animation().input(), pasted);
    EXPECT_EQ(dialog->animation().algorithm(), core::Algorithm::Merge);
    closeWatch(dialog);
}

// Pause stops the timer where the run stands; reset goes back to the input; Escape hides and
// stops it; closing in the middle of a long run ends its producer (the sanitizers see any
// thread or memory left).
TEST_F(WatchDialogTest, PauseResetAndClosingInTheMiddle)
{
    fill(2, 5, 2);
    form->TabControlAlgorithm->setTabIndex(static_cast<int>(core::Algorithm::Bubble));
    WatchDialog* dialog = openWatch();
    ASSERT_NE(dialog, nullptr);
    dialog->setSpeedPosition(watch_speed::Positions);
    dialog->start();
    dialog->tick();
    dialog->pause();
    const std::uint64_t comparisons = dialog->animation().state().comparisons;
    EXPECT_GT(comparisons, 0u);
    QTest::qWait(50);
    EXPECT_EQ(dialog->animation().state().comparisons, comparisons);
    dialog->resetRun();
    EXPECT_EQ(dialog->animation().state().comparisons, 0u);
    EXPECT_EQ(dialog->animation().state().values, unsorted(1));
    dialog->start();
    dialog->tick();
    // Escape hides the dialog, which stops; the shortcut brings it back.
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->running());
    // A window manager would hand the activation back; the offscreen platform does not.
    QApplication::setActiveWindow(form.get());
    WatchDialog* again = openWatch();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    closeWatch(again);
}

// The race is fair by work: every tick advances each unfinished run by the same number of
// counted operations, so on 100 random elements Quick-, Merge-, Bucket- and Index-Sort are
// through while Bubble-Sort has done less than a quarter of its work; each one's counts are the
// counting run's, and the finishing order follows the total work.
TEST_F(WatchDialogTest, TheRaceAdvancesEveryAlgorithmByTheSameWork)
{
    fill(10, 1);
    WatchDialog* dialog = openWatch();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("WatchRace")), Qt::LeftButton);
    RaceDialog* race = dialog->race();
    ASSERT_NE(race, nullptr);
    ASSERT_EQ(race->runs().size(), 9u);

    const Array input = unsorted(1);
    std::vector<std::uint64_t> total;
    for (const auto& run : race->runs()) {
        EXPECT_EQ(run->input(), input);
        Array copy = input;
        core::SortWorkspace workspace;
        core::OperationCounter counter;
        core::sortRun(run->algorithm(), copy.data(), 100, workspace, counter);
        total.push_back(counter.comparisons + counter.exchanges);
    }
    const auto work = [](const core::SortAnimation& run) {
        return run.state().comparisons + run.state().exchanges;
    };
    const auto finished = [&](core::Algorithm algorithm) {
        return race->runs()[std::size_t(algorithm)]->state().finished;
    };
    constexpr std::uint64_t PerTick = 37;
    bool fastOnesThrough = false;
    for (std::uint64_t ticks = 1; race->finishingOrder().size() < 9; ++ticks) {
        race->advanceAll(PerTick);
        for (std::size_t k = 0; k < 9; ++k)
            ASSERT_EQ(work(*race->runs()[k]), std::min(total[k], ticks * PerTick)) << k;
        if (!fastOnesThrough && finished(core::Algorithm::Quick) &&
            finished(core::Algorithm::Merge) && finished(core::Algorithm::Bucket) &&
            finished(core::Algorithm::Index)) {
            fastOnesThrough = true;
            EXPECT_LT(work(*race->runs()[0]), total[0] / 4);
        }
    }
    const std::vector<int>& order = race->finishingOrder();
    for (std::size_t place = 1; place < order.size(); ++place)
        EXPECT_LE((total[std::size_t(order[place - 1])] + PerTick - 1) / PerTick,
                  (total[std::size_t(order[place])] + PerTick - 1) / PerTick);

    // Two to nine: fewer than two cannot start.
    race->setChosen({core::Algorithm::Shell});
    EXPECT_FALSE(race->findChild<QPushButton*>(QStringLiteral("RaceStart"))->isEnabled());
    race->setChosen({core::Algorithm::Shell, core::Algorithm::Field});
    EXPECT_EQ(race->runs().size(), 2u);
    race->start();
    race->tick();
    // Closing the dialog closes the race, in the middle, with it.
    closeWatch(dialog);
}

// The picture: the compared pair, then the exchanged pair in their colours, bars as high as
// their values, and Simple-Sort's final front once a pass has put its least element there.
TEST(BarsPictureTest, ColoursAndHeightsShowWhatTheDefinitionDoes)
{
    // Five bars of 10 pixels on a height of 101: value v stands 1 + 25 (v - 1) pixels high.
    const Array input = {5, 1, 4, 2, 3};
    watch::BarsPicture picture;
    std::vector<watch::BarColour> colours;
    std::vector<watch::BarColour> secondColours;
    const auto draw = [&](const core::SortAnimation& animation) {
        watch::classify(animation.state(), colours, secondColours);
        const auto& s = animation.state();
        picture.draw(s.values, colours, s.second, s.secondUsed, secondColours);
    };
    const auto pixel = [&](int bar, int fromBottom) {
        return picture.image().pixel(bar * 10 + 4, 100 - fromBottom);
    };
    const auto height = [&](int bar) {
        int h = 0;
        while (h < 101 && pixel(bar, h) != watch::BarsPicture::Background)
            ++h;
        return h;
    };
    const auto rgb = watch::rgbOf;
    using watch::BarColour;

    core::SortAnimation bubble(core::Algorithm::Bubble, input);
    picture.reset(QSize(50, 101), 1, 5, false);
    bubble.advance(1);
    draw(bubble);
    EXPECT_EQ(pixel(0, 0), rgb(BarColour::Compared));
    EXPECT_EQ(pixel(1, 0), rgb(BarColour::Compared));
    EXPECT_EQ(pixel(2, 0), rgb(BarColour::Plain));
    for (int bar = 0; bar < 5; ++bar)
        EXPECT_EQ(height(bar), 1 + 25 * (input[std::size_t(bar)] - 1)) << bar;
    bubble.advance(1);
    draw(bubble);
    EXPECT_EQ(pixel(0, 0), rgb(BarColour::Changed));
    EXPECT_EQ(pixel(1, 0), rgb(BarColour::Changed));
    EXPECT_EQ(height(0), 1);
    EXPECT_EQ(height(1), 101);
    EXPECT_EQ(pixel(2, 0), rgb(BarColour::Plain));

    core::SortAnimation simple(core::Algorithm::Simple, input);
    picture.reset(QSize(50, 101), 1, 5, false);
    simple.advanceToNextPass();
    simple.advanceToNextPass();
    draw(simple);
    EXPECT_EQ(pixel(0, 0), rgb(BarColour::Final));
    EXPECT_EQ(height(0), 1);
    simple.advance(1000);
    draw(simple);
    for (int bar = 0; bar < 5; ++bar) {
        EXPECT_EQ(pixel(bar, 0), rgb(BarColour::Final)) << bar;
        EXPECT_EQ(height(bar), 1 + 25 * bar) << bar;
    }
}

} // namespace

namespace {

// A tone's samples cross zero twice per period: its pitch is in the buffer, heard or not.
TEST(ToneTest, BuffersHaveThePitchOfTheirValues)
{
    struct Case
    {
        std::int32_t value;
        double hz;
    };
    // clang-format off
    const Case cases[] = {
        {-100, tone::LowestHz},
        {100,  tone::HighestHz},
        // Half way in value is half way in pitch: an octave and a half of the three.
        {0,    tone::LowestHz * std::pow(2.0, 1.5)},
    };
    // clang-format on
    for (const Case& c : cases) {
        const double hz = tone::pitchOf(c.value, -100, 100);
        EXPECT_NEAR(hz, c.hz, 1.0) << c.value;
        const std::vector<std::int16_t> buffer = tone::samples(hz, 500, 0.5);
        ASSERT_EQ(buffer.size(), std::size_t(tone::SampleRate / 2));
        int crossings = 0;
        for (std::size_t i = 1; i < buffer.size(); ++i)
            crossings += (buffer[i - 1] < 0) != (buffer[i] < 0) ? 1 : 0;
        // Half a second: hz periods a second, two crossings a period.
        EXPECT_NEAR(crossings, hz, 2.0) << c.value;
        EXPECT_LE(*std::max_element(buffer.begin(), buffer.end()), 16384);
    }
}

} // namespace

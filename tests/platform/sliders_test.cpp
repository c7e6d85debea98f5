// The scroll controls: track bar, scroll bar and up-down, whose handlers the window counts on
// running exactly as often as the classic controls ran them.
#include "platform/scroll_bar.h"
#include "platform/track_bar.h"
#include "platform/up_down.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Sends the event straight to the widget, so it is handled before the call returns; button is the
// one that changed, and buttons is what stays held after the event.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Exposes where the style puts the thumb.
class ProbeTrackBar : public platform::TrackBar
{
public:
    // Uses the style's own handle geometry, so the tests hit the thumb or the groove whatever size
    // the style gives them.
    QRect handleRect() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    }
};

class TrackBarTest : public testing::Test
{
protected:
    // The bar must be exposed before key and mouse input reach it; range 0 to 10 is what the key
    // and click cases below count on.
    void SetUp() override
    {
        bar.setRange(0, 10);
        bar.setGeometry(0, 0, 220, 40);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }

    ProbeTrackBar bar;
};

// These are the settings the bar is expected to have without any setup beyond range and geometry.
TEST_F(TrackBarTest, HasTicksAtEveryPositionAndSteps)
{
    EXPECT_EQ(bar.orientation(), Qt::Horizontal);
    EXPECT_EQ(bar.tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(bar.tickInterval(), 1);
    EXPECT_EQ(bar.singleStep(), 1);
    EXPECT_EQ(bar.pageStep(), 2);
}

struct TrackKeyCase
{
    const char* name;
    int start;
    Qt::Key key;
    int expected;
};

class TrackBarKeyTest : public TrackBarTest, public testing::WithParamInterface<TrackKeyCase>
{
};

// Each key action emits changed exactly once, even where the position cannot move: RightAtMaximum
// stays at 10 and LeftAtMinimum stays at 0, yet both still expect one run.
TEST_P(TrackBarKeyTest, EveryKeyActionRunsChangedOnce)
{
    const TrackKeyCase& c = GetParam();
    bar.setPosition(c.start);
    QSignalSpy spy(&bar, &platform::TrackBar::changed);
    // keyClick sends a press and a release, so a second emission on release would show up as a
    // count of 2.
    QTest::keyClick(&bar, c.key);
    EXPECT_EQ(bar.position(), c.expected);
    EXPECT_EQ(spy.count(), 1);
}

// Key directions as the classic track bar has them: Up and PageUp move towards the minimum.
INSTANTIATE_TEST_SUITE_P(Keys, TrackBarKeyTest,
                         testing::Values(TrackKeyCase{"Right", 5, Qt::Key_Right, 6},
                                         TrackKeyCase{"Left", 5, Qt::Key_Left, 4},
                                         TrackKeyCase{"Up", 5, Qt::Key_Up, 4},
                                         TrackKeyCase{"Down", 5, Qt::Key_Down, 6},
                                         TrackKeyCase{"PageDown", 5, Qt::Key_PageDown, 7},
                                         TrackKeyCase{"PageUp", 5, Qt::Key_PageUp, 3},
                                         TrackKeyCase{"Home", 5, Qt::Key_Home, 0},
                                         TrackKeyCase{"End", 5, Qt::Key_End, 10},
                                         TrackKeyCase{"RightAtMaximum", 10, Qt::Key_Right, 10},
                                         TrackKeyCase{"LeftAtMinimum", 0, Qt::Key_Left, 0},
                                         TrackKeyCase{"PageDownNearEnd", 9, Qt::Key_PageDown, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the thumb at 3 of 10, a point 5 pixels from the right edge lies on the groove right of the
// thumb, so one page step of 2 moves it from 3 to 5.
TEST_F(TrackBarTest, ClickOnTheGrooveStepsByTwoAndRunsChangedOnce)
{
    bar.setPosition(3);
    QSignalSpy spy(&bar, &platform::TrackBar::changed);
    // The y of the thumb's centre keeps the click on the groove's line rather than on the tick
    // marks below it.
    const QPoint groove(bar.width() - 5, bar.handleRect().center().y());
    sendMouse(&bar, QEvent::MouseButtonPress, groove, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&bar, QEvent::MouseButtonRelease, groove, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(bar.position(), 5);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(TrackBarTest, DragRunsChangedPerMoveAndOnceMoreAtTheEnd)
{
    bar.setPosition(0);
    QSignalSpy spy(&bar, &platform::TrackBar::changed);
    const QPoint grab = bar.handleRect().center();
    sendMouse(&bar, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 0) << "grabbing the thumb is no scroll action yet";

    // A move well past the right edge drags the thumb to the maximum in one action, from 0 to 10,
    // and that action runs changed once.
    sendMouse(&bar, QEvent::MouseMove, QPoint(bar.width() + 40, grab.y()), Qt::NoButton,
              Qt::LeftButton);
    EXPECT_EQ(bar.position(), 10);
    EXPECT_EQ(spy.count(), 1);
    // Further right the thumb cannot go: no action, nothing runs.
    sendMouse(&bar, QEvent::MouseMove, QPoint(bar.width() + 80, grab.y()), Qt::NoButton,
              Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);

    // The release emits changed once more even though the position stays at 10, which brings the
    // count to 2.
    sendMouse(&bar, QEvent::MouseButtonRelease, QPoint(bar.width() + 80, grab.y()), Qt::LeftButton,
              Qt::NoButton);
    EXPECT_EQ(bar.position(), 10);
    EXPECT_EQ(spy.count(), 2) << "the end of the drag runs changed() although nothing moved";
}

// expectedRuns is how often changed should run for a single setPosition call.
struct TrackSetCase
{
    const char* name;
    int start;
    int set;
    int expected;
    int expectedRuns;
};

class TrackBarSetTest : public TrackBarTest, public testing::WithParamInterface<TrackSetCase>
{
};

// setPosition clamps into 0 to 10 and emits only when the clamped value differs: 99 from 3 becomes
// 10 with one run, but 99 from 10 clamps back to 10 with none.
TEST_P(TrackBarSetTest, CodeRunsChangedOnlyForADifferentPosition)
{
    const TrackSetCase& c = GetParam();
    bar.setPosition(c.start);
    QSignalSpy spy(&bar, &platform::TrackBar::changed);
    bar.setPosition(c.set);
    EXPECT_EQ(bar.position(), c.expected);
    EXPECT_EQ(spy.count(), c.expectedRuns);
}

INSTANTIATE_TEST_SUITE_P(SetPosition, TrackBarSetTest,
                         testing::Values(TrackSetCase{"Different", 3, 7, 7, 1},
                                         TrackSetCase{"Same", 3, 3, 3, 0},
                                         TrackSetCase{"AboveRange", 3, 99, 10, 1},
                                         TrackSetCase{"AboveRangeAtMaximum", 10, 99, 10, 0},
                                         TrackSetCase{"BelowRange", 3, -5, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Scroll bar --------------------------------------------------------------------------

class ScrollBarTest : public testing::Test
{
protected:
    // The scroll bar is horizontal in these tests, 300 wide, with positions 0 to 100.
    void SetUp() override
    {
        bar.setRange(0, 100);
        bar.setGeometry(0, 0, 300, 17);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }

    platform::ScrollBar bar;
};

// Lowering the maximum below the position of a disabled bar must enable it and clamp the position
// to 20 before changed runs, so the handler already sees the final state.
TEST_F(ScrollBarTest, MaximumBelowPositionEnablesMovesAndRunsChangedBeforeReturning)
{
    bar.setPosition(50);
    bar.setEnabled(false);
    // Seen records the state at the moment the handler runs, not after setMaximum returns.
    struct Seen
    {
        bool enabled;
        int position;
    };
    std::vector<Seen> seen;
    QObject::connect(&bar, &platform::ScrollBar::changed, &bar, [&] {
        seen.push_back({bar.isEnabled(), bar.position()});
    });

    bar.setMaximum(20);

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].enabled) << "the handler must see the bar enabled";
    EXPECT_EQ(seen[0].position, 20);
    EXPECT_EQ(bar.maximum(), 20);
}

// Each pass restores maximum 100 and position 50 first; a maximum equal to the position (50)
// counts as not below it, so nothing runs and the bar stays disabled.
TEST_F(ScrollBarTest, MaximumAtOrAbovePositionOnlyChangesTheRange)
{
    for (const int maximum : {50, 80, 200}) {
        bar.setMaximum(100);
        bar.setPosition(50);
        bar.setEnabled(false);
        QSignalSpy spy(&bar, &platform::ScrollBar::changed);
        bar.setMaximum(maximum);
        EXPECT_EQ(spy.count(), 0) << maximum;
        EXPECT_EQ(bar.position(), 50) << maximum;
        EXPECT_EQ(bar.maximum(), maximum);
        EXPECT_FALSE(bar.isEnabled()) << maximum;
    }
}

// Unlike the track bar, the scroll bar emits only on a real change: Right at 100 moves nothing and
// runs nothing.
TEST_F(ScrollBarTest, ChangedRunsOncePerChangeOfPosition)
{
    bar.setPosition(10);
    QSignalSpy spy(&bar, &platform::ScrollBar::changed);
    bar.setPosition(10);
    EXPECT_EQ(spy.count(), 0);
    bar.setPosition(11);
    EXPECT_EQ(spy.count(), 1);
    // A single step is 1, so Right moves the position from 11 to 12.
    QTest::keyClick(&bar, Qt::Key_Right);
    EXPECT_EQ(bar.position(), 12);
    EXPECT_EQ(spy.count(), 2);
    bar.setPosition(100);
    spy.clear();
    QTest::keyClick(&bar, Qt::Key_Right);
    EXPECT_EQ(spy.count(), 0) << "no change at the end, nothing runs";
}

// A page step of 0 keeps the thumb at its smallest size, so paging needs the separate large step,
// which starts at 1.
TEST_F(ScrollBarTest, ThumbStaysMinimal)
{
    EXPECT_EQ(bar.pageStep(), 0);
    EXPECT_EQ(bar.singleStep(), 1);
    EXPECT_EQ(bar.largeStep(), 1);
}

// These are the four ways to page: a click on either side of the thumb, or the page keys.
enum class PageInput { ClickRight, ClickLeft, PageDown, PageUp };

struct LargeStepCase
{
    const char* name;
    int largeStep;
    int start;
    PageInput input;
    int expected;
};

class ScrollBarLargeStepTest : public ScrollBarTest,
                               public testing::WithParamInterface<LargeStepCase>
{
};

TEST_P(ScrollBarLargeStepTest, PageActionsUseTheLargeStep)
{
    const LargeStepCase& c = GetParam();
    bar.setLargeStep(c.largeStep);
    bar.setPosition(c.start);
    QSignalSpy spy(&bar, &platform::ScrollBar::changed);
    // With the thumb at one end, a point a quarter in from the other end lies beside it.
    const int y = bar.height() / 2;
    switch (c.input) {
    case PageInput::ClickRight:
    case PageInput::ClickLeft: {
        // With the 300-pixel width, x is 225 for a right click or 75 for a left click.
        const QPoint at(c.input == PageInput::ClickRight ? bar.width() * 3 / 4 : bar.width() / 4,
                        y);
        sendMouse(&bar, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        sendMouse(&bar, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        break;
    }
    case PageInput::PageDown:
        QTest::keyClick(&bar, Qt::Key_PageDown);
        break;
    case PageInput::PageUp:
        QTest::keyClick(&bar, Qt::Key_PageUp);
        break;
    }
    EXPECT_EQ(bar.position(), c.expected);
    // changed runs once exactly when the position moved, and never for a step that leaves it in
    // place.
    EXPECT_EQ(spy.count(), c.expected == c.start ? 0 : 1);
}

// BoundedAtMaximum clamps 98 + 7 to 100 and BoundedAtMinimum clamps 2 - 7 to 0; with a large step
// of 0, neither a click nor a key moves the position, so changed does not run.
INSTANTIATE_TEST_SUITE_P(
    LargeStep, ScrollBarLargeStepTest,
    testing::Values(LargeStepCase{"ClickRight", 5, 0, PageInput::ClickRight, 5},
                    LargeStepCase{"ClickLeft", 5, 100, PageInput::ClickLeft, 95},
                    LargeStepCase{"PageDown", 7, 10, PageInput::PageDown, 17},
                    LargeStepCase{"PageUp", 7, 10, PageInput::PageUp, 3},
                    LargeStepCase{"BoundedAtMaximum", 7, 98, PageInput::PageDown, 100},
                    LargeStepCase{"BoundedAtMinimum", 7, 2, PageInput::PageUp, 0},
                    LargeStepCase{"ZeroClick", 0, 0, PageInput::ClickRight, 0},
                    LargeStepCase{"ZeroKey", 0, 50, PageInput::PageDown, 50}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Up-down -----------------------------------------------------------------------------

struct UpDownCase
{
    const char* name;
    // Positions are 16-bit, as the up-down's position() returns them.
    qint16 start;
    platform::UpDown::Button button;
    qint16 expected;
};

class UpDownTest : public testing::TestWithParam<UpDownCase>
{
protected:
    void SetUp() override
    {
        // Range -3 to 3 lets the cases start at either end and one step inside it.
        upDown.setRange(-3, 3);
        upDown.setGeometry(0, 0, 17, 26);
        upDown.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&upDown));
    }

    platform::UpDown upDown;
};

// clicked carries the arrow that was pressed and is emitted after the position has changed; at an
// end the position stays and nothing is emitted.
TEST_P(UpDownTest, ClickRunsAfterAChangeAndNeverAtTheEnds)
{
    const UpDownCase& c = GetParam();
    upDown.setPosition(c.start);
    std::vector<std::pair<platform::UpDown::Button, qint16>> seen;
    QObject::connect(&upDown, &platform::UpDown::clicked, &upDown,
                     [&](platform::UpDown::Button b) { seen.emplace_back(b, upDown.position()); });

    QToolButton* arrow =
        c.button == platform::UpDown::Button::Up ? upDown.upButton() : upDown.downButton();
    // The click goes to the arrow child itself, not to the up-down.
    QTest::mouseClick(arrow, Qt::LeftButton);

    EXPECT_EQ(upDown.position(), c.expected);
    if (c.expected == c.start) {
        EXPECT_TRUE(seen.empty());
    } else {
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].first, c.button);
        EXPECT_EQ(seen[0].second, c.expected) << "the handler sees the new position";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, UpDownTest,
    testing::Values(UpDownCase{"Up", 0, platform::UpDown::Button::Up, 1},
                    UpDownCase{"Down", 0, platform::UpDown::Button::Down, -1},
                    UpDownCase{"UpAtMaximum", 3, platform::UpDown::Button::Up, 3},
                    UpDownCase{"DownAtMinimum", -3, platform::UpDown::Button::Down, -3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpDown, ArrowsStackedAndNeverTakeFocus)
{
    platform::UpDown upDown;
    upDown.setGeometry(0, 0, 17, 26);
    upDown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&upDown));
    // A height of 26 splits into two halves of 13, with the up arrow on top.
    EXPECT_EQ(upDown.upButton()->geometry(), QRect(0, 0, 17, 13));
    EXPECT_EQ(upDown.downButton()->geometry(), QRect(0, 13, 17, 13));
    EXPECT_EQ(upDown.upButton()->arrowType(), Qt::UpArrow);
    EXPECT_EQ(upDown.downButton()->arrowType(), Qt::DownArrow);
    // Neither the control nor its arrows take focus.
    EXPECT_EQ(upDown.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(upDown.upButton()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(upDown.downButton()->focusPolicy(), Qt::NoFocus);
}

// Only a click on an arrow emits clicked; setting the position from code runs nothing.
TEST(UpDown, SettingThePositionRunsNothing)
{
    platform::UpDown upDown;
    upDown.setRange(0, 30);
    QSignalSpy spy(&upDown, &platform::UpDown::clicked);
    upDown.setPosition(12);
    EXPECT_EQ(upDown.position(), 12);
    EXPECT_EQ(spy.count(), 0);
}

} // namespace

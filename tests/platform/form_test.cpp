// The window frame: Enter and the default button, the bottom anchor, scrolling.
#include "platform/form.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {

// Places four non-button controls, an auto-default button and the default button in the client
// area, then shows the window and makes it active before each test.
class FormTest : public testing::Test
{
protected:
    void SetUp() override
    {
        auto* client = form.clientArea();
        slider = new QSlider(Qt::Horizontal, client);
        slider->setGeometry(10, 10, 150, 30);
        radio = new QRadioButton("Auswahl", client);
        radio->setGeometry(10, 50, 100, 20);
        list = new QListView(client);
        list->setGeometry(10, 80, 100, 60);
        edit = new QLineEdit(client);
        edit->setGeometry(10, 150, 100, 20);
        other = new QPushButton("Füllen", client);
        other->setGeometry(200, 10, 80, 25);
        // With autoDefault set, Enter on this button presses this button and not the default one.
        other->setAutoDefault(true);
        ok = new QPushButton("OK", client);
        ok->setGeometry(200, 50, 80, 25);
        form.setDefaultButton(ok);
        form.resize(400, 300);
        form.show();
        form.activateWindow();
        // Key events need the active window, so the test stops here if the window never becomes
        // active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Sends Enter the way the keyboard does: to the focused control first.
    void pressEnter(QWidget* focus)
    {
        focus->setFocus();
        // Without this check a click could reach a different widget and the test would pass for
        // the wrong reason.
        ASSERT_EQ(QApplication::focusWidget(), focus);
        QTest::keyClick(focus, Qt::Key_Return);
    }

    platform::Form form{QSize(400, 300)};
    QSlider* slider = nullptr;
    QRadioButton* radio = nullptr;
    QListView* list = nullptr;
    QLineEdit* edit = nullptr;
    QPushButton* other = nullptr;
    QPushButton* ok = nullptr;
};

TEST_F(FormTest, EnterOnAControlThatIsNoButtonPressesTheDefaultButton)
{
    EXPECT_EQ(form.defaultButton(), ok);
    // A new spy for each control means every single Enter must produce exactly one click.
    for (QWidget* focus : std::initializer_list<QWidget*>{slider, radio, list, edit}) {
        QSignalSpy spy(ok, &QPushButton::clicked);
        pressEnter(focus);
        EXPECT_EQ(spy.count(), 1) << focus->metaObject()->className();
    }
}

TEST_F(FormTest, EnterPressesNothingWhileTheDefaultButtonIsDisabledOrHidden)
{
    // One spy covers both the disabled and the hidden state, so a click in either would show up.
    QSignalSpy spy(ok, &QPushButton::clicked);
    ok->setEnabled(false);
    pressEnter(slider);
    EXPECT_EQ(spy.count(), 0);
    ok->setEnabled(true);
    ok->hide();
    pressEnter(slider);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(FormTest, EnterOnAButtonPressesThatButton)
{
    QSignalSpy okSpy(ok, &QPushButton::clicked);
    QSignalSpy otherSpy(other, &QPushButton::clicked);
    // Enter on the auto-default button clicks only that button, not the default one.
    pressEnter(other);
    EXPECT_EQ(otherSpy.count(), 1);
    EXPECT_EQ(okSpy.count(), 0);
}

// A focused control that goes away, a button disabling itself when clicked or a control
// hidden, hands the focus to no other control: the window keeps the keyboard, Enter presses
// the default button, Space nothing, and Tab goes to the first control.
TEST_F(FormTest, AControlThatGoesAwayHandsTheFocusToNoOther)
{
    // Using other as the context object ties the connection's lifetime to the button.
    QObject::connect(other, &QPushButton::clicked, other, [this] { other->setEnabled(false); });
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"disabled by its own click",
         [this] {
             QTest::mouseClick(other, Qt::LeftButton);
         }},
        {"hidden",
         [this] {
             other->hide();
         }},
    };
    for (const auto& [way, goAway] : ways) {
        // The previous pass left the button disabled or hidden, so each pass first restores it
        // before giving it focus.
        other->setEnabled(true);
        other->show();
        other->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), other) << way;
        goAway();
        EXPECT_EQ(QApplication::focusWidget(), nullptr) << way;
        EXPECT_TRUE(form.isActiveWindow()) << way;

        QSignalSpy okSpy(ok, &QPushButton::clicked);
        // No widget has focus, so keys go to the window handle.
        QTest::keyClick(form.windowHandle(), Qt::Key_Space);
        EXPECT_EQ(okSpy.count(), 0) << way;
        QTest::keyClick(form.windowHandle(), Qt::Key_Return);
        EXPECT_EQ(okSpy.count(), 1) << way;
        QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
        // Tab starts again from slider, the first control created in the client area.
        EXPECT_EQ(QApplication::focusWidget(), slider) << way;
    }
}

TEST_F(FormTest, OtherKeysStillReachTheControls)
{
    slider->setValue(0);
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    // A slider's default single step is 1, so one Right press moves it from 0 to 1. Arrow keys
    // still reach the slider.
    EXPECT_EQ(slider->value(), 1);
}

// The window of the layout, client area 1369 x 708 at 221, 228, in a frame 1 pixel wide with a
// title bar 20 high and a bottom edge 5 high, on screens with and without panels.
TEST(PlaceWithin, KeepsTheWindowWhereItFitsAndMovesItTopLeftFirstWhereNot)
{
    // The frame starts 1 left of and 20 above the client area (220 = 221 - 1, 208 = 228 - 20). Its
    // size is 1371 = 1369 + 2 by 733 = 708 + 20 + 5.
    const QRect frame(220, 208, 1371, 733);
    struct Case
    {
        const char* screen;
        QRect available;
        QPoint expected;
    };
    // clang-format off
    const Case cases[] = {
        {"1920 x 1080: stays",                                 {0, 0, 1920, 1080},    {220, 208}},
        {"1920 x 1080, top panel and left dock: stays",        {64, 30, 1856, 1050},  {220, 208}},
        {"1600 x 900: up by as little as fits",                {0, 0, 1600, 900},     {220, 167}},
        {"1366 x 768: too wide, up until the bottom fits",     {0, 0, 1366, 768},     {0, 35}},
        {"1366 x 768, bottom panel",                           {0, 0, 1366, 736},     {0, 3}},
        {"1366 x 768 right of a 1920 x 1080 screen",           {1920, 0, 1366, 768},  {1920, 35}},
        {"1280 x 720: too wide and too high, top-left corner", {0, 0, 1280, 720},     {0, 0}},
        {"1280 x 720, top panel: below it",                    {0, 32, 1280, 688},    {0, 32}},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(platform::placeWithin(frame, c.available), c.expected) << c.screen;
    EXPECT_EQ(platform::placeWithin(QRect(-50, -10, 400, 300), QRect(0, 0, 1920, 1080)),
              QPoint(0, 0))
        << "a window beyond the top-left edges moves into the area";
}

// The bottom widget spans the last 20 rows of the 400 x 300 client area and is registered as the
// bottom widget. The child is an ordinary control used to check that it does not move.
class FormLayoutTest : public testing::Test
{
protected:
    void SetUp() override
    {
        bottom = new QWidget(form.clientArea());
        bottom->setGeometry(0, 280, 400, 20);
        form.setBottomWidget(bottom);
        child = new QWidget(form.clientArea());
        child->setGeometry(30, 40, 100, 50);
    }

    platform::Form form{QSize(400, 300)};
    QWidget* bottom = nullptr;
    QWidget* child = nullptr;
};

TEST_F(FormLayoutTest, WiderWindowWidensOnlyTheBottomWidget)
{
    form.resize(600, 350);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Lets the resize and layout events run before the geometry is checked.
    QApplication::processEvents();
    // The bottom widget moves to 350 - 20 = 330 and takes the full 600 width.
    EXPECT_EQ(bottom->geometry(), QRect(0, 330, 600, 20));
    EXPECT_EQ(child->geometry(), QRect(30, 40, 100, 50));
    EXPECT_FALSE(form.scrollArea()->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(form.scrollArea()->verticalScrollBar()->isVisible());
}

// Only the area above the bottom widget scrolls: the bottom widget stays on the window's
// bottom edge at every scroll position, and the client's last row can be scrolled into view
// above it.
TEST_F(FormLayoutTest, SmallerWindowScrollsOnlyTheAreaAboveTheBottomWidget)
{
    // 250 x 200 is smaller than the 400 x 280 client area, leaving 200 - 20 = 180 rows above the
    // bottom widget.
    form.resize(250, 200);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::processEvents();
    QScrollArea* area = form.scrollArea();
    EXPECT_EQ(area->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    // The client area keeps its size and scrolls instead of shrinking.
    EXPECT_EQ(form.clientArea()->size(), QSize(400, 280));
    EXPECT_EQ(child->geometry(), QRect(30, 40, 100, 50));

    for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
        // Sets each bar to both of its ends, checking that the bottom widget stays at y 180 and
        // takes the window's 250 width.
        for (const int value : {bar->maximum(), bar->minimum()}) {
            bar->setValue(value);
            QApplication::processEvents();
            EXPECT_EQ(bottom->mapTo(&form, QPoint(0, 0)), QPoint(0, 180));
            EXPECT_EQ(bottom->size(), QSize(250, 20));
            EXPECT_TRUE(bottom->isVisible());
        }
    }
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    // (399, 279) is the last pixel of the 400 x 280 client area. After full scrolling it must be
    // inside the viewport and above row 180, where the bottom widget begins.
    const QPoint lastRow = form.clientArea()->mapTo(area->viewport(), QPoint(399, 279));
    EXPECT_TRUE(area->viewport()->rect().contains(lastRow));
    EXPECT_LE(area->viewport()->mapTo(&form, lastRow).y(), 179);
}

} // namespace

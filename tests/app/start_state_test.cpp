// What the window shows and does right after start, before any input.
#include "platform/bit_button.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/list_box.h"
#include "platform/radio_group.h"
#include "platform/scroll_bar.h"
#include "platform/status_bar.h"
#include "platform/tab_control.h"
#include "platform/track_bar.h"
#include "window_fixture.h"

#include <QApplication>
#include <QDirIterator>
#include <QImageReader>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testing_support::WindowFixture;

// A control's name, or for the unnamed parts (tab row, radio items) its parent and text.
QString describe(QWidget* widget)
{
    // A null widget, such as when nothing has focus, gets a fixed word so that a list comparison
    // still reports it instead of dereferencing null.
    if (!widget)
        return QStringLiteral("none");
    // A named control is identified by its object name alone.
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    const auto* button = qobject_cast<QAbstractButton*>(widget);
    // An unnamed widget is named from its parent, so it must have one here; a button adds its
    // text, and any other widget leaves only the parent name and a slash.
    return widget->parentWidget()->objectName() + "/" + (button ? button->text() : QString());
}

class StartStateTest : public WindowFixture
{
protected:
    // Tests about focus or keys call this first, because keyboard focus only settles once the
    // window is shown and active.
    void showAndActivate()
    {
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void pressEnter()
    {
        // Enter goes to whichever widget holds focus, so each test sets or checks focus before
        // calling this.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key_Return);
    }
};

// The display texts do not simply echo the store: ElementCount is 10 while LabelAussen and
// LabelInnen show 9. Status panel 0 holds the start time in the fixture's default clock and
// layout, and panel 1 starts empty.
TEST_F(StartStateTest, CountersAndTheirDisplays)
{
    EXPECT_EQ(store->ArrayCount, 2);
    EXPECT_EQ(store->ElementCount, 10);
    EXPECT_EQ(store->ArrayNumber, 1);
    EXPECT_EQ(form->EditDurchlauf->text(), "2");
    EXPECT_EQ(form->LabelDurchlauf->caption(), "2");
    EXPECT_EQ(form->LabelArrayNumber->caption(), "2");
    EXPECT_EQ(form->LabelAussen->caption(), "9");
    EXPECT_EQ(form->LabelInnen->caption(), "9");
    EXPECT_EQ(form->StatusBarStat->panelText(0), "   Programmstart:         Zeit: 21:07:04");
    EXPECT_EQ(form->StatusBarStat->panelText(1), "");
    // The store is untouched apart from the counters.
    EXPECT_EQ(store->UnsortedArrays(1, 1), 0);
    EXPECT_TRUE(store->DateBegins.empty());
}

TEST_F(StartStateTest, StartTimeFollowsTheLocaleLayout)
{
    // This fixes the clock and the locale layout, then reruns FormCreate so the start-time panel
    // is rebuilt with them. For example, 09:07:04 in "h:mm:ss AP" gives "9:07:04 AM", with no
    // leading zero on the hour.
    now = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 4));
    texts.setLayout({QStringLiteral("M/d/yy"), QStringLiteral("h:mm:ss AP"), QStringLiteral("AM"),
                     QStringLiteral("PM")});
    form->FormCreate(form.get());
    EXPECT_EQ(form->StatusBarStat->panelText(0), "   Programmstart:         Zeit: 9:07:04 AM");
}

// The frame: white ground, red axes from (15,10) down to (15,165) and on to (550,165) without
// their end points, the caption in the text colour.
TEST_F(StartStateTest, ChartFrameByPixels)
{
    ASSERT_TRUE(form->ImageCoordinats->hasCanvas());
    const QImage& bitmap = form->ImageCoordinats->canvas().bitmap();
    // The canvas is 561 × 201 pixels, so the last column is 560 and the last row is 200, which the
    // corner checks use.
    ASSERT_EQ(bitmap.size(), QSize(561, 201));
    const QRgb red = qRgb(255, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    const auto at = [&](int x, int y) {
        // Masking drops the alpha byte, so each comparison looks only at RGB.
        return bitmap.pixel(x, y) & 0xFFFFFF;
    };

    // The vertical axis covers y 10 to 164; its end point at 165 is painted by the horizontal
    // line, which starts there.
    for (int y = 10; y < 165; ++y)
        ASSERT_EQ(at(15, y), red & 0xFFFFFF) << "vertical axis at y " << y;
    for (int x = 15; x < 550; ++x)
        ASSERT_EQ(at(x, 165), red & 0xFFFFFF) << "horizontal axis at x " << x;
    EXPECT_EQ(at(550, 165), white & 0xFFFFFF) << "the last line's end point stays unpainted";
    // The pixels just past each end and on either side of the axis stay white, so each line is one
    // pixel wide and stops where stated.
    EXPECT_EQ(at(15, 9), white & 0xFFFFFF);
    EXPECT_EQ(at(14, 100), white & 0xFFFFFF);
    EXPECT_EQ(at(16, 100), white & 0xFFFFFF);
    EXPECT_EQ(at(300, 166), white & 0xFFFFFF);
    // White corners show that the ground fills the whole canvas.
    for (QPoint corner : {QPoint(0, 0), QPoint(560, 0), QPoint(0, 200), QPoint(560, 200)})
        EXPECT_EQ(at(corner.x(), corner.y()), white & 0xFFFFFF);

    // The caption: dark pixels near (50,180), none of them red.
    int dark = 0;
    // This scans a 150 × 15 box under the horizontal axis: no pixel may be strongly red, and more
    // than 50 must be dark.
    for (int y = 180; y < 195; ++y)
        for (int x = 50; x < 200; ++x) {
            const QColor pixel = bitmap.pixelColor(x, y);
            EXPECT_FALSE(pixel.red() > 200 && pixel.green() < 80)
                << "red text at " << x << "," << y;
            dark += pixel.lightness() < 100;
        }
    EXPECT_GT(dark, 50);
}

TEST_F(StartStateTest, FocusStartsOnTheTrackBarAndEnterFills)
{
    showAndActivate();
    // The track bar holds the first focus. Enter there presses BitBtnFill, which then disables
    // itself.
    EXPECT_EQ(QApplication::focusWidget(), form->TrackBarDurchlauf);
    QSignalSpy fills(form->BitBtnFill, &QPushButton::clicked);
    pressEnter();
    EXPECT_EQ(fills.count(), 1);
    EXPECT_FALSE(form->BitBtnFill->isEnabled());
}

TEST_F(StartStateTest, EnterOnAFocusedButtonPressesThatButton)
{
    showAndActivate();
    QSignalSpy fills(form->BitBtnFill, &QPushButton::clicked);
    // Retry is enabled here so that it can take focus and be pressed.
    form->BitBtnRetry->setEnabled(true);
    QSignalSpy retries(form->BitBtnRetry, &QPushButton::clicked);
    form->BitBtnRetry->setFocus();
    pressEnter();
    EXPECT_EQ(retries.count(), 1);
    // Only the focused button fires; the fill button is not pressed as well.
    EXPECT_EQ(fills.count(), 0);
}

TEST_F(StartStateTest, EnterPressesNothingWhileTheFillButtonIsDisabled)
{
    showAndActivate();
    // With the fill button disabled, Enter on the track bar presses nothing, and the store stays
    // unfilled.
    form->BitBtnFill->setEnabled(false);
    QSignalSpy fills(form->BitBtnFill, &QPushButton::clicked);
    form->TrackBarDurchlauf->setFocus();
    pressEnter();
    EXPECT_EQ(fills.count(), 0);
    EXPECT_EQ(store->UnsortedArrays(1, 1), 0);
}

TEST_F(StartStateTest, TabWalksTheKeyboardOrder)
{
    showAndActivate();
    // The first entry is where focus starts after activation, and the last repeats it to show that
    // Tab wraps around.
    const QList<QWidget*> expected = {
        form->TrackBarDurchlauf,
        form->TabControlAlgorithm->tabBar(),
        form->RadioGroupPresort->item(0),
        form->RadioGroupCount->item(0),
        form->BitBtnClose,
        form->BitBtnFill,
        form->ListBoxUnsorted,
        form->ScrollBarArrayNumber,
        form->EditMonthBegins,
        form->EditDayBegins,
        form->EditHourBegins,
        form->EditMinuteBegins,
        form->EditSecondBegins,
        form->EditMonthEnd,
        form->EditDayEnd,
        form->EditHourEnd,
        form->EditMinuteEnd,
        form->EditSecondEnd,
        form->TrackBarDurchlauf,
    };
    QStringList walked;
    QStringList wanted;
    // Each step records the current focus and then presses Tab from it. Comparing whole lists at
    // the end shows every misstep at once.
    for (QWidget* widget : expected) {
        QWidget* focus = QApplication::focusWidget();
        walked << describe(focus);
        wanted << describe(widget);
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    EXPECT_EQ(walked, wanted);
}

TEST_F(StartStateTest, ATabChangeLeavesTheBodyAlone)
{
    const QRect presort = form->RadioGroupPresort->geometry();
    const QRect count = form->RadioGroupCount->geometry();
    // Switching to tab 4 must not move, hide or reset the radio groups, nor change the element
    // count.
    form->TabControlAlgorithm->setTabIndex(4);
    EXPECT_EQ(form->TabControlAlgorithm->tabIndex(), 4);
    EXPECT_EQ(form->RadioGroupPresort->geometry(), presort);
    EXPECT_EQ(form->RadioGroupCount->geometry(), count);
    EXPECT_TRUE(form->RadioGroupPresort->isVisibleTo(form.get()));
    EXPECT_TRUE(form->StaticText20->isVisibleTo(form.get()));
    EXPECT_EQ(form->RadioGroupCount->itemIndex(), 0);
    EXPECT_EQ(store->ElementCount, 10);
}

// The icon the task bar and window switcher show: the chart on a white ground, silver axis at
// the left, black curve at the right.
TEST_F(StartStateTest, WindowHasItsIcon)
{
    // The icon is rendered at 32×32, and three pixels are spot-checked by RGB with alpha masked.
    const QImage icon = form->windowIcon().pixmap(32, 32).toImage();
    ASSERT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(icon.pixel(5, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(icon.pixel(1, 0) & 0xFFFFFF, 0xC0C0C0u);
    EXPECT_EQ(icon.pixel(31, 1) & 0xFFFFFF, 0x000000u);
}

// Every picture the window library carries is linked in and readable, not only the icon.
TEST_F(StartStateTest, EveryResourceIsThere)
{
    int pictures = 0;
    // This walks the resource tree recursively. Each file must decode as an image, and at least
    // one must exist, so an empty tree fails.
    QDirIterator it(QStringLiteral(":/sortierstatistik"), QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Any failure is tagged with the path of the file that failed.
        SCOPED_TRACE(path.toStdString());
        QImageReader reader(path);
        EXPECT_FALSE(reader.read().isNull()) << reader.errorString().toStdString();
        ++pictures;
    }
    EXPECT_GE(pictures, 1);
}

TEST_F(StartStateTest, CloseButtonClosesTheWindow)
{
    showAndActivate();
    // click() emits clicked before it returns, so the window must already be hidden at the check.
    form->BitBtnClose->click();
    EXPECT_FALSE(form->isVisible());
}

} // namespace

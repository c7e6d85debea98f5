// Long work on the user-interface thread: repaints and close requests go through, the user's
// input waits for the end of the work and is delivered then, in order.
#include "platform/input_hold.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

class PaintCounter : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

class InputHoldTest : public ::testing::Test
{
protected:
    InputHoldTest()
    {
        auto* layout = new QVBoxLayout(&window);
        button = new QPushButton(QStringLiteral("Knopf"));
        canvas = new PaintCounter;
        canvas->setMinimumSize(50, 50);
        layout->addWidget(button);
        layout->addWidget(canvas);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // A click as the window system delivers it: to the top-level window, at the button.
    void postClick()
    {
        QWindow* handle = window.windowHandle();
        const QPointF at = button->mapTo(&window, button->rect().center());
        const QPointF global = window.mapToGlobal(at);
        QCoreApplication::postEvent(handle, new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                                            Qt::LeftButton, Qt::LeftButton,
                                                            Qt::NoModifier));
        QCoreApplication::postEvent(handle,
                                    new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    }

    QWidget window;
    QPushButton* button = nullptr;
    PaintCounter* canvas = nullptr;
};

TEST_F(InputHoldTest, AClickWaitsForTheEndOfTheWork)
{
    QSignalSpy clicks(button, &QPushButton::clicked);
    {
        platform::InputHold hold;
        postClick();
        hold.pump();
        EXPECT_EQ(clicks.count(), 0) << "no click while the work runs";
        EXPECT_EQ(hold.heldCount(), 2u);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks.count(), 1) << "the click arrives once the work has ended";
}

TEST_F(InputHoldTest, RepaintsGoOnDuringTheWork)
{
    platform::InputHold hold;
    const int before = canvas->paints;
    canvas->update();
    hold.pump();
    EXPECT_GT(canvas->paints, before);
}

TEST_F(InputHoldTest, ACloseRequestIsNotHeld)
{
    platform::InputHold hold;
    QCoreApplication::postEvent(window.windowHandle(), new QCloseEvent);
    hold.pump();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(InputHoldTest, DroppedInputIsNeverDelivered)
{
    QSignalSpy clicks(button, &QPushButton::clicked);
    {
        platform::InputHold hold;
        postClick();
        hold.pump();
        hold.dropHeldInput();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks.count(), 0);
}

} // namespace

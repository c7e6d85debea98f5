// Long work on the user-interface thread: repaints and close requests go through, the user's
// input waits for the end of the work and is delivered then, in order; a click on the button
// that ends the program acts at once.
#include "platform/input_hold.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '{' << texts.join(QStringLiteral(", ")).toStdString() << '}';
}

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
        second = new QPushButton(QStringLiteral("Zweiter"));
        closer = new QPushButton(QStringLiteral("S&chließen"));
        edit = new QLineEdit;
        canvas = new PaintCounter;
        canvas->setMinimumSize(50, 50);
        for (QWidget* control : {static_cast<QWidget*>(button), static_cast<QWidget*>(second),
                                 static_cast<QWidget*>(closer), static_cast<QWidget*>(edit),
                                 static_cast<QWidget*>(canvas)})
            layout->addWidget(control);
        for (QPushButton* b : {button, second, closer})
            QObject::connect(b, &QPushButton::clicked, b, [this, b] { clicked << b->text(); });
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // A press or release as the window system delivers it: to the top-level window, each
    // event handled before the next is made (mouse events share their device's point).
    void sendMouse(QEvent::Type type, QWidget* on)
    {
        const QPointF at = on->mapTo(&window, on->rect().center());
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, at, window.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(window.windowHandle(), &event);
    }

    void click(QWidget* on)
    {
        sendMouse(QEvent::MouseButtonPress, on);
        sendMouse(QEvent::MouseButtonRelease, on);
    }

    QWidget window;
    QPushButton* button = nullptr;
    QPushButton* second = nullptr;
    QPushButton* closer = nullptr;
    QLineEdit* edit = nullptr;
    PaintCounter* canvas = nullptr;
    QStringList clicked; // the captions of the buttons clicked, in order
};

TEST_F(InputHoldTest, AClickWaitsForTheEndOfTheWork)
{
    QSignalSpy clicks(button, &QPushButton::clicked);
    {
        platform::InputHold hold;
        click(button);
        hold.pump();
        EXPECT_EQ(clicks.count(), 0) << "no click while the work runs";
        EXPECT_EQ(hold.heldCount(), 2u);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks.count(), 1) << "the click arrives once the work has ended";
}

// Typed into the edit, then a click that takes the focus to the button, then typed again: in
// their order the second key goes to the button, not to the edit.
TEST_F(InputHoldTest, HeldInputArrivesInItsOrderWhileTheClickThatEndsActsAtOnce)
{
    edit->setFocus();
    {
        platform::InputHold hold;
        hold.clickAtOnce(closer);
        QTest::keyClick(window.windowHandle(), Qt::Key_A);
        click(second);
        click(closer);
        click(button);
        QTest::keyClick(window.windowHandle(), Qt::Key_B);
        hold.pump();
        EXPECT_EQ(clicked, QStringList{closer->text()}) << "the ending click at once, no other";
        EXPECT_EQ(edit->text(), "");
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(clicked, (QStringList{closer->text(), second->text(), button->text()}));
    EXPECT_EQ(edit->text(), "a");
}

TEST_F(InputHoldTest, TheAccessKeyOfTheButtonThatEndsActsAtOnce)
{
    platform::InputHold hold;
    hold.clickAtOnce(closer);
    QTest::keyClick(window.windowHandle(), Qt::Key_C, Qt::AltModifier);
    hold.pump();
    EXPECT_EQ(clicked, QStringList{closer->text()});
}

// A click is a press and a release on the same button; anything else waits like other input.
TEST_F(InputHoldTest, OnlyAWholeClickOnTheButtonActsAtOnce)
{
    const struct
    {
        const char* what;
        QWidget* press;
        QWidget* release;
    } cases[] = {
        {"pressed on it, released beside it", closer, canvas},
        {"pressed beside it, released on it", canvas, closer},
        {"pressed and released on another button", second, second},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clicked.clear();
        {
            platform::InputHold hold;
            hold.clickAtOnce(closer);
            sendMouse(QEvent::MouseButtonPress, c.press);
            sendMouse(QEvent::MouseButtonRelease, c.release);
            hold.pump();
            EXPECT_TRUE(clicked.isEmpty());
            EXPECT_EQ(hold.heldCount(), 2u);
        }
        QCoreApplication::processEvents();
        EXPECT_FALSE(clicked.contains(closer->text()));
    }
}

// A key that stops the work acts at once when it is pressed alone in its window, and neither
// its press nor its release is delivered later; the same key with a modifier, another key, or
// the key in another window waits like other input.
TEST_F(InputHoldTest, AKeyThatStopsTheWorkActsAtOnceInItsWindowOnly)
{
    QWidget other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    const struct
    {
        const char* what;
        QWidget* to;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool acts;
    } cases[] = {
        {"Escape", &window, Qt::Key_Escape, Qt::NoModifier, true},
        {"Shift+Escape", &window, Qt::Key_Escape, Qt::ShiftModifier, false},
        {"another key", &window, Qt::Key_A, Qt::NoModifier, false},
        {"Escape in another window", &other, Qt::Key_Escape, Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int acted = 0;
        platform::InputHold hold;
        hold.keyAtOnce(&window, Qt::Key_Escape, [&] { ++acted; });
        QTest::keyClick(c.to->windowHandle(), c.key, c.modifiers);
        hold.pump();
        EXPECT_EQ(acted, c.acts ? 1 : 0);
        EXPECT_EQ(hold.heldCount() == 0, c.acts);
        hold.dropHeldInput();
    }
}

// A click on a button that is only noticed, or its access key, tells the work at once and is
// still delivered when the work ends, in its order among the rest.
TEST_F(InputHoldTest, ANoticedClickTellsAtOnceAndArrivesInItsOrder)
{
    second->setText(QStringLiteral("&Zweiter"));
    const struct
    {
        const char* way;
        std::function<void()> click;
    } cases[] = {
        {"mouse",
         [this] {
             click(second);
         }},
        {"access key",
         [this] {
             QTest::keyClick(window.windowHandle(), Qt::Key_Z, Qt::AltModifier);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        clicked.clear();
        int noticed = 0;
        {
            platform::InputHold hold;
            hold.noticeClick(second, [&] { ++noticed; });
            click(button);
            c.click();
            hold.pump();
            EXPECT_EQ(noticed, 1);
            EXPECT_TRUE(clicked.isEmpty()) << "the click itself waits";
        }
        // An access key clicks its button after a moment, as a visible press.
        EXPECT_TRUE(QTest::qWaitFor([this] { return clicked.size() == 2; }));
        EXPECT_EQ(clicked, (QStringList{button->text(), second->text()}));
    }
}

TEST_F(InputHoldTest, TheBusyCursorShowsWhileInputIsHeld)
{
    {
        platform::InputHold hold;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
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
        click(button);
        hold.pump();
        hold.dropHeldInput();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks.count(), 0);
}

// A click that opens a modal dialog takes the window behind it out of the user's reach: what
// was done after that click (a click, an access key) is kept from the window, as the live
// input would be, whether the dialog is still open when it comes or was closed again meanwhile.
TEST_F(InputHoldTest, InputAfterAClickThatOpensAModalDialogIsKeptFromTheWindowBehindIt)
{
    const struct
    {
        const char* what;
        bool waitsForTheDialog;
    } cases[] = {{"opened and left open (open)", false}, {"shown until closed (exec)", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clicked.clear();
        QDialog dialog(&window);
        QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
        QObject::connect(button, &QPushButton::clicked, &dialog, [&] {
            clicked << button->text();
            if (!c.waitsForTheDialog) {
                dialog.open();
                return;
            }
            QTimer::singleShot(50, &dialog, &QDialog::reject);
            dialog.exec();
        });
        {
            platform::InputHold hold;
            click(button);
            click(second);
            QTest::keyClick(window.windowHandle(), Qt::Key_C, Qt::AltModifier);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(clicked, QStringList{button->text()});
        EXPECT_EQ(dialog.isVisible(), !c.waitsForTheDialog);
        dialog.reject();
    }
}

} // namespace

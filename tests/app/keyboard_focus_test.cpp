// The keyboard after a mouse click on a button that disables itself: the focus goes to no
// other control, so Enter presses "Felder definiert Füllen" where that is enabled and nothing
// else, Space presses nothing, and Tab starts again from the first control that takes the
// focus. Handed on along the keyboard order, the focus would reach "Wiederholen" and then
// "Schließen", and two presses of Enter after a sort would wipe the results and end the
// program.
#include "cycle_fixture.h"
#include "platform/tab_control.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using testing_support::CycleFixture;
using testing_support::Snapshot;

const char* const Buttons[] = {"BitBtnFill", "ButtonSort", "BitBtnEscape", "BitBtnRetry",
                               "BitBtnClose"};

class KeyboardFocusTest : public CycleFixture
{
protected:
    KeyboardFocusTest()
    {
        form->show();
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        for (const char* name : Buttons)
            clicks.push_back(std::make_unique<QSignalSpy>(button(name), &QPushButton::clicked));
    }

    QPushButton* button(const char* name) const
    {
        return form->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // A mouse click; the press gives the button the focus, the release runs its handler.
    void click(const char* name)
    {
        QPushButton* target = button(name);
        ASSERT_TRUE(target->isEnabled()) << name;
        QTest::mousePress(target, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), target) << name;
        QTest::mouseRelease(target, Qt::LeftButton);
    }

    // A key as the keyboard sends it: to the window, which hands it to the focused control.
    void press(Qt::Key key) { QTest::keyClick(form->windowHandle(), key); }

    // The buttons clicked since the last call, in the order of Buttons.
    QStringList takeClicks()
    {
        QStringList names;
        for (std::size_t k = 0; k < clicks.size(); ++k) {
            if (!clicks[k]->isEmpty())
                names << QString::fromLatin1(Buttons[k]);
            clicks[k]->clear();
        }
        return names;
    }

    std::vector<std::unique_ptr<QSignalSpy>> clicks;
};

struct ClickCase
{
    const char* button;
    // Clicked first, so that the button is enabled.
    std::vector<const char*> before;
    // "Felder definiert Füllen" is enabled after the click, so Enter presses it.
    bool enterFills;
    // The first control of the keyboard order that is enabled after the click.
    QWidget* (*first)(const TForm1& form);
};

QWidget* trackBar(const TForm1& form)
{
    return form.TrackBarDurchlauf;
}

QWidget* tabRow(const TForm1& form)
{
    return form.TabControlAlgorithm->tabBar();
}

const ClickCase ClickCases[] = {
    {"BitBtnFill", {}, false, tabRow},
    {"ButtonSort", {"BitBtnFill"}, false, tabRow},
    {"BitBtnEscape", {"BitBtnFill"}, true, tabRow},
    {"BitBtnRetry", {"BitBtnFill", "ButtonSort"}, true, trackBar},
};

void PrintTo(const ClickCase& c, std::ostream* out)
{
    *out << c.button;
}

class KeyAfterClickTest : public KeyboardFocusTest,
                          public testing::WithParamInterface<std::tuple<ClickCase, Qt::Key>>
{
};

TEST_P(KeyAfterClickTest, FocusGoesToNoControl)
{
    const auto& [c, key] = GetParam();
    for (const char* name : c.before)
        button(name)->click();
    click(c.button);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    takeClicks();

    const Snapshot before = snap();
    press(key);
    const bool fills = key == Qt::Key_Return && c.enterFills;
    EXPECT_EQ(takeClicks(), fills ? QStringList{"BitBtnFill"} : QStringList{});
    if (!fills)
        testing_support::expectOnlyChanged(before, snap(), {});
    if (key == Qt::Key_Tab) {
        EXPECT_EQ(QApplication::focusWidget(), c.first(*form));
    }
    EXPECT_TRUE(form->isVisible());
}

std::string caseName(const testing::TestParamInfo<KeyAfterClickTest::ParamType>& info)
{
    const auto& [c, key] = info.param;
    const char* keyName = key == Qt::Key_Return ? "Enter" : key == Qt::Key_Space ? "Space" : "Tab";
    return std::string(c.button) + "_" + keyName;
}

INSTANTIATE_TEST_SUITE_P(EveryButtonThatDisablesItself, KeyAfterClickTest,
                         testing::Combine(testing::ValuesIn(ClickCases),
                                          testing::Values(Qt::Key_Return, Qt::Key_Space,
                                                          Qt::Key_Tab)),
                         caseName);

TEST_F(KeyboardFocusTest, EnterTwiceAfterASortByClickKeepsTheResults)
{
    // The track bar has the focus at start: Enter presses the default button.
    press(Qt::Key_Return);
    ASSERT_EQ(takeClicks(), QStringList{"BitBtnFill"});
    click("ButtonSort");
    ASSERT_EQ(takeClicks(), QStringList{"ButtonSort"});
    const Snapshot sorted = snap();
    ASSERT_EQ(sorted.value("ListBoxSorted vis"), "Y");
    ASSERT_EQ(sorted.value("ListBoxSorted"), arrayText(store->SortedArrays, 1));

    press(Qt::Key_Return);
    press(Qt::Key_Return);
    EXPECT_EQ(takeClicks(), QStringList{});
    testing_support::expectOnlyChanged(sorted, snap(), {});
    EXPECT_TRUE(form->isVisible());
}

} // namespace

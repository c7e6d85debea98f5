#pragma once

// A shown window with its context menu's actions at hand: the errors the window shows and the
// file names saving asks for are recorded instead of shown.

#include "app/comparison/comparison_dialog.h"
#include "app/window/window_actions.h"
#include "cycle_fixture.h"
#include "platform/error_box.h"
#include "platform/image.h"
#include "platform/tab_control.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace testing_support {

class ComparisonFixture : public CycleFixture
{
protected:
    ComparisonFixture()
    {
        platform::setErrorPresenter(
            [this](const QString&, const QString& text) { errors << text; });
        platform::setNoticePresenter(
            [this](const QString&, const QString& text) { notices << text; });
        actions()->setFileNameSource([this](QWidget*, const QString& title,
                                            const QString& suggested, const QStringList& filters) {
            asked << title + QStringLiteral(": ") + suggested;
            offered = filters;
            return save_file::Choice{answer, answerFilter};
        });
        form->show();
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    ~ComparisonFixture() override
    {
        platform::setErrorPresenter({});
        platform::setNoticePresenter({});
    }

    WindowActions* actions() const { return form->findChild<WindowActions*>(); }

    // Run count, element count item and presort item, then fill.
    void fill(int runs, int countItem, int presortItem = 0)
    {
        setRuns(runs);
        form->RadioGroupCount->setItemIndex(countItem);
        form->RadioGroupPresort->setItemIndex(presortItem);
        form->BitBtnFill->click();
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(form.get(), key, modifiers);
    }

    // Opens the comparison dialog with its shortcut; null when it does not open.
    ComparisonDialog* openComparison()
    {
        press(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        return actions()->dialog();
    }

    static void waitForEnd(ComparisonDialog* dialog)
    {
        QSignalSpy ended(dialog, &ComparisonDialog::comparisonEnded);
        if (dialog->isRunning()) {
            ASSERT_TRUE(ended.wait(300000));
        }
    }

    static QPushButton* button(ComparisonDialog* dialog, const char* name)
    {
        return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // Starts a new comparison in the open dialog and waits for its end.
    static void compareAgain(ComparisonDialog* dialog)
    {
        QSignalSpy ended(dialog, &ComparisonDialog::comparisonEnded);
        QTest::mouseClick(button(dialog, "restart"), Qt::LeftButton);
        ASSERT_TRUE(ended.wait(300000));
    }

    void closeDialog(ComparisonDialog* dialog)
    {
        QTest::mouseClick(button(dialog, "close"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(actions()->dialog(), nullptr);
        // A window manager would hand the activation back; the offscreen platform does not.
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Everything the window shows or keeps: the working cycle's snapshot, and beyond it every
    // control's flags and place, the selected tab, the chart's pixels and the run durations.
    Snapshot windowState() const
    {
        Snapshot s = snap();
        for (const QWidget* control : form->controls()) {
            const QRect g = control->geometry();
            s.insert(control->objectName() + QStringLiteral(" flags"),
                     yesNo(control->isEnabled()) + yesNo(control->isVisibleTo(form.get())) +
                         QStringLiteral(" %1,%2 %3x%4")
                             .arg(g.x())
                             .arg(g.y())
                             .arg(g.width())
                             .arg(g.height()));
        }
        s.insert(QStringLiteral("tab"), QString::number(form->TabControlAlgorithm->tabIndex()));
        const QImage& chart = form->ImageCoordinats->canvas().bitmap();
        s.insert(QStringLiteral("chart"),
                 QString::number(qHash(QByteArrayView(chart.constBits(), chart.sizeInBytes()))));
        s.insert(QStringLiteral("run durations"),
                 QString::number(
                     qHash(QByteArrayView(reinterpret_cast<const char*>(&store->RunDurations),
                                          sizeof(store->RunDurations)))));
        return s;
    }

    // The file name and the filter the user chooses, and the filters offered last.
    QString answer;
    int answerFilter = 0;
    QStringList offered;
    QStringList asked;
    QStringList errors;
    // What the window said besides, in information boxes.
    QStringList notices;
};

} // namespace testing_support

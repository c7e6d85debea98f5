#pragma once

#include "app/window/morvelkanti.h"
#include "core/arrays/array_store.h"
#include "core/arrays/random.h"
#include "platform/date_time_texts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMouseEvent>
#include <QStringList>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable failure messages for Qt's strings.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '{' << texts.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace testing_support {

// A press and release of the left button on a control, each sent to the window as the window
// system sends them, so that they pass where a sort holds the input.
inline void clickAsTheWindowSystemDoes(TForm1& form, QWidget* control)
{
    const QPointF at = control->mapTo(&form, control->rect().center());
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, form.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(form.windowHandle(), &event);
    }
}

// A window on its own store, with a fixed seed, a fixed clock and the German layouts, so
// that what it shows does not depend on the machine the tests run on.
class WindowFixture : public ::testing::Test
{
protected:
    WindowFixture()
        : store(std::make_unique<core::ArrayStore>()),
          texts(
              [this] {
                  if (onClockRead)
                      onClockRead();
                  return now;
              },
              platform::DateTimeLayout{QStringLiteral("dd.MM.yy"), QStringLiteral("HH:mm:ss"),
                                       QStringLiteral("AM"), QStringLiteral("PM")}),
          form(std::make_unique<TForm1>(
              TForm1::Services{*store, random, texts, std::uint64_t{20261217}}))
    {}

    QDateTime now{QDate(2024, 12, 13), QTime(21, 7, 4)};
    // Runs at every reading of the clock, also in the middle of a sort.
    std::function<void()> onClockRead;
    std::unique_ptr<core::ArrayStore> store;
    core::Random random{1};
    platform::DateTimeTexts texts;
    std::unique_ptr<TForm1> form;
};

} // namespace testing_support

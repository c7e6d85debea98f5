#pragma once

// Observers for the window's working cycle: a log of the handlers that ran, in the order they
// finished, and a snapshot of everything the cycle shows or keeps, by name.

#include "platform/bit_button.h"
#include "platform/label.h"
#include "platform/list_box.h"
#include "platform/progress_bar.h"
#include "platform/radio_group.h"
#include "platform/scroll_bar.h"
#include "platform/status_bar.h"
#include "platform/track_bar.h"
#include "platform/up_down.h"
#include "window_fixture.h"

#include <QByteArrayView>
#include <QHash>
#include <QLineEdit>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace testing_support {

// The form connects its handlers while it is built, so a slot connected later to the same
// signal runs right after the handler returns. A handler run nested inside another therefore
// finishes, and is logged, before the outer one. Each entry also notes what the store and the
// run-count edit held at that moment, which tells how far the outer handler had got.
class HandlerLog
{
public:
    struct Entry
    {
        QString handler;
        int arrayCount;
        QString runsEdit;
    };

    HandlerLog(TForm1& form, const core::ArrayStore& store) : m_form(form), m_store(store)
    {
        watch(form.TrackBarDurchlauf, &platform::TrackBar::changed, "TrackBarDurchlaufChange");
        watch(form.UpDownDurchlauf, &platform::UpDown::clicked, "UpDownDurchlaufClick");
        watch(form.RadioGroupCount, &platform::RadioGroup::clicked, "RadioGroupCountClick");
        watch(form.ScrollBarArrayNumber, &platform::ScrollBar::changed,
              "ScrollBarArrayNumberChange");
    }

    QStringList handlers() const
    {
        QStringList names;
        for (const Entry& entry : entries)
            names << entry.handler;
        return names;
    }

    QList<Entry> entries;

private:
    template <class Sender, class Signal>
    void watch(Sender* sender, Signal signal, const char* name)
    {
        QObject::connect(sender, signal, &m_context, [this, name] {
            entries.append(
                {QString::fromLatin1(name), m_store.ArrayCount, m_form.EditDurchlauf->text()});
        });
    }

    TForm1& m_form;
    const core::ArrayStore& m_store;
    QObject m_context;
};

inline QString yesNo(bool value)
{
    return value ? QStringLiteral("Y") : QStringLiteral("n");
}

inline QString listText(const platform::ListBox& list)
{
    QStringList items;
    for (int row = 0; row < list.count(); ++row)
        items << list.itemText(row);
    return items.join(u',');
}

// Everything the working cycle touches, by name: the control states, the displays, the
// selections and the store (the arrays in use, the time tables, the run texts).
using Snapshot = QMap<QString, QString>;

inline Snapshot snapshot(const TForm1& f, const core::ArrayStore& store)
{
    Snapshot s;
    const auto enabled = [&](const char* name, const QWidget* w) {
        s.insert(QString::fromLatin1(name) + QStringLiteral(" en"), yesNo(w->isEnabled()));
    };
    const auto visible = [&](const char* name, const QWidget* w) {
        s.insert(QString::fromLatin1(name) + QStringLiteral(" vis"), yesNo(w->isVisibleTo(&f)));
    };
    const auto text = [&](const char* name, const QString& value) {
        s.insert(QString::fromLatin1(name), value);
    };
    const auto num = [&](const char* name, long long value) {
        s.insert(QString::fromLatin1(name), QString::number(value));
    };

    enabled("RadioGroupPresort", f.RadioGroupPresort);
    enabled("RadioGroupCount", f.RadioGroupCount);
    enabled("TrackBarDurchlauf", f.TrackBarDurchlauf);
    enabled("UpDownDurchlauf", f.UpDownDurchlauf);
    enabled("BitBtnFill", f.BitBtnFill);
    enabled("ButtonSort", f.ButtonSort);
    enabled("BitBtnEscape", f.BitBtnEscape);
    enabled("BitBtnRetry", f.BitBtnRetry);
    enabled("ScrollBarArrayNumber", f.ScrollBarArrayNumber);
    visible("ListBoxSorted", f.ListBoxSorted);
    visible("StaticText27", f.StaticText27);
    visible("LabelNumberSorted", f.LabelNumberSorted);
    visible("StaticText14", f.StaticText14);

    text("ListBoxUnsorted", listText(*f.ListBoxUnsorted));
    text("ListBoxSorted", listText(*f.ListBoxSorted));
    text("LabelNumberSorted", f.LabelNumberSorted->caption());
    text("LabelNumberUnsort", f.LabelNumberUnsort->caption());
    text("EditArrayNumber", f.EditArrayNumber->text());
    num("ScrollBarArrayNumber position", f.ScrollBarArrayNumber->position());
    num("ScrollBarArrayNumber maximum", f.ScrollBarArrayNumber->maximum());
    num("ScrollBarArrayNumber large step", f.ScrollBarArrayNumber->largeStep());
    for (QLineEdit* edit : {f.EditMonthBegins, f.EditDayBegins, f.EditHourBegins,
                            f.EditMinuteBegins, f.EditSecondBegins, f.EditMonthEnd, f.EditDayEnd,
                            f.EditHourEnd, f.EditMinuteEnd, f.EditSecondEnd})
        s.insert(edit->objectName(), edit->text());

    text("EditDurchlauf", f.EditDurchlauf->text());
    text("LabelArrayNumber", f.LabelArrayNumber->caption());
    text("LabelDurchlauf", f.LabelDurchlauf->caption());
    text("LabelAussen", f.LabelAussen->caption());
    text("LabelInnen", f.LabelInnen->caption());
    num("RadioGroupPresort item", f.RadioGroupPresort->itemIndex());
    num("RadioGroupCount item", f.RadioGroupCount->itemIndex());
    num("TrackBarDurchlauf position", f.TrackBarDurchlauf->position());
    num("UpDownDurchlauf position", f.UpDownDurchlauf->position());
    for (const auto& [name, bar] : {std::pair{"ProgressBarSort", f.ProgressBarSort},
                                    std::pair{"ProgressBarAussen", f.ProgressBarAussen},
                                    std::pair{"ProgressBarInnen", f.ProgressBarInnen}}) {
        s.insert(QString::fromLatin1(name) + QStringLiteral(" maximum"),
                 QString::number(bar->maximum()));
        s.insert(QString::fromLatin1(name) + QStringLiteral(" position"),
                 QString::number(bar->position()));
    }
    text("status 0", f.StatusBarStat->panelText(0));
    text("status 1", f.StatusBarStat->panelText(1));

    num("ArrayNumber", store.ArrayNumber);
    num("ArrayCount", store.ArrayCount);
    num("ElementCount", store.ElementCount);
    // Every array a run count up to the current one can reach, at full capacity.
    const auto tableHash = [&](const core::ArrayTable& table) {
        const qsizetype bytes =
            qsizetype(store.ArrayCount) * core::MaxElements * qsizetype(sizeof(std::int32_t));
        return QString::number(
            qHash(QByteArrayView(reinterpret_cast<const char*>(table.data()), bytes)));
    };
    text("store UnsortedArrays", tableHash(store.UnsortedArrays));
    text("store SortedArrays", tableHash(store.SortedArrays));
    QStringList times;
    for (const core::TimeTable* table :
         {&store.MonthBegins, &store.DayBegins, &store.HourBegins, &store.MinuteBegins,
          &store.SecondBegins, &store.MonthEnd, &store.DayEnd, &store.HourEnd, &store.MinuteEnd,
          &store.SecondEnd})
        times << QString::number(
            qHash(QByteArrayView(reinterpret_cast<const char*>(table), sizeof(*table))));
    text("store time tables", times.join(u','));
    text("store run texts", QString::fromStdString(store.DateBegins + '|' + store.TimeBegins + '|' +
                                                   store.DateEnd + '|' + store.TimeEnd));
    return s;
}

// Expects `after` to equal `before` except for the named values, which must have the given
// values.
inline void expectOnlyChanged(const Snapshot& before, const Snapshot& after,
                              const QMap<QString, QString>& changes)
{
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        EXPECT_TRUE(before.contains(it.key())) << "no such value: " << it.key().toStdString();
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const QString expected = changes.value(it.key(), it.value());
        EXPECT_EQ(after.value(it.key()), expected) << it.key().toStdString();
    }
}

// A window with helpers for the steps of the working cycle.
class CycleFixture : public WindowFixture
{
protected:
    // A fresh window on the same store, as after a restart of the program with that store.
    void reopen()
    {
        form.reset();
        form = std::make_unique<TForm1>(
            TForm1::Services{*store, random, texts, std::uint64_t{20261217}});
    }

    void setRuns(int runs) { form->TrackBarDurchlauf->setPosition(runs); }

    // Writes values into both tables that tell array, element and table apart:
    // unsorted r * 100 + i, sorted -(r * 100 + i).
    void markArrays(int arrays, int elements)
    {
        for (int r = 1; r <= arrays; ++r)
            for (int i = 1; i <= elements; ++i) {
                store->UnsortedArrays(r, i) = r * 100 + i;
                store->SortedArrays(r, i) = -(r * 100 + i);
            }
    }

    // Elements 1..ElementCount of array r as the lists show them.
    QString arrayText(const core::ArrayTable& table, int r) const
    {
        QStringList items;
        for (int i = 1; i <= store->ElementCount; ++i)
            items << QString::number(table(r, i));
        return items.join(u',');
    }

    // A user's click on a radio item, on its indicator.
    static void clickItem(platform::RadioGroup* group, int k)
    {
        QTest::mouseClick(group->item(k), Qt::LeftButton, {},
                          QPoint(6, group->item(k)->height() / 2));
    }

    Snapshot snap() const { return snapshot(*form, *store); }
};

} // namespace testing_support

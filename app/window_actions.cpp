/*
 * Adds the compare, save-runs and save-chart actions to the form, shows them in a context menu on
 * the chart and the group box around it, and keeps their enabled state in step with the window by
 * reacting to the fill, sort, abort and retry buttons after the form's own handlers. refresh reads
 * that state only from the buttons' enabled flags and the form's last sort, so the handlers that
 * act on the arrays call it first and give up when their entry is disabled. The comparison dialog
 * belongs to the form and deletes itself on close. It is tracked through a QPointer, so no second
 * dialog opens while one lives. File names come from the replaceable source, so tests can save
 * without a dialog.
 */
#include "app/window_actions.h"

#include "app/comparison_dialog.h"
#include "app/morvelkanti.h"
#include "core/array_store.h"
#include "core/timed_run.h"
#include "platform/bit_button.h"
#include "platform/image.h"
#include "platform/radio_group.h"

#include <QAction>
#include <QBuffer>
#include <QGroupBox>
#include <QMenu>
#include <QRadioButton>
#include <algorithm>

WindowActions::WindowActions(TForm1& form, const core::ArrayStore& store)
    : QObject(&form), m_form(form), m_store(store)
{
    setObjectName(QStringLiteral("WindowActions"));
    // Each action belongs to the form and shows its shortcut in the menu. The slot is a member
    // pointer, so the three entries share one way of being built.
    const auto makeAction = [&](const QString& text, const QKeySequence& keys,
                                void (WindowActions::*slot)()) {
        auto* action = new QAction(text, &form);
        action->setShortcut(keys);
        action->setShortcutVisibleInContextMenu(true);
        connect(action, &QAction::triggered, this, slot);
        // On the window, so that the shortcuts work without the menu.
        form.addAction(action);
        return action;
    };
    m_compare =
        makeAction(tr("Alle Algorithmen &vergleichen …"),
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), &WindowActions::openComparison);
    m_saveRuns =
        makeAction(tr("&Laufzeiten speichern …"), QKeySequence::Save, &WindowActions::saveRuns);
    m_saveChart =
        makeAction(tr("&Diagramm speichern …"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D),
                   &WindowActions::saveChart);

    m_menu = new QMenu(&form);
    m_menu->setObjectName(QStringLiteral("WindowMenu"));
    m_menu->addAction(m_compare);
    m_menu->addSeparator();
    m_menu->addAction(m_saveRuns);
    m_menu->addAction(m_saveChart);

    // Both widgets open the same menu. showMenu maps the click from the widget that asked, so the
    // menu pops up at the pointer.
    for (QWidget* area :
         {static_cast<QWidget*>(form.ImageCoordinats), static_cast<QWidget*>(form.GroupBox3)}) {
        area->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(area, &QWidget::customContextMenuRequested, this,
                [this, area](const QPoint& position) { showMenu(area, position); });
    }
    form.ImageCoordinats->setToolTip(
        tr("Rechte Maustaste: Menü zum Vergleichen aller Algorithmen und zum Speichern der "
           "Laufzeiten und des Diagramms"));

    // The commands' handlers were connected first, so these run after them.
    connect(form.BitBtnFill, &QPushButton::clicked, this, [this] {
        // itemIndex can be -1 when no presort button is checked. Clamped to 0, the stored presort
        // is never negative when it is later cast to PresortMode or used to look up the button's
        // text.
        m_filledPresort = std::max(m_form.RadioGroupPresort->itemIndex(), 0);
        refresh();
    });
    for (QPushButton* button :
         {static_cast<QPushButton*>(form.ButtonSort), static_cast<QPushButton*>(form.BitBtnEscape),
          static_cast<QPushButton*>(form.BitBtnRetry)})
        connect(button, &QPushButton::clicked, this, &WindowActions::refresh);
    refresh();
}

ComparisonDialog* WindowActions::dialog() const
{
    return m_dialog;
}

void WindowActions::refresh()
{
    // The fill button is disabled exactly from a fill until an abort or a retry, and the sort
    // button from the start of a sort until the next fill.
    const bool filled = !m_form.BitBtnFill->isEnabled();
    // Saving needs at least one finished run, so a sort that has started but not yet finished its
    // first run leaves the entry disabled.
    const bool sorted =
        filled && !m_form.ButtonSort->isEnabled() && m_form.lastSort().finishedRuns > 0;
    m_compare->setEnabled(filled);
    m_saveRuns->setEnabled(sorted);
}

void WindowActions::showMenu(QWidget* from, const QPoint& position)
{
    refresh();
    m_menu->popup(from->mapToGlobal(position));
}

void WindowActions::openComparison()
{
    refresh();
    // Shortcuts fire without the menu, so the state is re-read here. An open dialog blocks a
    // second one.
    if (!m_compare->isEnabled() || m_dialog)
        return;
    core::ComparisonSettings settings;
    settings.arrays = m_store.ArrayCount;
    settings.elements = m_store.ElementCount;
    settings.presort = static_cast<core::PresortMode>(m_filledPresort);
    settings.count = m_countOperations;
    const QString presort = m_form.RadioGroupPresort->item(m_filledPresort)->text();
    auto* dialog =
        new ComparisonDialog(m_store.UnsortedArrays, settings, presort, m_fileNames, &m_form);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // finished is emitted before the dialog deletes itself, so its counting box can still be read
    // and kept for the next comparison.
    connect(dialog, &QDialog::finished, this,
            [this, dialog] { m_countOperations = dialog->counting(); });
    m_dialog = dialog;
    dialog->open();
    dialog->start();
}

std::vector<core::RunRecord> WindowActions::lastSortRuns() const
{
    const TForm1::LastSort& last = m_form.lastSort();
    const int n = m_store.ElementCount;
    // For each run the unsorted input is copied and sorted with std::sort as the reference for
    // checkSortRun, with scratch as its working space. Runs count from 1 and clocks from 0: with
    // finishedRuns 3, records 1 to 3 take clocks[0] to clocks[2].
    std::vector<std::int32_t> expected(static_cast<std::size_t>(n));
    std::vector<std::int32_t> scratch(static_cast<std::size_t>(n));
    std::vector<core::RunRecord> runs;
    for (int r = 1; r <= last.finishedRuns; ++r) {
        core::RunRecord record;
        record.run = r;
        record.algorithm = static_cast<core::Algorithm>(last.tab);
        record.presort = static_cast<core::PresortMode>(m_filledPresort);
        record.elements = n;
        record.start = last.clocks[std::size_t(r - 1)].start;
        record.end = last.clocks[std::size_t(r - 1)].end;
        record.durationNs = m_store.RunDurations(r);
        const std::int32_t* input = m_store.UnsortedArrays.array(r);
        std::copy_n(input, n, expected.begin());
        std::sort(expected.begin(), expected.end());
        core::checkSortRun(record, m_store.SortedArrays.array(r), expected, scratch.data());
        runs.push_back(record);
    }
    return runs;
}

void WindowActions::saveRuns()
{
    refresh();
    if (!m_saveRuns->isEnabled())
        return;
    const QString path = m_fileNames(&m_form, tr("Laufzeiten speichern"),
                                     QStringLiteral("laufzeiten.csv"), tr("CSV-Dateien (*.csv)"));
    // An empty path means the user cancelled, and nothing is written.
    if (!path.isEmpty())
        save_file::write(&m_form, path, core::runsToCsv(lastSortRuns(), false));
}

void WindowActions::saveChart()
{
    const QString path = m_fileNames(&m_form, tr("Diagramm speichern"),
                                     QStringLiteral("diagramm.png"), tr("PNG-Bilder (*.png)"));
    if (path.isEmpty())
        return;
    // The chart is encoded as PNG into memory, then written through save_file::write like the CSV,
    // so both saves report errors the same way.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    m_form.ImageCoordinats->canvas().bitmap().save(&buffer, "PNG");
    save_file::write(&m_form, path, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

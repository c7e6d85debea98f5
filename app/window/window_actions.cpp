/*
 * Adds the window's commands for comparing all algorithms, saving the last sort's run durations,
 * saving its chart as a picture and timing the textbook implementation. Each command is reachable
 * through a shortcut on the window and through a context menu on the chart. Which commands are
 * enabled follows from the fill and sort buttons, so refresh runs before every command and after
 * every click on those buttons. At most one comparison dialog is opened at a time. Its counting
 * and implementation choices are kept for the next one, and closing the window rejects it.
 */
#include "app/window/window_actions.h"

#include "app/comparison/comparison_dialog.h"
#include "app/files/save_results.h"
#include "app/window/run_chart.h"
#include "core/arrays/array_store.h"
#include "core/measuring/timed_run.h"
#include "platform/image.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPushButton>
#include <algorithm>

WindowActions::WindowActions(const Window& window, const core::ArrayStore& store)
    : QObject(window.window), m_window(window), m_store(store)
{
    setObjectName(QStringLiteral("WindowActions"));
    // Each action belongs to the window and shows its shortcut in the menu, and its trigger goes
    // straight to the given slot.
    const auto makeAction = [&](const QString& text, const QKeySequence& keys,
                                void (WindowActions::*slot)()) {
        auto* action = new QAction(text, m_window.window);
        action->setShortcut(keys);
        action->setShortcutVisibleInContextMenu(true);
        connect(action, &QAction::triggered, this, slot);
        // On the window, so that the shortcuts work without the menu.
        m_window.window->addAction(action);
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

    // Built by hand because it is checkable and reacts to toggled with the new state rather than
    // to triggered.
    m_textbookSort = new QAction(tr("Le&hrbuch-Implementierung messen"), m_window.window);
    m_textbookSort->setCheckable(true);
    m_textbookSort->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    m_textbookSort->setShortcutVisibleInContextMenu(true);
    m_textbookSort->setToolTip(
        tr("Sortieren misst die Definition, wie ein Lehrbuch sie schreibt, statt der schnellen "
           "Kernels dieses Programms"));
    connect(m_textbookSort, &QAction::toggled, this, [this](bool textbook) {
        // Only called when the window supplies a handler.
        if (m_window.setSortImplementation)
            m_window.setSortImplementation(textbook ? core::Implementation::Textbook
                                                    : core::Implementation::Optimised);
    });
    m_window.window->addAction(m_textbookSort);

    m_menu = new QMenu(m_window.window);
    m_menu->setObjectName(QStringLiteral("WindowMenu"));
    m_menu->addAction(m_compare);
    m_menu->addSeparator();
    m_menu->addAction(m_saveRuns);
    m_menu->addAction(m_saveChart);
    m_menu->addSeparator();
    m_menu->addAction(m_textbookSort);

    // The chart and the area around it share one menu, which opens where the right click was.
    for (QWidget* area : {static_cast<QWidget*>(m_window.chart), m_window.chartArea}) {
        area->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(area, &QWidget::customContextMenuRequested, this,
                [this, area](const QPoint& position) { showMenu(area, position); });
    }
    m_window.chart->setToolTip(
        tr("Rechte Maustaste: Menü zum Vergleichen aller Algorithmen und zum Speichern der "
           "Laufzeiten und des Diagramms"));

    // The commands' handlers were connected first, so these run after them.
    for (QPushButton* button :
         QList<QPushButton*>{m_window.fill, m_window.sort} + m_window.abortAndRetry)
        connect(button, &QPushButton::clicked, this, &WindowActions::refresh);
    // The filter watches for the window's close event.
    m_window.window->installEventFilter(this);
    // Sets the enabled states before the first click or shortcut.
    refresh();
}

ComparisonDialog* WindowActions::dialog() const
{
    return m_dialog;
}

void WindowActions::refresh()
{
    // A disabled fill button stands for filled arrays. Saving the runs also needs the sort button
    // disabled and at least one finished run. The chart command is not touched here, so it stays
    // enabled even when no sort has run yet.
    const bool filled = !m_window.fill->isEnabled();
    const bool sorted =
        filled && !m_window.sort->isEnabled() && m_window.lastSort->finishedRuns > 0;
    m_compare->setEnabled(filled);
    m_saveRuns->setEnabled(sorted);
}

void WindowActions::showMenu(QWidget* from, const QPoint& position)
{
    // The state may have changed without a button click, so it is refreshed before the menu shows
    // it.
    refresh();
    m_menu->popup(from->mapToGlobal(position));
}

void WindowActions::openComparison()
{
    refresh();
    // A shortcut can reach a disabled action, so the check is repeated here. While a dialog is
    // held, a second request does nothing.
    if (!m_compare->isEnabled() || m_dialog)
        return;
    core::ComparisonSettings settings;
    settings.arrays = m_store.ArrayCount;
    settings.elements = m_store.ElementCount;
    const FillSource& fill = m_window.lastSort->fill;
    settings.presort = fill.presort;
    settings.seed = fill.seed;
    // These come from the previous dialog's finished handler, or from their initial values before
    // any dialog has closed.
    settings.count = m_countOperations;
    settings.implementations = m_implementations;
    const QString presort = QString::fromStdString(fill.caption());
    auto* dialog = new ComparisonDialog(m_store.UnsortedArrays, settings, presort, m_fileNames,
                                        m_window.window);
    // The dialog deletes itself once closed. The finished handler reads its choices before that
    // happens.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        m_countOperations = dialog->counting();
        m_implementations = dialog->implementations();
    });
    m_dialog = dialog;
    dialog->open();
    dialog->start();
}

std::vector<core::RunRecord> WindowActions::lastSortRuns() const
{
    const LastSort& last = *m_window.lastSort;
    const int n = m_store.ElementCount;
    // Both buffers are allocated once and reused for every run.
    std::vector<std::int32_t> expected(static_cast<std::size_t>(n));
    std::vector<std::int32_t> scratch(static_cast<std::size_t>(n));
    std::vector<core::RunRecord> runs;
    // Runs are numbered from 1. The store's arrays and durations take that number, while clocks
    // takes r - 1, so with 3 runs clocks[0] to clocks[2] are read.
    for (int r = 1; r <= last.finishedRuns; ++r) {
        core::RunRecord record;
        record.run = r;
        record.algorithm = static_cast<core::Algorithm>(last.tab);
        record.presort = last.fill.presort;
        record.implementation = last.implementation;
        record.elements = n;
        record.start = last.clocks[std::size_t(r - 1)].start;
        record.end = last.clocks[std::size_t(r - 1)].end;
        record.durationNs = m_store.RunDurations(r);
        const std::int32_t* input = m_store.UnsortedArrays.array(r);
        std::copy_n(input, n, expected.begin());
        // The expected result is the run's unsorted input sorted by std::sort, and the sorted
        // array is checked against it.
        std::sort(expected.begin(), expected.end());
        core::checkSortRun(record, m_store.SortedArrays.array(r), expected, scratch.data());
        runs.push_back(record);
    }
    return runs;
}

void WindowActions::saveRuns()
{
    // Reached by the shortcut without the menu, so the state is refreshed first.
    refresh();
    if (!m_saveRuns->isEnabled())
        return;
    save_file::saveRuns(m_window.window, m_fileNames, tr("Laufzeiten speichern"),
                        QStringLiteral("laufzeiten"), lastSortRuns(), false,
                        m_window.lastSort->fill.text());
}

void WindowActions::saveChart()
{
    // The chart is built from the last sort at save time and painted into a PictureSize area.
    const run_chart::Chart chart = run_chart::ofLastSort(*m_window.lastSort, m_store);
    save_file::savePicture(m_window.window, m_fileNames, tr("Diagramm speichern"),
                           QStringLiteral("diagramm"), run_chart::PictureSize,
                           [&chart](QPainter& painter) { run_chart::paint(painter, chart); });
}

bool WindowActions::eventFilter(QObject* watched, QEvent* event)
{
    // Closing the window closes the dialog too, which stops its comparison after the run in
    // progress.
    if (watched == m_window.window && event->type() == QEvent::Close && m_dialog)
        m_dialog->reject();
    // The close event is passed on, so the window still closes after the dialog is rejected.
    return QObject::eventFilter(watched, event);
}

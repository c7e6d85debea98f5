/*
 * Puts the one watch action on the window, its menus and a context menu of the sorted list, and
 * opens at most one WatchDialog at a time. The dialog is held in a QPointer, which reads null once
 * the dialog deletes itself on close, so the next trigger builds a new one. An event filter on the
 * window closes the dialog when the window closes.
 */
#include "app/watch/watch_actions.h"

#include "app/watch/watch_dialog.h"
#include "core/arrays/array_store.h"
#include "platform/scroll_bar.h"
#include "platform/tab_control.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPushButton>
#include <algorithm>

WatchActions::WatchActions(const Window& window, const core::ArrayStore& store)
    : QObject(window.window), m_window(window), m_store(store)
{
    setObjectName(QStringLiteral("WatchActions"));
    m_watch = new QAction(tr("Sortier&ablauf ansehen …"), m_window.window);
    m_watch->setObjectName(QStringLiteral("WatchAction"));
    m_watch->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    m_watch->setShortcutVisibleInContextMenu(true);
    connect(m_watch, &QAction::triggered, this, &WatchActions::openWatch);
    // Added to the window itself, the shortcut works without any menu being open.
    m_window.window->addAction(m_watch);
    for (QMenu* menu : m_window.menus) {
        menu->addSeparator();
        menu->addAction(m_watch);
    }

    m_sortedMenu = new QMenu(m_window.window);
    m_sortedMenu->setObjectName(QStringLiteral("SortedListMenu"));
    m_sortedMenu->addAction(m_watch);
    // With CustomContextMenu, the list emits customContextMenuRequested with a position in its own
    // coordinates, which the lambda maps to the screen for popup.
    m_window.sortedList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_window.sortedList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) {
                m_sortedMenu->popup(m_window.sortedList->mapToGlobal(position));
            });
    m_window.window->installEventFilter(this);
}

WatchDialog* WatchActions::dialog() const
{
    return m_dialog;
}

void WatchActions::openWatch()
{
    // A dialog already open is brought to the front instead of opening a second one.
    if (m_dialog) {
        m_dialog->show();
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    // The tab index is clamped into the algorithm range, so an index of -1 picks the first
    // algorithm.
    const auto algorithm = static_cast<core::Algorithm>(
        std::clamp(m_window.tabs->tabIndex(), 0, core::AlgorithmCount - 1));
    std::vector<std::int32_t> array;
    QString description;
    // A disabled fill button stands for a filled store. Only then, and with at least two elements,
    // is an array copied; otherwise the array stays empty and the dialog draws its own.
    const bool filled = !m_window.fill->isEnabled();
    const int n = std::min<int>(m_store.ElementCount, core::MaxElements);
    // The array number is clamped to 1..ArrayCount, and to 1 when the store has no arrays.
    const int number =
        std::clamp(m_window.arrayNumber->position(), 1, std::max<int>(1, m_store.ArrayCount));
    if (filled && n >= 2) {
        const std::int32_t* a = m_store.UnsortedArrays.array(number);
        array.assign(a, a + n);
        description = tr("Feld %1 von %2 des Hauptfensters, %3 Elemente")
                          .arg(number)
                          .arg(m_store.ArrayCount)
                          .arg(n);
    }
    auto* dialog = new WatchDialog(std::move(array), description, algorithm, m_window.window);
    // Deleting on close clears m_dialog through the QPointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    dialog->show();
}

bool WatchActions::eventFilter(QObject* watched, QEvent* event)
{
    // Passing on to the base filter lets the window's close go ahead after the dialog's.
    if (watched == m_window.window && event->type() == QEvent::Close && m_dialog)
        m_dialog->close();
    return QObject::eventFilter(watched, event);
}

#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractScrollArea;
class QAction;
class QMenu;
class QPushButton;
class QWidget;
class WatchDialog;

namespace core {
struct ArrayStore;
}

namespace platform {
class ScrollBar;
class TabControl;
} // namespace platform

// "Sortierablauf ansehen …" (Ctrl+Umschalt+A) in the window's context menus and on a menu of
// the sorted list: opens the animation on a copy of the array the window shows, with the
// selected tab's algorithm, or before a fill on an array of the dialog's own. The dialog is
// not modal and never writes the store; closing the window closes it.
class WatchActions : public QObject
{
    Q_OBJECT
public:
    // The parts of the window the action works with; the window outlives them all.
    struct Window
    {
        // Takes the action, so that its shortcut works anywhere in it; the dialog's parent.
        QWidget* window;
        // The menus that get the entry.
        QList<QMenu*> menus;
        // "sortiertes Feld": a right click on it opens a menu with the entry.
        QAbstractScrollArea* sortedList;
        // Disabled exactly from a fill until an abort or a retry.
        QPushButton* fill;
        const platform::TabControl* tabs;
        const platform::ScrollBar* arrayNumber;
    };

    WatchActions(const Window& window, const core::ArrayStore& store);

    QAction* watchAction() const { return m_watch; }
    // The dialog while it is open.
    WatchDialog* dialog() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openWatch();

    Window m_window;
    const core::ArrayStore& m_store;
    QAction* m_watch = nullptr;
    QMenu* m_sortedMenu = nullptr;
    QPointer<WatchDialog> m_dialog;
};

#pragma once

#include "app/files/save_file.h"
#include "app/window/last_sort.h"
#include "core/arrays/fill.h"
#include "core/measuring/comparison.h"
#include "core/measuring/run_record.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class ComparisonDialog;
class QAction;
class QMenu;
class QPoint;
class QPushButton;
class QWidget;

namespace core {
struct ArrayStore;
}

namespace platform {
class Image;
} // namespace platform

// What the window offers beyond its controls, through a context menu on the chart and the
// output area and through keyboard shortcuts that work without the menu:
// - "Alle Algorithmen vergleichen …" (Ctrl+Umschalt+V) opens the comparison dialog on the
//   filled arrays, from a fill until an abort or a retry;
// - "Laufzeiten speichern …" (Ctrl+S) writes the last sort's runs as CSV or as a workbook,
//   after a sort;
// - "Diagramm speichern …" (Ctrl+Umschalt+D) writes the run chart as a picture with title,
//   axes and caption, as PNG or SVG;
// - "Lehrbuch-Implementierung messen" (Ctrl+Umschalt+L), checkable, makes the window's sort
//   time the textbook implementation instead of the optimised one.
// Closing the window closes the dialog with it.
// The entries follow the window's state after each of its commands; the window itself is
// left exactly as it is.
class WindowActions : public QObject
{
    Q_OBJECT
public:
    // The parts of the window the actions work with; the window outlives them all.
    struct Window
    {
        // Takes the actions, so that their shortcuts work anywhere in it, and is the parent
        // of the menu, the dialog and the messages.
        QWidget* window;
        // The run chart: "Diagramm speichern" writes it, a right click on it opens the menu.
        platform::Image* chart;
        // Around the chart: a right click there opens the menu too.
        QWidget* chartArea;
        // The commands after which the entries follow the window's state. The fill button is
        // disabled exactly from a fill until an abort or a retry, the sort button from the
        // start of a sort until the next fill.
        QPushButton* fill;
        QPushButton* sort;
        QList<QPushButton*> abortAndRetry;
        const LastSort* lastSort;
        // Which implementation the window's next sort times.
        std::function<void(core::Implementation)> setSortImplementation;
    };

    // Becomes a child of the window and adds its actions to it.
    WindowActions(const Window& window, const core::ArrayStore& store);

    QAction* compareAction() const { return m_compare; }
    QAction* saveRunsAction() const { return m_saveRuns; }
    QAction* saveChartAction() const { return m_saveChart; }
    QAction* textbookSortAction() const { return m_textbookSort; }
    QMenu* menu() const { return m_menu; }
    // The comparison dialog while it is open.
    ComparisonDialog* dialog() const;

    // Where saving asks for file names; tests answer without a dialog.
    void setFileNameSource(save_file::FileNameSource source) { m_fileNames = std::move(source); }

    // Enables the entries as the window's state allows.
    void refresh();

    // The last sort's runs as the batch runner writes them, each checked against its array.
    std::vector<core::RunRecord> lastSortRuns() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMenu(QWidget* from, const QPoint& position);
    void openComparison();
    void saveRuns();
    void saveChart();

    Window m_window;
    const core::ArrayStore& m_store;
    save_file::FileNameSource m_fileNames = save_file::askWithFileDialog;
    // The dialog's counting box, kept from one comparison to the next.
    bool m_countOperations = false;
    // The dialog's implementation choice, kept alike.
    core::ImplementationChoice m_implementations = core::ImplementationChoice::Optimised;
    QAction* m_compare = nullptr;
    QAction* m_saveRuns = nullptr;
    QAction* m_saveChart = nullptr;
    QAction* m_textbookSort = nullptr;
    QMenu* m_menu = nullptr;
    QPointer<ComparisonDialog> m_dialog;
};

#pragma once

#include "app/save_file.h"
#include "core/fill.h"
#include "core/run_record.h"

#include <QObject>
#include <QPointer>
#include <vector>

class ComparisonDialog;
class QAction;
class QMenu;
class QPoint;
class QWidget;
class TForm1;

namespace core {
struct ArrayStore;
}

// What the window offers beyond its controls, through a context menu on the chart and the
// output area and through keyboard shortcuts that work without the menu:
// - "Alle Algorithmen vergleichen …" (Ctrl+Umschalt+V) opens the comparison dialog on the
//   filled arrays, from a fill until an abort or a retry;
// - "Laufzeiten speichern …" (Ctrl+S) writes the last sort's runs as CSV, after a sort;
// - "Diagramm speichern …" (Ctrl+Umschalt+D) writes the run chart as PNG.
// The entries follow the window's state after each of its commands; the window itself is
// left exactly as it is.
class WindowActions : public QObject
{
    Q_OBJECT
public:
    // Becomes a child of form and adds its actions to it.
    WindowActions(TForm1& form, const core::ArrayStore& store);

    QAction* compareAction() const { return m_compare; }
    QAction* saveRunsAction() const { return m_saveRuns; }
    QAction* saveChartAction() const { return m_saveChart; }
    QMenu* menu() const { return m_menu; }
    // The comparison dialog while it is open.
    ComparisonDialog* dialog() const;

    // Where saving asks for file names; tests answer without a dialog.
    void setFileNameSource(save_file::FileNameSource source) { m_fileNames = std::move(source); }

    // Enables the entries as the window's state allows.
    void refresh();

    // The last sort's runs as the batch runner writes them, each checked against its array.
    std::vector<core::RunRecord> lastSortRuns() const;

private:
    void showMenu(QWidget* from, const QPoint& position);
    void openComparison();
    void saveRuns();
    void saveChart();

    TForm1& m_form;
    const core::ArrayStore& m_store;
    save_file::FileNameSource m_fileNames = save_file::askWithFileDialog;
    // The presort choice the arrays were filled with.
    int m_filledPresort = 0;
    // The dialog's counting box, kept from one comparison to the next.
    bool m_countOperations = false;
    QAction* m_compare = nullptr;
    QAction* m_saveRuns = nullptr;
    QAction* m_saveChart = nullptr;
    QMenu* m_menu = nullptr;
    QPointer<ComparisonDialog> m_dialog;
};

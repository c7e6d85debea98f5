#pragma once

#include "app/files/save_file.h"
#include "core/measuring/comparison.h"
#include "core/measuring/growth_sweep.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <utility>
#include <vector>

class ComparisonWorker;
class GrowthPart;
class MedianChart;
class QCheckBox;
class QLabel;
class QPainter;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

// "Vergleich der Sortieralgorithmen": sorts copies of the filled arrays with all nine
// algorithms on a thread of its own, starting as soon as it opens, in the optimised or the
// textbook implementation or both, and shows per algorithm and implementation the run
// durations (minimum, median, maximum, sum), the factor to the fastest median, with both the
// factor textbook over optimised, and when asked for the median comparisons and exchanges,
// fastest first, with bar charts of the medians. A failed check is shown in red. "Abbrechen"
// keeps the runs finished so far; "Speichern …" writes the runs as the batch runner's CSV.
// Reads the table only: the window and its store stay as they are.
// Its second part, "Wachstum" (GrowthPart), measures the algorithms on arrays of its own at the
// window's six sizes within a time budget and draws the medians over n on log-log axes, with
// the local exponents in a table; it shares the dialog's progress bar, status and buttons.
class ComparisonDialog : public QDialog
{
    Q_OBJECT
public:
    // table holds the arrays as filled, in the presort mode whose window caption is given;
    // it must not change while the dialog is open.
    ComparisonDialog(const core::ArrayTable& table, core::ComparisonSettings settings,
                     const QString& presortCaption, save_file::FileNameSource fileNames,
                     QWidget* parent = nullptr);
    ~ComparisonDialog() override;

    // Starts a comparison with the present state of "Vergleiche und Vertauschungen zählen".
    void start();
    bool isRunning() const;
    // Whether comparisons and exchanges are counted; the dialog's box.
    bool counting() const;
    void setCounting(bool count);
    // Which implementations the next comparison times; the dialog's choice "Implementierung".
    core::ImplementationChoice implementations() const;
    void setImplementations(core::ImplementationChoice choice);
    // Looks at every run from now on (beforeSort and afterSort, on the comparison's thread).
    void setRunHooks(core::ComparisonHooks hooks) { m_hooks = std::move(hooks); }
    // The runs of the last comparison, finished or cancelled, in the order they ran.
    const std::vector<core::RunRecord>& records() const { return m_records; }

    // Starts the growth sweep with the present choices and budget, as "Wachstum messen" does.
    void startGrowth();
    // The last growth sweep's points and runs, and what it measured.
    const core::GrowthResult& growth() const;
    const core::GrowthSettings& growthSettings() const;
    // The sweep's time budget in seconds; the dialog's spin box.
    void setGrowthBudget(int seconds);

public slots:
    // Stops a comparison or growth sweep in progress (waiting for its run to end) and closes.
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

signals:
    // After a comparison has ended, completed or cancelled, and the table shows it.
    void comparisonEnded();
    // After a growth sweep has ended, completed or cancelled, and the charts show it.
    void growthEnded();

private:
    void createControls(const QString& presortCaption);
    // After a growth sweep has ended and its part shows it; summary: what it did.
    void showGrowth(const QString& summary);
    bool growthShown() const;
    void showProgress(int done, int total);
    void showResult();
    void fillTable(const std::vector<core::ComparisonRow>& rows);
    QString rowCaption(core::Algorithm algorithm, core::Implementation implementation) const;
    void showCharts(const std::vector<core::ComparisonRow>& rows);
    void fitTableToRows();
    void saveRuns();
    void saveChart();
    QSize pictureSize() const;
    void paintPicture(QPainter& painter) const;
    void updateButtons();

    const core::ArrayTable& m_table;
    core::ComparisonSettings m_settings;
    core::ComparisonHooks m_hooks;
    save_file::FileNameSource m_fileNames;
    // The comparison in progress; a growth sweep runs in its part.
    ComparisonWorker* m_worker = nullptr;
    std::vector<core::RunRecord> m_records;
    // Whether m_records carry counts, and in which implementations they were timed.
    bool m_recordsCounted = false;
    core::ImplementationChoice m_recordsImplementations = core::ImplementationChoice::Optimised;
    // "Abbrechen" was pressed and the run in progress is being waited for.
    bool m_stopping = false;
    QElapsedTimer m_clock;
    // What is compared, for the saved picture.
    QString m_what;

    QLabel* m_about = nullptr;
    QCheckBox* m_count = nullptr;
    // Indexed by core::ImplementationChoice.
    QList<QRadioButton*> m_implementations;
    QProgressBar* m_progress = nullptr;
    QLabel* m_status = nullptr;
    QTableWidget* m_tableView = nullptr;
    QRadioButton* m_linear = nullptr;
    QRadioButton* m_logarithmic = nullptr;
    MedianChart* m_chart = nullptr;
    MedianChart* m_countChart = nullptr;
    QPushButton* m_restart = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_saveChart = nullptr;
    QPushButton* m_close = nullptr;

    QTabWidget* m_parts = nullptr;
    GrowthPart* m_growthPart = nullptr;
};

#pragma once

#include "app/files/save_file.h"
#include "core/comparison.h"

#include <QDialog>
#include <QElapsedTimer>
#include <utility>
#include <vector>

class ComparisonWorker;
class MedianChart;
class QCheckBox;
class QLabel;
class QPainter;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "Vergleich der Sortieralgorithmen": sorts copies of the filled arrays with all nine
// algorithms on a thread of its own, starting as soon as it opens, and shows per algorithm the
// run durations (minimum, median, maximum, sum), the factor to the fastest median and, when
// asked for, the median comparisons and exchanges, fastest first, with a bar chart of the
// medians. A failed check is shown in red. "Abbrechen" keeps the runs finished so far;
// "Speichern …" writes the runs as the batch runner's CSV. Reads the table only: the window
// and its store stay as they are.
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
    // Looks at every run from now on (beforeSort and afterSort, on the comparison's thread).
    void setRunHooks(core::ComparisonHooks hooks) { m_hooks = std::move(hooks); }
    // The runs of the last comparison, finished or cancelled, in the order they ran.
    const std::vector<core::RunRecord>& records() const { return m_records; }

public slots:
    // Stops a comparison in progress (waiting for its run to end) and closes.
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

signals:
    // After a comparison has ended, completed or cancelled, and the table shows it.
    void comparisonEnded();

private:
    void createControls(const QString& presortCaption);
    void showProgress(int done, int total);
    void showResult();
    void fillTable(const std::vector<core::ComparisonRow>& rows);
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
    ComparisonWorker* m_worker = nullptr;
    std::vector<core::RunRecord> m_records;
    // Whether m_records carry counts.
    bool m_recordsCounted = false;
    // "Abbrechen" was pressed and the run in progress is being waited for.
    bool m_stopping = false;
    QElapsedTimer m_clock;
    // What is compared, for the saved picture.
    QString m_what;

    QLabel* m_about = nullptr;
    QCheckBox* m_count = nullptr;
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
};

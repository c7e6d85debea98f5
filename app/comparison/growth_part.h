#pragma once

#include "core/measuring/comparison.h"
#include "core/measuring/growth_sweep.h"

#include <QElapsedTimer>
#include <QSize>
#include <QString>
#include <QWidget>

class ComparisonWorker;
class GrowthChart;
class QLabel;
class QPainter;
class QPushButton;
class QSpinBox;
class QTableWidget;

// "Wachstum", the comparison dialog's second part: measures the algorithms on arrays of its own
// at the window's six sizes within a time budget, on a thread of its own, and draws the medians
// over n on log-log axes (and the comparisons, when counted), with the local exponents and what
// the budget left out in a table. The dialog hosts it in a tab and lends it its progress bar,
// its status line and its buttons.
class GrowthPart : public QWidget
{
    Q_OBJECT
public:
    // A sweep draws its arrays as the comparison's were drawn: the same presort mode (random
    // for loaded arrays), seed and number of arrays per size.
    GrowthPart(const core::ComparisonSettings& comparison, QWidget* parent = nullptr);
    // Stops a sweep in progress.
    ~GrowthPart() override;

    // Starts a sweep in the implementations given, counting or not, within the present budget.
    void start(core::ImplementationChoice implementations, bool count);
    bool isRunning() const { return m_worker != nullptr; }
    // Asks the sweep to stop after the run in progress; ended() follows.
    void cancel();
    // Stops a sweep in progress, waiting for its run to end, without showing it.
    void stop();

    // The last sweep's points and runs, and what it measured.
    const core::GrowthResult& result() const { return m_result; }
    const core::GrowthSettings& settings() const { return m_settings; }
    // The time budget in seconds; the part's spin box.
    void setBudget(int seconds);
    // The budget and "Wachstum messen" take input only while the dialog measures nothing.
    void setControlsEnabled(bool enabled);

    // The saved picture of the last sweep: its title and the line under it, and below them
    // the charts with what they leave out.
    QString pictureTitle() const;
    QString pictureSubtitle() const;
    QSize pictureSize() const;
    void paintPicture(QPainter& painter, int top) const;

signals:
    // "Wachstum messen" was pressed: the dialog starts the sweep with its choices.
    void startRequested();
    void progressed(int done, int total);
    // After a sweep has ended, completed or cancelled, and the part shows it; summary is the
    // sentence its status line shows.
    void ended(const QString& summary);

private:
    core::GrowthSettings nextSettings(core::ImplementationChoice implementations, bool count) const;
    void showResult();
    void fillTable();
    // "Ausgelassen …: …. Nicht gezählt: …", the points of the last sweep left out or cut
    // short and the sizes not counted; empty if none.
    QString leftOutText() const;
    // The height of the picture's note under the charts at the picture's width.
    int noteHeight(int width) const;

    core::ComparisonSettings m_comparison;
    ComparisonWorker* m_worker = nullptr;
    QElapsedTimer m_clock;
    // The last sweep's result and settings, and the one in progress.
    core::GrowthResult m_result;
    core::GrowthSettings m_settings;
    core::GrowthResult m_pending;

    QSpinBox* m_budget = nullptr;
    QPushButton* m_measure = nullptr;
    QLabel* m_status = nullptr;
    QTableWidget* m_table = nullptr;
    GrowthChart* m_chart = nullptr;
    GrowthChart* m_countChart = nullptr;
};

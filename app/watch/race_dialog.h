#pragma once

#include "app/watch/pace.h"
#include "core/sorting/algorithm.h"
#include "core/watching/sort_animation.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class BarsView;
class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSlider;

// "Wettrennen": two to nine algorithms side by side, each on a copy of the same array. Every
// tick advances each by the same number of operations (comparisons, exchanges, moves), so the
// race is fair by work: who finishes first needs the fewest. The finishing order appears with
// each one's counts as they finish.
class RaceDialog : public QDialog
{
    Q_OBJECT
public:
    RaceDialog(std::vector<std::int32_t> array, const QString& description,
               QWidget* parent = nullptr);
    ~RaceDialog() override;

    // The algorithms ticked for the next start.
    void setChosen(const std::vector<core::Algorithm>& algorithms);
    std::vector<core::Algorithm> chosen() const;

    // Sets up the chosen algorithms (at least two) from the start.
    void prepare();
    void start();
    void pause();
    bool running() const { return m_timer.isActive(); }
    // Advances every unfinished run by the same number of counted operations.
    void advanceAll(std::uint64_t operations);
    void tick();
    void setSpeedPosition(int position);
    // Shows where each run stands and who has finished.
    void showState();

    const std::vector<std::unique_ptr<core::SortAnimation>>& runs() const { return m_runs; }
    // The runs' indices in the order they finished.
    const std::vector<int>& finishingOrder() const { return m_finished; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    std::vector<std::int32_t> m_array;
    std::array<QCheckBox*, core::AlgorithmCount> m_choices{};
    QPushButton* m_startPause = nullptr;
    QSlider* m_speed = nullptr;
    QLabel* m_speedLabel = nullptr;
    QLabel* m_results = nullptr;
    QWidget* m_grid = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    std::vector<std::unique_ptr<core::SortAnimation>> m_runs;
    std::vector<BarsView*> m_views;
    std::vector<QLabel*> m_captions;
    std::vector<int> m_finished;
    QTimer m_timer;
    watch_speed::Pace m_pace;
};

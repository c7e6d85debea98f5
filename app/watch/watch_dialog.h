#pragma once

#include "app/watch/pace.h"
#include "core/sorting/algorithm.h"
#include "core/watching/sort_animation.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

class ArrayChoice;
class BarsView;
class ColourLegend;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class RaceDialog;
class RunCounters;
class ToneOutput;

// "Sortierablauf": one algorithm at work on one array, step by step or at a chosen speed,
// with counters that end at the counting run's figures. The array is the dialog's own copy.
// Its parts: the array to watch (ArrayChoice), the bars (BarsView), what their colours mean
// (ColourLegend) and the counters (RunCounters); the dialog runs the animation and its controls.
class WatchDialog : public QDialog
{
    Q_OBJECT
public:
    // Opens on `array` (2 to 10000 elements), described for the user; an empty array has the
    // dialog draw one of its own.
    WatchDialog(std::vector<std::int32_t> array, const QString& description,
                core::Algorithm algorithm, QWidget* parent = nullptr);
    ~WatchDialog() override;

    const core::SortAnimation& animation() const { return *m_animation; }
    const BarsView* view() const { return m_view; }
    const QCheckBox* soundBox() const { return m_sound; }
    bool running() const { return m_timer.isActive(); }
    int speedPosition() const;
    void setSpeedPosition(int position);
    // Takes the array (2 to 10000 elements) as the dialog's own, from the start.
    void setArray(std::vector<std::int32_t> array, const QString& description);
    // "Wettrennen" on the dialog's array, while it is open.
    RaceDialog* race() const;
    void openRace();

    // The controls, for tests and the keyboard.
    void start();
    void pause();
    void singleStep();
    void nextPass();
    void resetRun();
    void setAlgorithm(core::Algorithm algorithm);
    // The animation's timer, for tests that advance it by hand.
    void tick();

protected:
    // A hidden dialog (Escape hides it) animates nothing.
    void hideEvent(QHideEvent* event) override;

private:
    // The algorithm and the array.
    QWidget* createChoices();
    QWidget* createControls();
    void restart();
    void showState();
    // The tone of the element compared last, once per comparison shown.
    void sound();

    std::vector<std::int32_t> m_array;
    std::unique_ptr<core::SortAnimation> m_animation;
    BarsView* m_view = nullptr;
    QComboBox* m_algorithm = nullptr;
    ArrayChoice* m_arrayChoice = nullptr;
    QPushButton* m_startPause = nullptr;
    QPushButton* m_step = nullptr;
    QPushButton* m_nextPass = nullptr;
    QSlider* m_speed = nullptr;
    QLabel* m_speedLabel = nullptr;
    RunCounters* m_counters = nullptr;
    ColourLegend* m_legend = nullptr;
    QCheckBox* m_sound = nullptr;
    QSlider* m_volume = nullptr;
    ToneOutput* m_tones = nullptr;
    std::uint64_t m_soundedComparisons = 0;
    QTimer m_timer;
    watch_speed::Pace m_pace;
    QPointer<RaceDialog> m_race;
    QElapsedTimer m_clock;
    std::int64_t m_elapsedNs = 0;
};

/*
 * Builds the watch window from a choice row, the bars with their legend, the counters and a
 * control row, and drives one core::SortAnimation. restart makes a new animation whenever the
 * algorithm or array changes, while resetRun rewinds the current one. A precise timer calls tick,
 * where Pace advances the animation by the operations due for the slider position. Every change
 * ends in showState, which sounds the last comparison, redraws bars and counters and disables
 * stepping once finished. Time is summed in m_elapsedNs across pauses, plus m_clock's running
 * stretch while the timer runs.
 */
#include "app/watch/watch_dialog.h"

#include "app/watch/array_choice.h"
#include "app/watch/bars_view.h"
#include "app/watch/colour_legend.h"
#include "app/watch/race_dialog.h"
#include "app/watch/run_counters.h"
#include "app/watch/tone.h"
#include "app/watch/tone_output.h"
#include "core/sorting/sort_algorithms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

WatchDialog::WatchDialog(std::vector<std::int32_t> array, const QString& description,
                         core::Algorithm algorithm, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("WatchDialog"));
    setWindowTitle(tr("Sortierablauf"));
    setModal(false);
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(createChoices());
    auto* middle = new QHBoxLayout;
    m_view = new BarsView(this);
    m_view->setObjectName(QStringLiteral("WatchBars"));
    // The bars take all spare width; the legend keeps its size at the top.
    middle->addWidget(m_view, 1);
    m_legend = new ColourLegend(this);
    middle->addWidget(m_legend, 0, Qt::AlignTop);
    layout->addLayout(middle, 1);
    m_counters = new RunCounters(this);
    layout->addWidget(m_counters);
    layout->addWidget(createControls());

    // The index is set before currentIndexChanged is connected, so this does not restart; the
    // first animation comes from setArray.
    m_algorithm->setCurrentIndex(static_cast<int>(algorithm));
    connect(m_algorithm, &QComboBox::currentIndexChanged, this, [this] { restart(); });
    m_timer.setInterval(watch_speed::FrameMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &WatchDialog::tick);

    // Arrays shorter than ArrayChoice::MinElements, the empty one included, leave the choice of
    // array to ArrayChoice::drawArray.
    if (static_cast<int>(array.size()) >= ArrayChoice::MinElements)
        setArray(std::move(array), description);
    else
        m_arrayChoice->drawArray();
    resize(980, 560);
}

WatchDialog::~WatchDialog() = default;

QWidget* WatchDialog::createChoices()
{
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* algorithmLabel = new QLabel(tr("&Algorithmus:"), box);
    m_algorithm = new QComboBox(box);
    m_algorithm->setObjectName(QStringLiteral("WatchAlgorithm"));
    for (const core::AlgorithmInfo& info : core::Algorithms)
        m_algorithm->addItem(QString::fromUtf8(info.caption));
    algorithmLabel->setBuddy(m_algorithm);
    row->addWidget(algorithmLabel);
    row->addWidget(m_algorithm);
    m_arrayChoice = new ArrayChoice(box);
    connect(m_arrayChoice, &ArrayChoice::chosen, this, &WatchDialog::setArray);
    row->addWidget(m_arrayChoice, 1);
    return box;
}

QWidget* WatchDialog::createControls()
{
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    // No button becomes the default when it has focus, so Enter does not press it.
    const auto button = [&](const QString& text, const char* name, void (WatchDialog::*slot)()) {
        auto* b = new QPushButton(text, box);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
        return b;
    };
    m_startPause = button(tr("&Start"), "WatchStart", &WatchDialog::start);
    // The helper connected start; this swaps that for a toggle between start and pause.
    disconnect(m_startPause, &QPushButton::clicked, this, nullptr);
    connect(m_startPause, &QPushButton::clicked, this, [this] { running() ? pause() : start(); });
    m_step = button(tr("&Einzelschritt"), "WatchStep", &WatchDialog::singleStep);
    m_step->setToolTip(tr("Einen Vergleich, einen Tausch oder eine Verschiebung weiter"));
    m_nextPass = button(tr("&Nächster Durchlauf"), "WatchNextPass", &WatchDialog::nextPass);
    button(tr("&Zurücksetzen"), "WatchReset", &WatchDialog::resetRun);
    button(tr("&Wettrennen …"), "WatchRace", &WatchDialog::openRace)
        ->setToolTip(tr("Mehrere Algorithmen nebeneinander auf Kopien dieses Feldes, gleich "
                        "viele Operationen je Takt"));

    auto* speedLabel = new QLabel(tr("&Tempo:"), box);
    m_speed = new QSlider(Qt::Horizontal, box);
    m_speed->setObjectName(QStringLiteral("WatchSpeed"));
    m_speed->setRange(0, watch_speed::Positions);
    m_speed->setPageStep(10);
    m_speed->setTickPosition(QSlider::TicksBelow);
    m_speed->setTickInterval(10);
    m_speed->setMinimumWidth(160);
    speedLabel->setBuddy(m_speed);
    m_speedLabel = new QLabel(box);
    m_speedLabel->setObjectName(QStringLiteral("WatchSpeedText"));
    // Reserves the width of that caption for the speed text.
    m_speedLabel->setMinimumWidth(
        m_speedLabel->fontMetrics().horizontalAdvance(QStringLiteral("so schnell wie möglich")));
    connect(m_speed, &QSlider::valueChanged, this,
            [this](int position) { m_speedLabel->setText(watch_speed::caption(position)); });
    m_speed->setValue(20);
    m_speedLabel->setText(watch_speed::caption(20));
    row->addSpacing(12);
    row->addWidget(speedLabel);
    row->addWidget(m_speed, 1);
    row->addWidget(m_speedLabel);

    // Sound is off until asked for, and off for good where the system has no audio output.
    m_tones = new ToneOutput(this);
    m_sound = new QCheckBox(tr("T&on"), box);
    m_sound->setObjectName(QStringLiteral("WatchSound"));
    m_volume = new QSlider(Qt::Horizontal, box);
    m_volume->setObjectName(QStringLiteral("WatchVolume"));
    m_volume->setRange(0, 100);
    m_volume->setValue(40);
    m_volume->setMaximumWidth(90);
    m_volume->setAccessibleName(tr("Lautstärke"));
    m_volume->setToolTip(tr("Lautstärke"));
    m_volume->setEnabled(false);
    const QString reason = m_tones->unavailableReason();
    if (reason.isEmpty()) {
        m_sound->setToolTip(tr("Ein kurzer Ton je verglichenes Element, höher für größere Werte"));
        connect(m_sound, &QCheckBox::toggled, m_volume, &QWidget::setEnabled);
        // Taking the current comparison count means sound() plays only for comparisons made after
        // the box is ticked; unticking also silences what is playing.
        connect(m_sound, &QCheckBox::toggled, this, [this](bool on) {
            m_soundedComparisons = m_animation->state().comparisons;
            if (!on)
                m_tones->stop();
        });
    } else {
        // Without an output, the box stays disabled and both tooltips give the reason.
        m_sound->setEnabled(false);
        m_sound->setToolTip(reason);
        m_volume->setToolTip(reason);
    }
    row->addSpacing(12);
    row->addWidget(m_sound);
    row->addWidget(m_volume);

    auto* close = new QPushButton(tr("S&chließen"), box);
    close->setObjectName(QStringLiteral("WatchClose"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    row->addWidget(close);
    return box;
}

int WatchDialog::speedPosition() const
{
    return m_speed->value();
}

void WatchDialog::setSpeedPosition(int position)
{
    m_speed->setValue(position);
}

void WatchDialog::setArray(std::vector<std::int32_t> array, const QString& description)
{
    m_array = std::move(array);
    m_arrayChoice->setDescription(description);
    restart();
}

void WatchDialog::setAlgorithm(core::Algorithm algorithm)
{
    m_algorithm->setCurrentIndex(static_cast<int>(algorithm));
}

void WatchDialog::restart()
{
    // Pausing stops the timer and resets the button text; the new animation then begins with zero
    // time and no sounded comparison.
    pause();
    const auto algorithm = static_cast<core::Algorithm>(m_algorithm->currentIndex());
    m_animation = std::make_unique<core::SortAnimation>(algorithm, m_array);
    m_elapsedNs = 0;
    m_soundedComparisons = 0;
    m_legend->showAlgorithm(algorithm);
    showState();
}

void WatchDialog::resetRun()
{
    pause();
    m_animation->reset();
    m_elapsedNs = 0;
    m_soundedComparisons = 0;
    showState();
}

void WatchDialog::start()
{
    // Start on a finished run rewinds it first, so it plays again from the beginning.
    if (m_animation->state().finished)
        resetRun();
    // Pace and clock restart together with the timer; earlier running time is already in
    // m_elapsedNs.
    m_pace.start();
    m_clock.start();
    m_timer.start();
    m_startPause->setText(tr("&Pause"));
}

void WatchDialog::pause()
{
    // Time is added only while the timer runs, so a second pause adds nothing.
    if (m_timer.isActive())
        m_elapsedNs += m_clock.nsecsElapsed();
    m_timer.stop();
    // The button exists only once createControls has run.
    if (m_startPause)
        m_startPause->setText(tr("&Start"));
}

void WatchDialog::hideEvent(QHideEvent* event)
{
    pause();
    QDialog::hideEvent(event);
}

void WatchDialog::singleStep()
{
    // Stepping by hand pauses first, so no timer tick interleaves with it.
    pause();
    m_animation->advance(1);
    showState();
}

void WatchDialog::nextPass()
{
    pause();
    m_animation->advanceToNextPass();
    showState();
}

void WatchDialog::tick()
{
    // Pace gets the slider position, a function that advances the animation by a number of
    // operations, and a function telling whether the run is still unfinished.
    m_pace.tick(
        m_speed->value(), [this](std::uint64_t operations) { m_animation->advance(operations); },
        [this] { return !m_animation->state().finished; });
    // Pausing at the finish adds the last stretch to m_elapsedNs, so the shown time stops there.
    if (m_animation->state().finished)
        pause();
    showState();
}

RaceDialog* WatchDialog::race() const
{
    return m_race;
}

void WatchDialog::openRace()
{
    // This dialog's animation pauses whichever way the race window appears.
    pause();
    if (m_race) {
        m_race->show();
        m_race->raise();
        m_race->activateWindow();
        return;
    }
    // RaceDialog takes the array by value, so the race runs on its own copy.
    auto* race = new RaceDialog(m_array, m_arrayChoice->description(), this);
    race->setAttribute(Qt::WA_DeleteOnClose);
    m_race = race;
    race->show();
}

void WatchDialog::sound()
{
    const core::AnimationState& s = m_animation->state();
    // Plays at most once per change of the comparison count, and never while the box is unticked.
    if (!m_sound->isChecked() || s.comparisons == m_soundedComparisons)
        return;
    m_soundedComparisons = s.comparisons;
    // The count is recorded first, so a comparison whose place is unknown, or whose last operation
    // was not a compare, stays silent for good.
    const int place = s.first >= 0 ? s.first : s.other;
    if (place < 0 || s.last != core::OperationKind::Compare)
        return;
    const auto& input = m_animation->input();
    // Pitches span the input's own range, so its smallest value sounds at 220 Hz and its greatest
    // at 1760 Hz.
    const auto [lowest, highest] = std::minmax_element(input.begin(), input.end());
    // Slow enough to hear each comparison, a tone fills the time until the next one; faster,
    // one short tone a frame.
    const bool slow = running() && m_speed->value() <= 10;
    m_tones->play(tone::pitchOf(s.values[std::size_t(place)], *lowest, *highest), slow ? 120 : 40,
                  m_volume->value() / 100.0);
}

void WatchDialog::showState()
{
    sound();
    m_view->show(*m_animation);
    const std::int64_t elapsedNs =
        m_elapsedNs + (m_timer.isActive() ? m_clock.nsecsElapsed() : std::int64_t{0});
    m_counters->showState(*m_animation, elapsedNs);
    const bool finished = m_animation->state().finished;
    // A finished run allows only start, reset and the other choices.
    m_step->setEnabled(!finished);
    m_nextPass->setEnabled(!finished);
}

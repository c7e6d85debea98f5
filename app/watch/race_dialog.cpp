/*
 * Runs several sort animations side by side on one copied array, each in its own bars view with a
 * caption of counts, and lists them in finishing order. The check boxes decide which algorithms
 * run; any change rebuilds the race through prepare(), which needs at least two. A precise timer
 * calls tick() every frame, the shared Pace turns elapsed time into an operation count, and
 * advanceAll() gives each unfinished run that same count, so the runs are compared by operations,
 * not by wall time.
 */
#include "app/watch/race_dialog.h"

#include "app/german_numbers.h"
#include "app/watch/bars_view.h"
#include "core/sorting/sort_algorithms.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

RaceDialog::RaceDialog(std::vector<std::int32_t> array, const QString& description, QWidget* parent)
    : QDialog(parent), m_array(std::move(array))
{
    setObjectName(QStringLiteral("RaceDialog"));
    setWindowTitle(tr("Wettrennen"));
    setModal(false);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(description, this));

    auto* choices = new QGroupBox(tr("Algorithmen"), this);
    auto* choiceLayout = new QGridLayout(choices);
    for (int k = 0; k < core::AlgorithmCount; ++k) {
        auto* box =
            new QCheckBox(QString::fromUtf8(core::Algorithms[std::size_t(k)].caption), choices);
        box->setObjectName(QStringLiteral("RaceChoice%1").arg(k));
        box->setChecked(true);
        // Five boxes per row of the choices grid.
        choiceLayout->addWidget(box, k / 5, k % 5);
        m_choices[std::size_t(k)] = box;
        // Toggling rebuilds the race at once and discards its progress, but only while two or more
        // algorithms remain chosen; with fewer, the start button is disabled and the old race
        // stays on screen.
        connect(box, &QCheckBox::toggled, this, [this] {
            const bool enough = chosen().size() >= 2;
            m_startPause->setEnabled(enough);
            if (enough)
                prepare();
        });
    }
    layout->addWidget(choices);

    m_grid = new QWidget(this);
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    // The grid of runs takes all the spare height.
    layout->addWidget(m_grid, 1);

    m_results = new QLabel(this);
    m_results->setObjectName(QStringLiteral("RaceResults"));
    m_results->setWordWrap(true);
    m_results->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_results);

    auto* controls = new QHBoxLayout;
    m_startPause = new QPushButton(tr("&Start"), this);
    m_startPause->setObjectName(QStringLiteral("RaceStart"));
    m_startPause->setAutoDefault(false);
    // One button toggles: while the timer runs it pauses, otherwise it starts.
    connect(m_startPause, &QPushButton::clicked, this, [this] { running() ? pause() : start(); });
    auto* reset = new QPushButton(tr("&Zurücksetzen"), this);
    reset->setObjectName(QStringLiteral("RaceReset"));
    reset->setAutoDefault(false);
    connect(reset, &QPushButton::clicked, this, &RaceDialog::prepare);
    auto* speedLabel = new QLabel(tr("&Tempo je Algorithmus:"), this);
    m_speed = new QSlider(Qt::Horizontal, this);
    m_speed->setObjectName(QStringLiteral("RaceSpeed"));
    m_speed->setRange(0, watch_speed::Positions);
    m_speed->setPageStep(10);
    m_speed->setTickPosition(QSlider::TicksBelow);
    m_speed->setTickInterval(10);
    speedLabel->setBuddy(m_speed);
    m_speedLabel = new QLabel(this);
    m_speedLabel->setMinimumWidth(
        m_speedLabel->fontMetrics().horizontalAdvance(QStringLiteral("so schnell wie möglich")));
    connect(m_speed, &QSlider::valueChanged, this,
            [this](int position) { m_speedLabel->setText(watch_speed::caption(position)); });
    // Position 40 means 10^4 operations per second per algorithm, by operationsPerSecond().
    m_speed->setValue(40);
    m_speedLabel->setText(watch_speed::caption(40));
    auto* close = new QPushButton(tr("S&chließen"), this);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    controls->addWidget(m_startPause);
    controls->addWidget(reset);
    controls->addSpacing(12);
    controls->addWidget(speedLabel);
    controls->addWidget(m_speed, 1);
    controls->addWidget(m_speedLabel);
    controls->addWidget(close);
    layout->addLayout(controls);

    m_timer.setInterval(watch_speed::FrameMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &RaceDialog::tick);
    // All boxes start checked, so the dialog opens with a full race ready.
    prepare();
    resize(1100, 760);
}

RaceDialog::~RaceDialog() = default;

void RaceDialog::setChosen(const std::vector<core::Algorithm>& algorithms)
{
    for (int k = 0; k < core::AlgorithmCount; ++k) {
        const bool on = std::find(algorithms.begin(), algorithms.end(),
                                  static_cast<core::Algorithm>(k)) != algorithms.end();
        // Blocked so that the toggled handler does not rebuild the race once per box; a single
        // prepare() follows.
        const QSignalBlocker block(m_choices[std::size_t(k)]);
        m_choices[std::size_t(k)]->setChecked(on);
    }
    m_startPause->setEnabled(chosen().size() >= 2);
    prepare();
}

std::vector<core::Algorithm> RaceDialog::chosen() const
{
    std::vector<core::Algorithm> algorithms;
    for (int k = 0; k < core::AlgorithmCount; ++k)
        if (m_choices[std::size_t(k)]->isChecked())
            algorithms.push_back(static_cast<core::Algorithm>(k));
    return algorithms;
}

void RaceDialog::prepare()
{
    // Stopping the timer first keeps tick() away from runs that are about to go.
    pause();
    // The old producers end before the new ones start.
    m_runs.clear();
    for (QWidget* w : m_grid->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete w;
    // These pointed into the deleted cells, so they are emptied along with them.
    m_views.clear();
    m_captions.clear();
    m_finished.clear();
    const std::vector<core::Algorithm> algorithms = chosen();
    if (algorithms.size() < 2) {
        showState();
        return;
    }
    // A roughly square grid: e.g. five algorithms give ceil(√5) = 3 columns and two rows.
    const int columns = static_cast<int>(std::ceil(std::sqrt(double(algorithms.size()))));
    for (std::size_t k = 0; k < algorithms.size(); ++k) {
        m_runs.push_back(std::make_unique<core::SortAnimation>(algorithms[k], m_array,
                                                               core::StreamCapacity{2048, 3}));
        auto* cell = new QWidget(m_grid);
        auto* cellLayout = new QVBoxLayout(cell);
        cellLayout->setContentsMargins(2, 2, 2, 2);
        auto* caption = new QLabel(cell);
        // Two lines that never widen the grid.
        caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto* view = new BarsView(cell);
        view->setObjectName(QStringLiteral("RaceBars%1").arg(static_cast<int>(algorithms[k])));
        cellLayout->addWidget(caption);
        cellLayout->addWidget(view, 1);
        m_gridLayout->addWidget(cell, static_cast<int>(k) / columns, static_cast<int>(k) % columns);
        m_views.push_back(view);
        m_captions.push_back(caption);
    }
    showState();
}

void RaceDialog::start()
{
    if (m_runs.size() < 2)
        return;
    // Starting after every run has finished begins a new race on the same array.
    if (m_finished.size() == m_runs.size())
        prepare();
    // Restarting the pace drops the time that passed while paused, so no backlog of operations
    // arrives.
    m_pace.start();
    m_timer.start();
    m_startPause->setText(tr("&Pause"));
}

void RaceDialog::pause()
{
    m_timer.stop();
    if (m_startPause)
        m_startPause->setText(tr("&Start"));
}

// Hiding or closing the dialog stops the race; nothing resumes it when the dialog is shown again.
void RaceDialog::hideEvent(QHideEvent* event)
{
    pause();
    QDialog::hideEvent(event);
}

// Moving the slider also updates the caption through valueChanged.
void RaceDialog::setSpeedPosition(int position)
{
    m_speed->setValue(position);
}

void RaceDialog::advanceAll(std::uint64_t operations)
{
    for (std::size_t k = 0; k < m_runs.size(); ++k) {
        core::SortAnimation& run = *m_runs[k];
        if (run.state().finished)
            continue;
        run.advance(operations);
        // Runs that finish within the same call are ranked by their order in the grid.
        if (run.state().finished)
            m_finished.push_back(static_cast<int>(k));
    }
}

void RaceDialog::tick()
{
    m_pace.tick(
        m_speed->value(), [this](std::uint64_t operations) { advanceAll(operations); },
        [this] { return m_finished.size() < m_runs.size(); });
    // Once all runs have finished the timer stops, and the final state is still shown below.
    if (m_finished.size() == m_runs.size())
        pause();
    showState();
}

void RaceDialog::showState()
{
    // k indexes m_runs, m_views and m_captions alike, because prepare() fills them in the same
    // order.
    for (std::size_t k = 0; k < m_runs.size(); ++k) {
        const core::SortAnimation& run = *m_runs[k];
        const core::AnimationState& s = run.state();
        // Each view redraws only what changed in its run since the last frame.
        m_views[k]->show(run);
        m_captions[k]->setText(
            tr("<b>%1</b><br>%2 Vergleiche, %3 %4, Durchlauf %5")
                .arg(QString::fromUtf8(core::algorithmInfo(run.algorithm()).caption),
                     german_numbers::integer(s.comparisons), german_numbers::integer(s.exchanges),
                     watch::countsMoves(run.algorithm()) ? tr("Verschiebungen")
                                                         : tr("Vertauschungen"),
                     german_numbers::integer(s.pass)));
    }
    QStringList lines;
    // Places follow m_finished, the order in which the runs ended.
    for (std::size_t place = 0; place < m_finished.size(); ++place) {
        const core::SortAnimation& run = *m_runs[std::size_t(m_finished[place])];
        const core::AnimationState& s = run.state();
        lines << tr("%1. %2 (%3 Vergleiche, %4 %5, %6 Durchläufe)")
                     .arg(place + 1)
                     .arg(QString::fromUtf8(core::algorithmInfo(run.algorithm()).caption),
                          german_numbers::integer(s.comparisons),
                          german_numbers::integer(s.exchanges),
                          watch::countsMoves(run.algorithm()) ? tr("Verschiebungen")
                                                              : tr("Vertauschungen"),
                          german_numbers::integer(s.pass));
    }
    // With fewer than two chosen algorithms, a prompt is shown instead of results.
    m_results->setText(m_runs.size() < 2 ? tr("Mindestens zwei Algorithmen wählen.")
                       : lines.isEmpty() ? tr("Zieleinlauf: noch keiner fertig")
                                         : tr("Zieleinlauf: ") + lines.join(QStringLiteral("; ")));
}

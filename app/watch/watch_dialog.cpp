#include "app/watch/watch_dialog.h"

#include "app/german_numbers.h"
#include "app/watch/bars_view.h"
#include "app/watch/race_dialog.h"
#include "app/watch/tone.h"
#include "app/watch/tone_output.h"
#include "core/arrays/array_store.h"
#include "core/arrays/fill.h"
#include "core/arrays/random.h"
#include "core/files/array_file.h"
#include "core/sorting/sort_algorithms.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr int MinElements = 2;
constexpr int MaxElements = core::MaxElements;

const char* const PresortCaptions[] = {"Zufall", "Aufsteigend Sortiert", "Absteigend Sortiert",
                                       "gleiche Elemente"};

QString elementsText(int n)
{
    return n == 1 ? QStringLiteral("1 Element")
                  : QStringLiteral("%1 Elemente").arg(german_numbers::integer(std::uint64_t(n)));
}

// An array drawn as the window draws it, without touching the window's store.
std::vector<std::int32_t> drawnArray(int n, int presort)
{
    static const auto store = std::make_unique<core::ArrayStore>();
    store->ArrayCount = 1;
    store->ElementCount = static_cast<std::uint16_t>(n);
    core::Random generator(core::Random::seedFromClock());
    core::fillArrays(*store, presort, generator);
    const std::int32_t* a = store->UnsortedArrays.array(1);
    return {a, a + n};
}

} // namespace

WatchDialog::WatchDialog(std::vector<std::int32_t> array, const QString& description,
                         core::Algorithm algorithm, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("WatchDialog"));
    setWindowTitle(tr("Sortierablauf"));
    setModal(false);
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(createArrayChoice());
    auto* middle = new QHBoxLayout;
    m_view = new BarsView(this);
    m_view->setObjectName(QStringLiteral("WatchBars"));
    middle->addWidget(m_view, 1);
    auto* legendBox = new QGroupBox(tr("Farben"), this);
    m_legend = new QGridLayout(legendBox);
    middle->addWidget(legendBox, 0, Qt::AlignTop);
    layout->addLayout(middle, 1);
    m_counters = new QLabel(this);
    m_counters->setObjectName(QStringLiteral("WatchCounters"));
    m_counters->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_counters->setWordWrap(true);
    layout->addWidget(m_counters);
    layout->addWidget(createControls());

    m_algorithm->setCurrentIndex(static_cast<int>(algorithm));
    connect(m_algorithm, &QComboBox::currentIndexChanged, this, [this] { restart(); });
    m_timer.setInterval(watch_speed::FrameMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &WatchDialog::tick);

    if (static_cast<int>(array.size()) >= MinElements)
        setArray(std::move(array), description);
    else
        newArray();
    resize(980, 560);
}

WatchDialog::~WatchDialog() = default;

QWidget* WatchDialog::createArrayChoice()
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
    m_description = new QLabel(box);
    m_description->setObjectName(QStringLiteral("WatchArray"));
    row->addWidget(m_description, 1);

    auto* sizeLabel = new QLabel(tr("E&lemente:"), box);
    m_size = new QSpinBox(box);
    m_size->setObjectName(QStringLiteral("WatchSize"));
    m_size->setRange(10, MaxElements);
    m_size->setValue(100);
    m_size->setGroupSeparatorShown(true);
    m_size->setLocale(german_numbers::locale());
    sizeLabel->setBuddy(m_size);
    m_presort = new QComboBox(box);
    m_presort->setObjectName(QStringLiteral("WatchPresort"));
    for (const char* caption : PresortCaptions)
        m_presort->addItem(QString::fromUtf8(caption));
    auto* draw = new QPushButton(tr("Neues &Feld"), box);
    draw->setObjectName(QStringLiteral("WatchNewArray"));
    draw->setToolTip(tr("Ein eigenes Feld dieser Größe und Vorsortierung ziehen; die Felder des "
                        "Hauptfensters bleiben unberührt."));
    connect(draw, &QPushButton::clicked, this, &WatchDialog::newArray);
    auto* paste = new QPushButton(tr("Feld einfü&gen"), box);
    paste->setObjectName(QStringLiteral("WatchPaste"));
    paste->setToolTip(tr("Das erste Feld aus der Zwischenablage nehmen (2 bis 10.000 "
                         "Elemente), in der Form, die „Felder laden“ liest."));
    connect(paste, &QPushButton::clicked, this, &WatchDialog::pasteArray);
    for (QWidget* w : {static_cast<QWidget*>(sizeLabel), static_cast<QWidget*>(m_size),
                       static_cast<QWidget*>(m_presort), static_cast<QWidget*>(draw),
                       static_cast<QWidget*>(paste)})
        row->addWidget(w);
    return box;
}

QWidget* WatchDialog::createControls()
{
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](const QString& text, const char* name, void (WatchDialog::*slot)()) {
        auto* b = new QPushButton(text, box);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
        return b;
    };
    m_startPause = button(tr("&Start"), "WatchStart", &WatchDialog::start);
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
        connect(m_sound, &QCheckBox::toggled, this, [this](bool on) {
            m_soundedComparisons = m_animation->state().comparisons;
            if (!on)
                m_tones->stop();
        });
    } else {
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
    m_description->setText(description);
    restart();
}

void WatchDialog::newArray()
{
    const int n = m_size->value();
    const int presort = m_presort->currentIndex();
    setArray(drawnArray(n, presort),
             tr("eigenes Feld: %1, %2")
                 .arg(elementsText(n), QString::fromUtf8(PresortCaptions[presort])));
}

void WatchDialog::pasteArray()
{
    const QString text = QApplication::clipboard()->text();
    const auto read = core::parseArrays(text.toStdString(), {core::MaxArrays, MaxElements});
    QString problem;
    if (const auto* arrays = std::get_if<core::ArrayData>(&read)) {
        if (arrays->elements >= MinElements) {
            const auto first = arrays->array(1);
            setArray({first.begin(), first.end()},
                     tr("eingefügtes Feld: %1").arg(elementsText(arrays->elements)));
            return;
        }
        problem = tr("Das Feld in der Zwischenablage hat %1; der Ablauf zeigt Felder von 2 bis "
                     "10.000 Elementen.")
                      .arg(elementsText(arrays->elements));
    } else {
        problem = QString::fromStdString(core::describeProblem(
                      "Die Zwischenablage", "Zwischenablage", std::get<core::ReadProblem>(read))) +
                  QLatin1Char('.');
    }
    QMessageBox::warning(this, tr("Feld einfügen"), problem);
}

void WatchDialog::setAlgorithm(core::Algorithm algorithm)
{
    m_algorithm->setCurrentIndex(static_cast<int>(algorithm));
}

void WatchDialog::restart()
{
    pause();
    const auto algorithm = static_cast<core::Algorithm>(m_algorithm->currentIndex());
    m_animation = std::make_unique<core::SortAnimation>(algorithm, m_array);
    m_elapsedNs = 0;
    m_soundedComparisons = 0;
    updateLegend();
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
    if (m_animation->state().finished)
        resetRun();
    m_pace.start();
    m_clock.start();
    m_timer.start();
    m_startPause->setText(tr("&Pause"));
}

void WatchDialog::pause()
{
    if (m_timer.isActive())
        m_elapsedNs += m_clock.nsecsElapsed();
    m_timer.stop();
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
    m_pace.tick(
        m_speed->value(), [this](std::uint64_t operations) { m_animation->advance(operations); },
        [this] { return !m_animation->state().finished; });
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
    pause();
    if (m_race) {
        m_race->show();
        m_race->raise();
        m_race->activateWindow();
        return;
    }
    auto* race = new RaceDialog(m_array, m_description->text(), this);
    race->setAttribute(Qt::WA_DeleteOnClose);
    m_race = race;
    race->show();
}

void WatchDialog::sound()
{
    const core::AnimationState& s = m_animation->state();
    if (!m_sound->isChecked() || s.comparisons == m_soundedComparisons)
        return;
    m_soundedComparisons = s.comparisons;
    const int place = s.first >= 0 ? s.first : s.other;
    if (place < 0 || s.last != core::OperationKind::Compare)
        return;
    const auto& input = m_animation->input();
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
    const core::AnimationState& s = m_animation->state();
    const core::Algorithm algorithm = m_animation->algorithm();
    const std::int64_t elapsedNs =
        m_elapsedNs + (m_timer.isActive() ? m_clock.nsecsElapsed() : std::int64_t{0});
    QString text =
        tr("Vergleiche: %1    %2: %3    Durchlauf: %4    Schritt: %5    Zeit: %6 s")
            .arg(german_numbers::integer(s.comparisons),
                 watch::countsMoves(algorithm) ? tr("Verschiebungen") : tr("Vertauschungen"),
                 german_numbers::integer(s.exchanges), german_numbers::integer(s.pass),
                 german_numbers::integer(s.step),
                 german_numbers::locale().toString(elapsedNs / 1e9, 'f', 1));
    // What the pass works on, where the picture shows it only by colour; places from 1, as
    // the window counts elements.
    if (s.gap > 0)
        text += tr("    Abstand: %1").arg(s.gap);
    if (s.rangeLo >= 0)
        text += tr("    Bereich: %1 bis %2").arg(s.rangeLo + 1).arg(s.rangeHi);
    if (s.bucket >= 0)
        text += tr("    Eimer: %1").arg(s.bucket + 1);
    if (s.runsLo >= 0)
        text += tr("    Folgen: %1 bis %2 und %3 bis %4")
                    .arg(s.runsLo + 1)
                    .arg(s.runsMid)
                    .arg(s.runsMid + 1)
                    .arg(s.runsHi);
    if (s.finished) {
        // The counting run of the same array, as the window's comparison counts it.
        std::vector<std::int32_t> copy = m_animation->input();
        core::SortWorkspace workspace;
        core::OperationCounter counter;
        core::sortRun(algorithm, copy.data(), static_cast<int>(copy.size()), workspace, counter);
        text += counter.comparisons == s.comparisons && counter.exchanges == s.exchanges
                    ? tr("    – fertig, wie gezählt")
                    : tr("    – fertig, aber gezählt: %1 und %2")
                          .arg(german_numbers::integer(counter.comparisons),
                               german_numbers::integer(counter.exchanges));
    }
    m_counters->setText(text);
    m_step->setEnabled(!s.finished);
    m_nextPass->setEnabled(!s.finished);
}

void WatchDialog::updateLegend()
{
    while (QLayoutItem* item = m_legend->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const core::Algorithm algorithm = m_animation->algorithm();
    int row = 0;
    for (int c = 0; c < watch::BarColourCount; ++c) {
        const auto colour = static_cast<watch::BarColour>(c);
        const char* meaning = watch::meaningOf(colour, algorithm);
        if (meaning == nullptr)
            continue;
        auto* swatch = new QLabel(this);
        swatch->setFixedSize(18, 14);
        swatch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #404040;")
                                  .arg(QColor(watch::rgbOf(colour)).name()));
        m_legend->addWidget(swatch, row, 0);
        m_legend->addWidget(new QLabel(QString::fromUtf8(meaning), this), row, 1);
        ++row;
    }
    if (watch::showsSecondField(algorithm)) {
        auto* note = new QLabel(tr("unten: das zweite Feld"), this);
        m_legend->addWidget(note, row, 0, 1, 2);
    }
}

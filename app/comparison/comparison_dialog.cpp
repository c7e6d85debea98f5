/*
 * Runs a timed comparison of the sorting algorithms on copies of the user's arrays and shows it as
 * a table of medians and two bar charts, with a second tab for the growth sweep. The constructor
 * builds the controls, fills the table with placeholder rows and sizes the window. start() creates
 * a ComparisonWorker whose progressed and finished signals reach showProgress and showResult; the
 * growth tab's own signals reach the same showProgress and showGrowth. A non-null m_worker, or a
 * running growth part, is what isRunning reports and what updateButtons disables the controls by.
 * Results keep the counting and implementation choice they were made with, so the table, charts,
 * saving and picture follow the finished run, not the controls' current state.
 */
#include "app/comparison/comparison_dialog.h"

#include "app/comparison/comparison_texts.h"
#include "app/comparison/comparison_worker.h"
#include "app/comparison/growth_part.h"
#include "app/comparison/median_chart.h"
#include "app/files/save_results.h"
#include "app/german_numbers.h"
#include "core/sorting/sort_algorithms.h"
#include "core/text/german_text.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <utility>

using comparison_texts::caption;
using comparison_texts::choiceText;
using comparison_texts::named;
using comparison_texts::rowCaptionFor;
using comparison_texts::secondsText;

namespace {

// The table's columns in display order; ColumnCount sizes both Headers and the table, so a new
// column needs a row in Headers at the same index.
enum Column {
    NameColumn,
    RunsColumn,
    MinimumColumn,
    MedianColumn,
    MaximumColumn,
    SumColumn,
    FactorColumn,
    TextbookFactorColumn,
    ComparisonsColumn,
    ExchangesColumn,
    CheckColumn,
    ColumnCount
};

// clang-format off
const char* const Headers[ColumnCount][2] = {
    {"Algorithmus",              "die Algorithmen nach dem Median ihrer Laufzeiten, der schnellste zuerst"},
    {"Läufe",                    "wie viele Felder der Algorithmus sortiert hat"},
    {"Minimum",                  "die kürzeste Laufzeit"},
    {"Median",                   "die mittlere Laufzeit: die Hälfte der Läufe war kürzer"},
    {"Maximum",                  "die längste Laufzeit"},
    {"Summe",                    "alle Laufzeiten zusammen"},
    {"Faktor",                   "der Median geteilt durch den Median des schnellsten Algorithmus"},
    {"Lehrbuch ÷\noptimiert",    "der Median der Lehrbuch-Implementierung des Algorithmus geteilt durch den Median seiner optimierten"},
    {"Vergleiche\n(Median)",     "Vergleiche zweier Elemente je Lauf, Median über die Felder"},
    {"Vertauschungen\n(Median)", "Vertauschungen oder Umsetzungen von Elementen je Lauf, Median über die Felder"},
    {"Prüfung",                  "ob jedes Ergebnis aufsteigend sortiert ist und dieselben Werte enthält"},
};
// clang-format on

const QColor FailedColour(200, 0, 0);
// The counts chart's two series, comparisons and exchanges, in the order its bars carry their
// values.
const QColor ComparisonsColour(0, 110, 60);
const QColor ExchangesColour(230, 150, 0);
// The one colour of every duration bar; the textbook series differs from the optimised only by its
// pattern.
const QColor DurationColour(0, 0, 160);
// The textbook runs' bars: the optimised runs' colour, hatched.
constexpr Qt::BrushStyle TextbookPattern = Qt::BDiagPattern;

// The picture of the charts: the durations' chart, and the counts' beside it when counted.
constexpr QSize DurationPicture{640, 360};
// The counts' picture goes beside the durations' and widens the saved picture only when the shown
// records were counted.
constexpr QSize CountPicture{400, 360};
// Pixels above the charts for the title and subtitle; paintPicture moves every chart down by this
// much.
constexpr int PictureHeading = 44;
// The title bar and frame a window manager adds, at most.
constexpr int WindowFrameAllowance = 40;
// The table's rows shown at the least when it must scroll.
constexpr int MinimumRowsShown = 4;
// The dialog's height where the screen has room for it.
constexpr int PreferredHeight = 940;

// Nanoseconds as the core's duration text; the integer goes to a double for its formatter.
QString durationText(std::int64_t nanoseconds)
{
    return QString::fromStdString(core::durationText(double(nanoseconds)));
}

// Seconds as "noch etwa 12 s" or "noch etwa 3 min 05 s".
QString remainingText(qint64 milliseconds)
{
    // Rounds up to whole seconds and never below one: 61 500 ms gives (61 500 + 999) / 1000 = 62,
    // shown as "noch etwa 1 min 02 s"; 0 ms gives 1 s.
    const qint64 seconds = std::max<qint64>(1, (milliseconds + 999) / 1000);
    if (seconds < 60)
        return QStringLiteral("noch etwa %1 s").arg(seconds);
    return QStringLiteral("noch etwa %1 min %2 s")
        .arg(seconds / 60)
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// The recorded choice starts as the settings' choice, so the placeholder rows, the hidden count
// columns and the counts chart match the controls before any run.
ComparisonDialog::ComparisonDialog(const core::ArrayTable& table, core::ComparisonSettings settings,
                                   const QString& presortCaption,
                                   save_file::FileNameSource fileNames, QWidget* parent)
    : QDialog(parent), m_table(table), m_settings(settings), m_fileNames(std::move(fileNames))
{
    setObjectName(QStringLiteral("ComparisonDialog"));
    setWindowTitle(tr("Vergleich der Sortieralgorithmen"));
    createControls(presortCaption);
    setCounting(settings.count);
    setImplementations(settings.implementations);
    m_recordsCounted = settings.count;
    m_recordsImplementations = settings.implementations;
    m_countChart->setVisible(m_recordsCounted);
    // Placeholder rows with names only, since no records exist yet.
    fillTable({});
    // Narrower, the chart's labels would run into each other; the height the table's rows and
    // the charts need is the layout's.
    setMinimumWidth(600);
    // Taller where the screen allows: eighteen rows, or growth's charts with their legends.
    resize(900, std::clamp(screen()->availableGeometry().height() - WindowFrameAllowance, 720,
                           PreferredHeight));
}

ComparisonDialog::~ComparisonDialog()
{
    // The threads of the comparison and of the sweep must be gone before the widgets they
    // report to.
    if (m_worker)
        m_worker->stop();
    // The growth part is created in createControls and so always exists, unlike the worker.
    m_growthPart->stop();
}

void ComparisonDialog::createControls(const QString& presortCaption)
{
    auto* layout = new QVBoxLayout(this);

    // The element count as a German integer, shared by both wordings below.
    const QString elements = german_numbers::integer(std::uint64_t(m_settings.elements));
    // One array gets a sentence of its own; more arrays name their range and that the order
    // changes per array.
    const QString what =
        m_settings.arrays == 1
            ? tr("Eine Kopie von Feld 1 (%1 Elemente, Vorsortierung „%2“) wird mit jedem der "
                 "neun Algorithmen sortiert.")
                  .arg(elements, presortCaption)
            : tr("Kopien der Felder 1 bis %1 (je %2 Elemente, Vorsortierung „%3“) werden mit "
                 "jedem der neun Algorithmen sortiert, die Reihenfolge wechselt von Feld zu Feld.")
                  .arg(german_numbers::integer(std::uint64_t(m_settings.arrays)), elements,
                       presortCaption);
    // Kept without the sentence about the check: paintPicture uses it as the picture's subtitle.
    m_what = what;
    m_about =
        new QLabel(what + tr(" Jeder Lauf wird geprüft: aufsteigend, mit denselben Werten."), this);
    m_about->setWordWrap(true);
    layout->addWidget(m_about);

    m_count = named<QCheckBox>("count", tr("Vergleiche und Vertauschungen &zählen"), this);
    m_count->setToolTip(tr("Gezählt wird in eigenen Läufen vor den gemessenen, so dass die "
                           "Zeitmessung unberührt bleibt."));
    layout->addWidget(m_count);

    auto* implementationRow = new QHBoxLayout;
    implementationRow->addWidget(new QLabel(tr("Implementierung:"), this));
    // clang-format off
    const std::pair<const char*, QString> implementationButtons[] = {
        {"optimised", tr("o&ptimiert")},
        {"textbook",  tr("Le&hrbuch")},
        {"both",      tr("&beide")},
    };
    // clang-format on
    for (const auto& [name, text] : implementationButtons) {
        // implementations() casts a button's index to ImplementationChoice and setImplementations
        // indexes by it, so this list's order must follow that enum.
        auto* button = named<QRadioButton>(name, text, this);
        m_implementations.append(button);
        implementationRow->addWidget(button);
    }
    // Radio buttons in one parent are exclusive together; the axis' pair lives in another.
    auto* group = new QButtonGroup(this);
    for (QRadioButton* button : m_implementations)
        group->addButton(button);
    implementationRow->addStretch(1);
    layout->addLayout(implementationRow);
    auto* implementationMeaning =
        new QLabel(tr("Lehrbuch: die Definition, wie ein Lehrbuch sie schreibt; optimiert: die "
                      "schnellen Kernels dieses Programms."),
                   this);
    implementationMeaning->setObjectName(QStringLiteral("implementationMeaning"));
    implementationMeaning->setWordWrap(true);
    layout->addWidget(implementationMeaning);

    // The bar shows no text; the status label below carries the count and the estimate.
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setTextVisible(false);
    layout->addWidget(m_progress);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    // Only the headers are set here; fillTable sets the rows and hides the columns the records
    // lack.
    m_tableView = new QTableWidget(0, ColumnCount, this);
    m_tableView->setObjectName(QStringLiteral("table"));
    for (int column = 0; column < ColumnCount; ++column) {
        auto* header = new QTableWidgetItem(QString::fromUtf8(Headers[column][0]));
        header->setToolTip(QString::fromUtf8(Headers[column][1]));
        m_tableView->setHorizontalHeaderItem(column, header);
    }
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setAlternatingRowColors(true);
    m_tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tableView->horizontalHeader()->setStretchLastSection(true);
    m_tableView->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // fitTableToRows turns the vertical scroll bar on only when the screen cannot hold all rows.
    m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Whether the columns need a horizontal scroll bar changes with the dialog's width; the
    // scroll bar learns it while the dialog is laid out, which must end before the table's
    // height changes again.
    connect(m_tableView->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            &ComparisonDialog::fitTableToRows, Qt::QueuedConnection);

    // Holds the axis choice and both charts, so the table's layout can give them all its spare
    // height.
    auto* chartPane = new QWidget(this);
    auto* chartLayout = new QVBoxLayout(chartPane);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    auto* axisRow = new QHBoxLayout;
    axisRow->addWidget(new QLabel(tr("Achse des Diagramms:"), chartPane));
    m_linear = named<QRadioButton>("linear", tr("&linear"), chartPane);
    m_logarithmic = named<QRadioButton>("logarithmic", tr("l&ogarithmisch"), chartPane);
    m_linear->setChecked(true);
    axisRow->addWidget(m_linear);
    axisRow->addWidget(m_logarithmic);
    axisRow->addStretch(1);
    chartLayout->addLayout(axisRow);
    auto* charts = new QHBoxLayout;
    m_chart = new MedianChart(MedianChart::Quantity::Duration, chartPane);
    m_chart->setObjectName(QStringLiteral("chart"));
    // Stretch 3 against the counts chart's 2: the durations take three fifths of the width.
    charts->addWidget(m_chart, 3);
    // Its rows stand beside the durations' rows of the same algorithms.
    m_countChart = new MedianChart(MedianChart::Quantity::Count, chartPane);
    m_countChart->setObjectName(QStringLiteral("countChart"));
    // The counts chart leaves out the algorithm names, which the durations chart beside it already
    // shows.
    m_countChart->setLabelsShown(false);
    m_countChart->setSeries(
        {{tr("Vergleiche"), ComparisonsColour}, {tr("Vertauschungen"), ExchangesColour}});
    charts->addWidget(m_countChart, 2);
    chartLayout->addLayout(charts, 1);

    // The table shows all its rows; the charts take the rest of the height.
    auto* comparisonPart = new QWidget(this);
    auto* comparisonLayout = new QVBoxLayout(comparisonPart);
    comparisonLayout->addWidget(m_tableView);
    comparisonLayout->addWidget(chartPane, 1);
    // Tab 0 is the comparison, tab 1 the growth sweep; growthShown and startGrowth rely on that
    // index.
    m_parts = new QTabWidget(this);
    m_parts->setObjectName(QStringLiteral("parts"));
    m_parts->addTab(comparisonPart, tr("&Vergleich"));
    m_growthPart = new GrowthPart(m_settings, this);
    // The sweep reports through the same showProgress as the worker, and showProgress tells them
    // apart by whether the sweep runs.
    connect(m_growthPart, &GrowthPart::startRequested, this, &ComparisonDialog::startGrowth);
    connect(m_growthPart, &GrowthPart::progressed, this, &ComparisonDialog::showProgress);
    connect(m_growthPart, &GrowthPart::ended, this, &ComparisonDialog::showGrowth);
    m_parts->addTab(m_growthPart, tr("&Wachstum"));
    // Switching tabs re-enables the save buttons, since whether there is anything to save depends
    // on the tab shown.
    connect(m_parts, &QTabWidget::currentChanged, this, &ComparisonDialog::updateButtons);
    layout->addWidget(m_parts, 1);

    auto* buttons = new QHBoxLayout;
    m_restart = named<QPushButton>("restart", tr("&Neu vergleichen"), this);
    m_cancel = named<QPushButton>("cancel", tr("&Abbrechen"), this);
    m_save = named<QPushButton>("save", tr("&Speichern …"), this);
    m_saveChart = named<QPushButton>("saveChart", tr("&Diagramm speichern …"), this);
    m_close = named<QPushButton>("close", tr("S&chließen"), this);
    buttons->addWidget(m_restart);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_saveChart);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    connect(m_restart, &QPushButton::clicked, this, &ComparisonDialog::start);
    // The worker is cancelled if one exists, else a running sweep; with nothing running the lambda
    // returns before touching the status. m_stopping keeps showProgress from overwriting the
    // cancel message until the result arrives.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_worker)
            m_worker->cancel();
        else if (m_growthPart->isRunning())
            m_growthPart->cancel();
        else
            return;
        m_stopping = true;
        m_status->setText(tr("Wird nach dem laufenden Lauf abgebrochen …"));
        m_cancel->setEnabled(false);
    });
    connect(m_save, &QPushButton::clicked, this, &ComparisonDialog::saveRuns);
    connect(m_saveChart, &QPushButton::clicked, this, &ComparisonDialog::saveChart);
    // Closing goes through reject, which stops the threads before the dialog hides.
    connect(m_close, &QPushButton::clicked, this, &ComparisonDialog::reject);
    // Both charts follow only the logarithmic button: the two axis buttons are exclusive, so its
    // toggled signal also reports a switch back to linear.
    connect(m_logarithmic, &QRadioButton::toggled, m_chart, &MedianChart::setLogarithmic);
    connect(m_logarithmic, &QRadioButton::toggled, m_countChart, &MedianChart::setLogarithmic);
}

const core::GrowthResult& ComparisonDialog::growth() const
{
    return m_growthPart->result();
}

const core::GrowthSettings& ComparisonDialog::growthSettings() const
{
    return m_growthPart->settings();
}

void ComparisonDialog::setGrowthBudget(int seconds)
{
    m_growthPart->setBudget(seconds);
}

// True when the growth tab is the one shown.
bool ComparisonDialog::growthShown() const
{
    return m_parts->currentIndex() == 1;
}

// Ignored while the comparison or a sweep runs; the growth tab comes to the front so its progress
// is seen.
void ComparisonDialog::startGrowth()
{
    if (isRunning())
        return;
    m_stopping = false;
    m_growthPart->start(implementations(), counting());
    m_parts->setCurrentIndex(1);
    updateButtons();
}

// The sweep's summary replaces the progress text, and growthEnded tells the dialog's owner.
void ComparisonDialog::showGrowth(const QString& summary)
{
    m_status->setText(summary);
    updateButtons();
    emit growthEnded();
}

// Both adjustments depend on the new width and height, so they run on every resize.
void ComparisonDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A wrapped text counts as one line in the dialog's minimum height; as many lines as it
    // takes at this width keep the table from being squeezed onto the charts.
    m_about->setMinimumHeight(m_about->heightForWidth(m_about->width()));
    // A dialog that grew past the screen's bottom (the table's rows) moves up, so that its
    // buttons stay on the screen.
    // Once the window system has taken the new size.
    QTimer::singleShot(0, this, [this] {
        const QRect available = screen()->availableGeometry();
        const QRect frame = frameGeometry();
        // Example: with the available area's bottom at 1079 and a frame 900 high, the dialog moves
        // to y = 1080 − 900 = 180; a frame taller than the screen stops at the area's top.
        if (isVisible() && frame.bottom() > available.bottom())
            move(frame.x(), std::max(available.top(), available.bottom() + 1 - frame.height()));
    });
}

// A comparison runs exactly while m_worker is set: start sets it, showResult and reject clear it.
bool ComparisonDialog::isRunning() const
{
    return m_worker != nullptr || m_growthPart->isRunning();
}

bool ComparisonDialog::counting() const
{
    return m_count->isChecked();
}

void ComparisonDialog::setCounting(bool count)
{
    m_count->setChecked(count);
}

// The first checked button's index becomes the choice; with none checked, Optimised.
core::ImplementationChoice ComparisonDialog::implementations() const
{
    for (int k = 0; k < m_implementations.size(); ++k)
        if (m_implementations[k]->isChecked())
            return static_cast<core::ImplementationChoice>(k);
    return core::ImplementationChoice::Optimised;
}

// Precondition: choice lies within the three buttons' indices, since no bound is checked.
void ComparisonDialog::setImplementations(core::ImplementationChoice choice)
{
    m_implementations[static_cast<int>(choice)]->setChecked(true);
}

// The controls' choice is copied into m_settings and into the recorded choice before the worker is
// made, so the placeholders and hidden columns fit the run that starts. The clock starts before
// the worker so the estimate covers every run.
void ComparisonDialog::start()
{
    if (isRunning())
        return;
    m_settings.count = counting();
    m_settings.implementations = implementations();
    m_stopping = false;
    m_records.clear();
    m_recordsCounted = m_settings.count;
    m_recordsImplementations = m_settings.implementations;
    fillTable({});
    m_chart->setBars({});
    m_countChart->setBars({});
    m_countChart->setVisible(m_recordsCounted);
    m_worker = new ComparisonWorker(m_table, m_settings, m_hooks, this);
    connect(m_worker, &ComparisonWorker::progressed, this, &ComparisonDialog::showProgress);
    connect(m_worker, &ComparisonWorker::finished, this, &ComparisonDialog::showResult);
    showProgress(0, core::comparisonRunCount(m_settings));
    m_clock.start();
    m_worker->start();
    updateButtons();
}

// The worker is stopped and deleted at once here; showResult instead defers the deletion because
// it runs from the worker's own signal.
void ComparisonDialog::reject()
{
    if (m_worker) {
        m_worker->stop();
        delete m_worker;
        m_worker = nullptr;
    }
    m_growthPart->stop();
    QDialog::reject();
}

// A range of 0 to 0 would turn the bar into a busy indicator; at least 1 keeps it a plain bar when
// total is 0.
void ComparisonDialog::showProgress(int done, int total)
{
    m_progress->setRange(0, std::max(total, 1));
    m_progress->setValue(done);
    if (m_growthPart->isRunning() && !m_stopping) {
        // Larger sizes take longer: the time so far says nothing of what is left.
        m_status->setText(tr("Lauf %1 von %2")
                              .arg(german_numbers::integer(std::uint64_t(done)),
                                   german_numbers::integer(std::uint64_t(total))));
        return;
    }
    if (!m_stopping) {
        QString text = tr("Lauf %1 von %2")
                           .arg(german_numbers::integer(std::uint64_t(done)),
                                german_numbers::integer(std::uint64_t(total)));
        // Example: 10 000 ms after 20 of 90 runs gives 10 000 × 70 / 20 = 35 000 ms, shown as
        // "noch etwa 35 s"; no estimate before the first run or after the last.
        const qint64 elapsed = m_clock.isValid() ? m_clock.elapsed() : 0;
        // Every array takes each algorithm once, so the time per run so far carries on.
        if (done > 0 && done < total && elapsed > 0)
            text += QStringLiteral(", ") + remainingText(elapsed * (total - done) / done);
        m_status->setText(text);
    }
}

// m_worker is cleared first so isRunning is false when the buttons are updated below.
void ComparisonDialog::showResult()
{
    ComparisonWorker* worker = std::exchange(m_worker, nullptr);
    m_records = worker->records();
    // The counting flag comes from the worker's settings, the ones the records were made with.
    m_recordsCounted = worker->settings().count;
    // Deferred until control returns to the event loop, since this slot runs from the worker's
    // finished signal.
    worker->deleteLater();
    const qint64 elapsed = m_clock.elapsed();

    const std::vector<core::ComparisonRow> rows = core::summarizeComparison(m_records);
    fillTable(rows);
    showCharts(rows);
    int failed = 0;
    for (const core::ComparisonRow& row : rows)
        failed += row.failedRuns;

    // Planned runs are arrays × AlgorithmCount × the recorded implementations; with 5 arrays and
    // both implementations that is 5 × AlgorithmCount × 2. Fewer records than that means the run
    // was cancelled.
    const int runs = int(m_records.size());
    const int planned = m_settings.arrays * core::AlgorithmCount *
                        int(core::implementationsOf(m_recordsImplementations).size());
    QString text = runs < planned
                       ? tr("Abgebrochen nach %1 von %2 Läufen")
                             .arg(german_numbers::integer(std::uint64_t(runs)),
                                  german_numbers::integer(std::uint64_t(planned)))
                       : tr("Fertig: %1 Läufe%2 in %3")
                             .arg(german_numbers::integer(std::uint64_t(runs)),
                                  m_recordsCounted ? tr(" und ebenso viele gezählte") : QString(),
                                  secondsText(elapsed));
    if (failed > 0)
        text += tr(", %1 mit fehlgeschlagener Prüfung (rot)")
                    .arg(german_numbers::integer(std::uint64_t(failed)));
    m_status->setText(text);
    updateButtons();
    emit comparisonEnded();
}

// The series list is set first so the legend and the number of values per bar agree with the
// recorded choice.
void ComparisonDialog::showCharts(const std::vector<core::ComparisonRow>& rows)
{
    // One chart row per algorithm, in the order of its faster table row; with both
    // implementations the textbook bar (hatched) stands under the optimised one.
    const bool both = m_recordsImplementations == core::ImplementationChoice::Both;
    const bool textbookOnly = m_recordsImplementations == core::ImplementationChoice::Textbook;
    if (both)
        m_chart->setSeries(
            {{caption(core::Implementation::Optimised), DurationColour},
             {caption(core::Implementation::Textbook), DurationColour, TextbookPattern}});
    else if (textbookOnly)
        m_chart->setSeries(
            {{caption(core::Implementation::Textbook), DurationColour, TextbookPattern}});
    else
        m_chart->setSeries({{QString(), DurationColour}});
    QList<MedianChart::Bar> bars;
    QList<MedianChart::Bar> counts;
    std::vector<core::Algorithm> shown;
    for (const core::ComparisonRow& row : rows) {
        // Rows come per algorithm and implementation; an algorithm met again is skipped, so each
        // has one bar.
        if (std::find(shown.begin(), shown.end(), row.algorithm) != shown.end())
            continue;
        shown.push_back(row.algorithm);
        MedianChart::Bar bar{caption(row.algorithm), {}, false};
        // Array 1's order: the optimised first, as in the legend.
        for (const core::Implementation implementation :
             core::implementationsOf(m_recordsImplementations, 1)) {
            const auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& x) {
                return x.algorithm == row.algorithm && x.implementation == implementation;
            });
            // Cancelled between an algorithm's two runs of array 1, it has one row only.
            bar.values.append(it == rows.end() ? 0.0 : double(it->durations.median));
            // A bar is red when any of its implementations failed a check.
            bar.failed = bar.failed || (it != rows.end() && it->failedRuns > 0);
        }
        bars.append(bar);
        // The counts come from the algorithm's first row, so with both implementations they are
        // those of its faster one.
        counts.append(
            {bar.label, {double(row.medianComparisons), double(row.medianExchanges)}, bar.failed});
    }
    m_chart->setBars(bars);
    m_countChart->setBars(counts);
    m_countChart->setVisible(m_recordsCounted);
}

QString ComparisonDialog::rowCaption(core::Algorithm algorithm,
                                     core::Implementation implementation) const
{
    return rowCaptionFor(algorithm, implementation, m_recordsImplementations);
}

// Called with no rows for placeholders, and with the summarized rows after a run; both keep the
// column visibility in step with the recorded choice.
void ComparisonDialog::fillTable(const std::vector<core::ComparisonRow>& rows)
{
    m_tableView->clearContents();
    m_tableView->setColumnHidden(ComparisonsColumn, !m_recordsCounted);
    m_tableView->setColumnHidden(ExchangesColumn, !m_recordsCounted);
    m_tableView->setColumnHidden(TextbookFactorColumn,
                                 m_recordsImplementations != core::ImplementationChoice::Both);
    if (rows.empty()) {
        // The algorithms in the order of the tabs, until their results are in.
        const std::vector<core::Implementation> implementations =
            core::implementationsOf(m_recordsImplementations);
        // One named row per algorithm and recorded implementation, in algorithm order, with empty
        // cells.
        m_tableView->setRowCount(core::AlgorithmCount * int(implementations.size()));
        int r = 0;
        for (int a = 0; a < core::AlgorithmCount; ++a)
            for (const core::Implementation implementation : implementations)
                m_tableView->setItem(r++, NameColumn,
                                     new QTableWidgetItem(rowCaption(
                                         static_cast<core::Algorithm>(a), implementation)));
        fitTableToRows();
        return;
    }
    // One table row per summary row in the order given; a row with a failed run is red in every
    // cell.
    m_tableView->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const core::ComparisonRow& row = rows[std::size_t(r)];
        const bool failed = row.failedRuns > 0;
        const auto set = [&](int column, const QString& text, Qt::Alignment alignment) {
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(alignment | Qt::AlignVCenter);
            if (failed)
                item->setForeground(FailedColour);
            m_tableView->setItem(r, column, item);
        };
        const auto number = [&](int column, const QString& text) {
            set(column, text, Qt::AlignRight);
        };
        set(NameColumn, rowCaption(row.algorithm, row.implementation), Qt::AlignLeft);
        number(RunsColumn, german_numbers::integer(std::uint64_t(row.runs)));
        number(MinimumColumn, durationText(row.durations.minimum));
        number(MedianColumn, durationText(row.durations.median));
        number(MaximumColumn, durationText(row.durations.maximum));
        number(SumColumn, durationText(row.totalNs));
        number(FactorColumn, german_numbers::significant(row.factor, 2));
        // An empty cell where the row has no textbook factor (0 or less).
        number(TextbookFactorColumn, row.textbookFactor > 0
                                         ? german_numbers::significant(row.textbookFactor, 2)
                                         : QString());
        number(ComparisonsColumn, german_numbers::integer(row.medianComparisons));
        number(ExchangesColumn, german_numbers::integer(row.medianExchanges));
        set(CheckColumn,
            failed ? tr("%1 von %2 fehlgeschlagen")
                         .arg(german_numbers::integer(std::uint64_t(row.failedRuns)),
                              german_numbers::integer(std::uint64_t(row.runs)))
                   : tr("bestanden"),
            Qt::AlignLeft);
    }
}

// Sets the table to exactly the height of its header and rows, capped by what the screen leaves;
// also queued on the horizontal scroll bar's range changes, since that bar's height joins the sum.
void ComparisonDialog::fitTableToRows()
{
    m_tableView->resizeRowsToContents();
    int height =
        2 * m_tableView->frameWidth() + m_tableView->horizontalHeader()->sizeHint().height();
    for (int r = 0; r < m_tableView->rowCount(); ++r)
        height += m_tableView->rowHeight(r);
    // Columns wider than the dialog take a scroll bar under the last row, not over it.
    if (m_tableView->horizontalScrollBar()->maximum() > 0)
        height += m_tableView->horizontalScrollBar()->sizeHint().height();
    // Eighteen rows (both implementations) need not fit a small screen beside everything else:
    // then the table takes what the screen leaves, at least a few rows, and scrolls.
    const int others = minimumSizeHint().height() - m_tableView->height();
    // The room is never below the header plus four rows, so a small screen still shows some of the
    // table.
    const int room =
        std::max(screen()->availableGeometry().height() - WindowFrameAllowance - others,
                 m_tableView->horizontalHeader()->sizeHint().height() +
                     MinimumRowsShown * m_tableView->rowHeight(0));
    const bool scrolls = height > room;
    m_tableView->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded
                                                    : Qt::ScrollBarAlwaysOff);
    height = std::min(height, room);
    // Returning when nothing changes keeps the queued rangeChanged call from laying out again for
    // nothing.
    if (height == m_tableView->height())
        return;
    m_tableView->setFixedHeight(height);
    // At once, so that the dialog's minimum grows with the table and never squeezes it onto
    // the charts.
    layout()->activate();
}

// Saves the shown tab's records; nothing happens when that tab has none.
void ComparisonDialog::saveRuns()
{
    const bool growth = growthShown();
    if ((growth ? this->growth().records : m_records).empty())
        return;
    // Algorithm by algorithm, run by run, as the batch runner writes them; a sweep size by size.
    std::vector<core::RunRecord> runs = growth ? this->growth().records : m_records;
    // A stable sort on a copy, by size, algorithm, implementation, then run number; the dialog's
    // own order is kept for the table.
    std::stable_sort(
        runs.begin(), runs.end(), [](const core::RunRecord& x, const core::RunRecord& y) {
            if (x.elements != y.elements)
                return x.elements < y.elements;
            if (x.algorithm != y.algorithm)
                return x.algorithm < y.algorithm;
            return x.implementation != y.implementation ? x.implementation < y.implementation
                                                        : x.run < y.run;
        });
    // The counting flag comes from the sweep's settings or from the recorded comparison, as the
    // saved records were made.
    if (growth)
        save_file::saveRuns(this, m_fileNames, tr("Läufe der Wachstumsmessung speichern"),
                            QStringLiteral("wachstum"), runs, growthSettings().count);
    else
        save_file::saveRuns(this, m_fileNames, tr("Läufe des Vergleichs speichern"),
                            QStringLiteral("vergleich"), runs, m_recordsCounted);
}

// Example: counted comparison records give 640 + 400 = 1040 by 44 + 360 = 404 pixels; uncounted
// ones 640 by 404.
QSize ComparisonDialog::pictureSize() const
{
    if (growthShown()) {
        const QSize growth = m_growthPart->pictureSize();
        return {growth.width(), PictureHeading + growth.height()};
    }
    const int width = DurationPicture.width() + (m_recordsCounted ? CountPicture.width() : 0);
    return {width, PictureHeading + DurationPicture.height()};
}

void ComparisonDialog::paintPicture(QPainter& painter) const
{
    const QSize size = pictureSize();
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    QFont title = font();
    title.setBold(true);
    // pixelSize() is −1 for a font sized in points, so such a title is drawn at 13 pixels.
    title.setPixelSize(std::max(title.pixelSize(), 13));
    painter.setFont(title);
    painter.setPen(Qt::black);
    // An 8-pixel margin left and right, 4 at the top, and 36 pixels high: title at its top,
    // subtitle on one line at its bottom.
    const QRect heading(8, 4, size.width() - 16, PictureHeading - 8);
    const bool growth = growthShown();
    painter.drawText(heading, Qt::AlignLeft | Qt::AlignTop,
                     growth ? m_growthPart->pictureTitle()
                            : windowTitle() + QStringLiteral(", ") +
                                  choiceText(m_recordsImplementations));
    painter.setFont(font());
    painter.drawText(heading, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                     growth ? m_growthPart->pictureSubtitle() : m_what);
    // The growth tab paints its own charts below the heading; the comparison's charts are painted
    // at fixed sizes, whatever their size on screen.
    if (growth) {
        m_growthPart->paintPicture(painter, PictureHeading);
        return;
    }
    m_chart->paint(painter, QRect(QPoint(0, PictureHeading), DurationPicture));
    if (m_recordsCounted)
        m_countChart->paint(painter,
                            QRect(QPoint(DurationPicture.width(), PictureHeading), CountPicture));
}

// Nothing to save when the shown tab has no records; the file dialog calls back into paintPicture
// to draw.
void ComparisonDialog::saveChart()
{
    if ((growthShown() ? growth().records : m_records).empty())
        return;
    save_file::savePicture(this, m_fileNames, tr("Diagramm des Vergleichs speichern"),
                           QStringLiteral("vergleich"), pictureSize(),
                           [this](QPainter& painter) { paintPicture(painter); });
}

// Every setting control is off while anything runs, so the recorded choice cannot change under a
// running measurement; saving needs records in the tab shown.
void ComparisonDialog::updateButtons()
{
    const bool running = isRunning();
    m_restart->setEnabled(!running);
    m_cancel->setEnabled(running);
    m_count->setEnabled(!running);
    for (QRadioButton* button : m_implementations)
        button->setEnabled(!running);
    const bool results = !(growthShown() ? growth().records : m_records).empty();
    m_save->setEnabled(!running && results);
    m_saveChart->setEnabled(!running && results);
    m_growthPart->setControlsEnabled(!running);
}

/*
 * Runs a growth sweep of the algorithms on a worker thread and shows its medians in two charts, a
 * table and a status line. start() fixes the sweep's settings from the comparison's settings and
 * the budget spin box, clears the last result and gives core::measureGrowth to a ComparisonWorker,
 * which writes m_pending on its own thread. The worker's finished signal calls showResult(), which
 * moves m_pending into m_result and rebuilds the charts, the table and the summary. fillTable(),
 * leftOutText() and the picture methods read m_result and m_settings together. stop() throws a
 * sweep away without showResult() ever running for it.
 */
#include "app/comparison/growth_part.h"

#include "app/comparison/comparison_texts.h"
#include "app/comparison/comparison_worker.h"
#include "app/comparison/growth_chart.h"
#include "app/german_numbers.h"
#include "core/sorting/sort_algorithms.h"
#include "core/text/german_text.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <algorithm>
#include <iterator>
#include <span>
#include <utility>

using comparison_texts::caption;
using comparison_texts::choiceText;
using comparison_texts::named;
using comparison_texts::rowCaptionFor;
using comparison_texts::secondsText;

namespace {

// The picture of the charts, each; the comparisons' beside the durations' when counted.
constexpr QSize ChartPicture{560, 360};
// The table's rows shown, each up to two lines high.
constexpr int RowsShown = 4;

// The window's six sizes, which the sweep measures.
constexpr int GrowthSizes[] = {10, 100, 200, 500, 1000, 10000};
// The spin box's value at start, within its range of 1 to 3600 seconds.
constexpr int DefaultBudgetSeconds = 60;

// One colour per algorithm in the charts, by tab.
// clang-format off
const QColor AlgorithmColours[core::AlgorithmCount] = {
    {31, 119, 180}, {255, 127, 14}, {44, 160, 44}, {214, 39, 40}, {148, 103, 189},
    {140, 86, 75},  {227, 119, 194}, {90, 90, 90}, {23, 170, 190},
};
// clang-format on

QString estimateText(double nanoseconds)
{
    // Puts the core's text for a predicted time into a QString, for the sizes a sweep skipped.
    return QString::fromStdString(core::estimateText(nanoseconds));
}

// One series' points, smallest size first (a sweep measures a size's points cheapest first).
std::vector<core::GrowthPoint> pointsBySize(std::span<const core::GrowthPoint> points,
                                            core::Algorithm algorithm,
                                            core::Implementation implementation)
{
    // copy_if keeps only the points of this algorithm and implementation, and stable_sort orders
    // them by size while keeping points of equal size in the order they were measured.
    std::vector<core::GrowthPoint> series;
    std::copy_if(points.begin(), points.end(), std::back_inserter(series),
                 [&](const core::GrowthPoint& p) {
                     return p.algorithm == algorithm && p.implementation == implementation;
                 });
    std::stable_sort(series.begin(), series.end(),
                     [](const auto& x, const auto& y) { return x.elements < y.elements; });
    return series;
}

// An algorithm's counts over the sizes: the same for both implementations, so from the one
// measured at the most sizes (either may have been left out where the other was not).
std::vector<core::SizePoint> countSeries(std::span<const core::GrowthPoint> points,
                                         core::Algorithm algorithm, core::GrowthQuantity quantity)
{
    // The strict comparison keeps the optimised series on a tie: with six sizes each, it wins;
    // with four optimised and six textbook sizes, the textbook's is returned. If neither
    // implementation has points, the result is empty.
    std::vector<core::SizePoint> longest;
    for (const core::Implementation implementation :
         {core::Implementation::Optimised, core::Implementation::Textbook}) {
        std::vector<core::SizePoint> series =
            core::growthSeries(points, algorithm, implementation, quantity);
        if (series.size() > longest.size())
            longest = std::move(series);
    }
    return longest;
}

// The sizes at which an algorithm was timed but not counted: the budget did not reach their
// counting runs. A count of 0 (Index-Sort compares nothing) is counted all the same.
std::vector<int> uncountedSizes(std::span<const core::GrowthPoint> points,
                                core::Algorithm algorithm)
{
    // Sizes go in the window's order, so the result is ascending.
    std::vector<int> sizes;
    for (const int n : GrowthSizes) {
        // Asks whether any point of this algorithm at size n meets the condition, whichever
        // implementation measured it.
        const auto at = [&](auto condition) {
            return std::any_of(points.begin(), points.end(), [&](const core::GrowthPoint& p) {
                return p.algorithm == algorithm && p.elements == n && condition(p);
            });
        };
        // A size counts as uncounted only if some point there has runs but none of its points is
        // counted; a skipped size with no runs is not listed.
        if (at([](const auto& p) { return p.runs > 0; }) &&
            !at([](const auto& p) { return p.counted; }))
            sizes.push_back(n);
    }
    return sizes;
}

} // namespace

// The description, the budget row, the status line, the table and the two charts are laid out top
// to bottom; only the charts' row stretches.
GrowthPart::GrowthPart(const core::ComparisonSettings& comparison, QWidget* parent)
    : QWidget(parent), m_comparison(comparison)
{
    auto* layout = new QVBoxLayout(this);
    QStringList sizes;
    for (const int n : GrowthSizes)
        sizes << german_numbers::integer(std::uint64_t(n));
    // The same substitution nextSettings() makes, so that the text names the presort mode the
    // sweep will actually use.
    const core::PresortMode presort =
        m_comparison.presort == core::Loaded ? core::PresortMode::Random : m_comparison.presort;
    // The last arg() fills %3 with the joined sizes and %4 with the number of arrays per size.
    auto* about = new QLabel(
        tr("Misst die Algorithmen an eigenen Feldern (Vorsortierung „%1“, Startwert %2) mit %3 "
           "Elementen, je %4 Läufe, und zeigt, wie der Median über n wächst: auf "
           "logarithmischen Achsen ist die Steigung einer Linie ihr Exponent. Was das Zeitbudget "
           "überschreiten würde, wird ausgelassen. Die Felder des Fensters bleiben unberührt.")
            .arg(QString::fromUtf8(core::PresortCaptions[std::size_t(presort)]))
            .arg(m_comparison.seed)
            .arg(sizes.join(QStringLiteral(", ")),
                 german_numbers::integer(std::uint64_t(m_comparison.arrays))),
        this);
    about->setWordWrap(true);
    layout->addWidget(about);

    auto* row = new QHBoxLayout;
    auto* budgetLabel = new QLabel(tr("Ze&itbudget:"), this);
    m_budget = new QSpinBox(this);
    m_budget->setObjectName(QStringLiteral("budget"));
    // With this range, budgetNs in nextSettings() lies between 1e9 and 3.6e12.
    m_budget->setRange(1, 3600);
    m_budget->setValue(DefaultBudgetSeconds);
    // A non-breaking space, so the unit never wraps away from the number.
    m_budget->setSuffix(QStringLiteral("\u00a0s"));
    // The buddy makes the label's Alt shortcut focus the spin box.
    budgetLabel->setBuddy(m_budget);
    m_measure = named<QPushButton>("measureGrowth", tr("Wachstum &messen"), this);
    row->addWidget(budgetLabel);
    row->addWidget(m_budget);
    row->addWidget(m_measure);
    row->addStretch(1);
    layout->addLayout(row);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("growthStatus"));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    // Starts with no rows or columns; fillTable() sets both each time it runs.
    m_table = new QTableWidget(0, 0, this);
    m_table->setObjectName(QStringLiteral("growthTable"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // What was left out is one line per row, ending in "…" where the column is too narrow (its
    // tool tip has it whole): wrapped, it would be cut off at the row's height.
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->verticalHeader()->hide();
    // A few rows, and scrolling: the charts need the height more.
    m_table->setMaximumHeight(m_table->horizontalHeader()->sizeHint().height() +
                              RowsShown * m_table->fontMetrics().height() * 2 +
                              2 * m_table->frameWidth());
    layout->addWidget(m_table);

    auto* charts = new QHBoxLayout;
    // The comparisons' chart stays hidden until start() shows it for a counting sweep.
    m_chart = new GrowthChart(GrowthChart::Quantity::Duration, this);
    m_chart->setObjectName(QStringLiteral("growthChart"));
    m_countChart = new GrowthChart(GrowthChart::Quantity::Comparisons, this);
    m_countChart->setObjectName(QStringLiteral("growthCountChart"));
    m_countChart->setVisible(false);
    charts->addWidget(m_chart, 1);
    charts->addWidget(m_countChart, 1);
    layout->addLayout(charts, 1);

    // Shows the budget only while no sweep runs and none has a result, so it never overwrites a
    // sweep's progress or summary; secondsText takes milliseconds, hence the factor of 1000.
    const auto showBudget = [this] {
        if (!isRunning() && m_result.points.empty())
            m_status->setText(tr("Höchstens %1: was länger dauern würde, wird ausgelassen.")
                                  .arg(secondsText(qint64(m_budget->value()) * 1000)));
    };
    connect(m_budget, &QSpinBox::valueChanged, this, showBudget);
    // Called once here, so the status line has the budget before the spin box is first changed.
    showBudget();
    // The button only asks: the dialog answers by calling start() with its own choices.
    connect(m_measure, &QPushButton::clicked, this, &GrowthPart::startRequested);
}

GrowthPart::~GrowthPart()
{
    // The sweep's thread must be gone before the part it reports to.
    if (m_worker)
        m_worker->stop();
}

void GrowthPart::setBudget(int seconds)
{
    m_budget->setValue(seconds);
}

void GrowthPart::setControlsEnabled(bool enabled)
{
    m_measure->setEnabled(enabled);
    m_budget->setEnabled(enabled);
}

// Each sweep gets the window's six sizes and as many runs per size as the comparison had arrays;
// 60 seconds in the spin box become a budgetNs of 6e10.
core::GrowthSettings GrowthPart::nextSettings(core::ImplementationChoice implementations,
                                              bool count) const
{
    core::GrowthSettings settings;
    settings.sizes.assign(std::begin(GrowthSizes), std::end(GrowthSizes));
    settings.runs = m_comparison.arrays;
    // Loaded arrays have no mode to draw more of; random ones stand in for them.
    settings.presort =
        m_comparison.presort == core::Loaded ? core::PresortMode::Random : m_comparison.presort;
    settings.seed = m_comparison.seed;
    settings.implementations = implementations;
    settings.count = count;
    settings.budgetNs = double(m_budget->value()) * 1e9;
    return settings;
}

void GrowthPart::start(core::ImplementationChoice implementations, bool count)
{
    // The settings come first, so that fillTable() below already uses the new implementations and
    // counting choice.
    m_settings = nextSettings(implementations, count);
    // With the result cleared, fillTable() leaves only the headers until showResult() runs.
    m_result = {};
    m_chart->setLines({});
    m_countChart->setLines({});
    m_countChart->setVisible(m_settings.count);
    fillTable();
    // The lambda copies the settings, so the running thread never reads m_settings; it writes
    // m_pending, which showResult() reads only after the worker's finished signal.
    m_worker = new ComparisonWorker(
        [this, settings = m_settings](const std::atomic<bool>& cancel,
                                      const std::function<void(int, int)>& progress) {
            m_pending = core::measureGrowth(settings, cancel, progress);
        },
        this);
    connect(m_worker, &ComparisonWorker::progressed, this, &GrowthPart::progressed);
    connect(m_worker, &ComparisonWorker::finished, this, &GrowthPart::showResult);
    // Reports zero of the sweep's total runs before the thread starts, so the dialog's progress
    // bar starts from empty.
    emit progressed(0, core::growthRunCount(m_settings));
    m_status->setText(
        tr("Misst, höchstens %1 …").arg(secondsText(qint64(m_settings.budgetNs / 1e6))));
    // Started just before the worker, so the elapsed time in showResult() covers the sweep alone.
    m_clock.start();
    m_worker->start();
}

void GrowthPart::cancel()
{
    // Only asks the worker to cancel and does not wait; showResult() still runs when it finishes.
    if (m_worker)
        m_worker->cancel();
}

void GrowthPart::stop()
{
    if (!m_worker)
        return;
    // Because the worker is deleted here and m_worker cleared, showResult() is never reached for
    // this sweep and isRunning() turns false at once.
    m_worker->stop();
    delete m_worker;
    m_worker = nullptr;
}

void GrowthPart::showResult()
{
    // m_worker is cleared first so isRunning() is false from here on; deleteLater is used because
    // this method is called from that worker's own finished signal.
    ComparisonWorker* worker = std::exchange(m_worker, nullptr);
    worker->deleteLater();
    // The result is moved out and m_pending emptied, so a later sweep starts from nothing.
    m_result = std::move(m_pending);
    m_pending = {};
    const qint64 elapsed = m_clock.elapsed();

    QList<GrowthChart::Line> lines;
    QList<GrowthChart::Line> counts;
    const std::vector<core::Implementation> implementations =
        core::implementationsOf(m_settings.implementations);
    // One duration line per algorithm and implementation, and with counting one comparisons line
    // per algorithm, all in the algorithm's colour by tab.
    for (const core::AlgorithmInfo& info : core::Algorithms) {
        const QColor colour = AlgorithmColours[std::size_t(info.algorithm)];
        for (const core::Implementation implementation : implementations)
            // One legend entry per algorithm: the dashes tell the textbook's line.
            lines.append({caption(info.algorithm), colour,
                          implementation == core::Implementation::Textbook,
                          core::growthSeries(m_result.points, info.algorithm, implementation)});
        if (m_settings.count)
            counts.append(
                {caption(info.algorithm), colour, false,
                 countSeries(m_result.points, info.algorithm, core::GrowthQuantity::Comparisons)});
    }
    m_chart->setLines(lines);
    m_countChart->setLines(counts);
    fillTable();

    // skipped and cutShort count points, while failed adds up the failed runs of every point.
    int skipped = 0;
    int cutShort = 0;
    int failed = 0;
    for (const core::GrowthPoint& p : m_result.points) {
        skipped += p.skipped ? 1 : 0;
        // A point that was not skipped but has fewer runs than asked for was cut short by the
        // budget.
        cutShort += !p.skipped && p.runs < m_settings.runs ? 1 : 0;
        failed += p.failedRuns;
    }
    // Complete means a point for every size, algorithm and chosen implementation: with both
    // implementations, twelve points per algorithm.
    const bool complete = m_result.points.size() ==
                          std::size(GrowthSizes) * core::AlgorithmCount * implementations.size();
    QString text = complete ? tr("Fertig in %1").arg(secondsText(elapsed))
                            : tr("Abgebrochen nach %1").arg(secondsText(elapsed));
    if (skipped > 0)
        text += tr(", %1 ausgelassen (Zeitbudget %2, siehe Tabelle)")
                    .arg(skipped)
                    .arg(secondsText(qint64(m_settings.budgetNs / 1e6)));
    if (cutShort > 0)
        text += tr(", %1 nach einem Teil der Läufe beendet").arg(cutShort);
    if (failed > 0)
        text += tr(", %1 Läufe mit fehlgeschlagener Prüfung").arg(failed);
    // The status line and the ended() signal get the same sentence.
    m_status->setText(text + QStringLiteral("."));
    emit ended(text + QStringLiteral("."));
}

void GrowthPart::fillTable()
{
    // A row per line of the durations' chart, and with counting two more per algorithm for its
    // comparisons and exchanges: the local exponent per interval of sizes, and what was left
    // out (sizes with their predicted time, runs the budget cut short, sizes not counted).
    const std::vector<core::Implementation> implementations =
        core::implementationsOf(m_settings.implementations);
    // One column for the name, one per pair of neighbouring sizes (five for six sizes, from 10 →
    // 100 up to 1000 → 10000), and the left-out column last.
    QStringList headers{tr("Algorithmus")};
    for (std::size_t k = 1; k < std::size(GrowthSizes); ++k)
        headers << tr("Exponent\n%1 → %2")
                       .arg(german_numbers::integer(std::uint64_t(GrowthSizes[k - 1])),
                            german_numbers::integer(std::uint64_t(GrowthSizes[k])));
    headers << tr("ausgelassen");
    // clear() removes items and header labels alike, so both are rebuilt here.
    m_table->clear();
    m_table->setColumnCount(int(headers.size()));
    m_table->setHorizontalHeaderLabels(headers);
    // With both implementations and counting, an algorithm takes four rows: two for durations,
    // then comparisons and exchanges.
    const int rowsPerAlgorithm = int(implementations.size()) + (m_settings.count ? 2 : 0);
    m_table->setRowCount(m_result.points.empty() ? 0 : core::AlgorithmCount * rowsPerAlgorithm);
    if (m_result.points.empty())
        return;
    int r = 0;
    // Each call writes row r and then advances it, so the order of calls below is the order of the
    // rows.
    const auto addRow = [&](const QString& rowCaption, const std::vector<core::SizePoint>& series,
                            const QStringList& left) {
        const auto set = [&](int column, const QString& text, Qt::Alignment alignment) {
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(alignment | Qt::AlignVCenter);
            // Only the last column's cells get a tool tip, since only that column is cut off with
            // an ellipsis.
            item->setToolTip(column + 1 == m_table->columnCount() ? text : QString());
            m_table->setItem(r, column, item);
        };
        set(0, rowCaption, Qt::AlignLeft);
        // A cell gets an exponent only if localExponents has an entry from exactly that size to
        // the next one; otherwise it shows a dash.
        const std::vector<core::LocalGrowth> growth = core::localExponents(series);
        for (std::size_t k = 1; k < std::size(GrowthSizes); ++k) {
            const auto it = std::find_if(growth.begin(), growth.end(), [&](const auto& g) {
                return g.from == GrowthSizes[k - 1] && g.to == GrowthSizes[k];
            });
            set(int(k),
                it == growth.end() ? QStringLiteral("–")
                                   : german_numbers::significant(it->exponent, 2),
                Qt::AlignRight);
        }
        set(int(headers.size()) - 1, left.join(QStringLiteral("; ")), Qt::AlignLeft);
        ++r;
    };
    for (const core::AlgorithmInfo& info : core::Algorithms) {
        for (const core::Implementation implementation : implementations) {
            QStringList left;
            // Each of this series' points that was skipped or cut short adds one entry to the
            // row's last cell, in ascending size.
            for (const core::GrowthPoint& p :
                 pointsBySize(m_result.points, info.algorithm, implementation))
                if (p.skipped)
                    left << tr("%1: geschätzt %2")
                                .arg(german_numbers::integer(std::uint64_t(p.elements)),
                                     estimateText(p.predictedNs));
                else if (p.runs < m_settings.runs)
                    left << tr("%1: %2 von %3 Läufen")
                                .arg(german_numbers::integer(std::uint64_t(p.elements)),
                                     german_numbers::integer(
                                         std::uint64_t(m_settings.runs - p.runs)),
                                     german_numbers::integer(std::uint64_t(m_settings.runs)));
            addRow(rowCaptionFor(info.algorithm, implementation, m_settings.implementations),
                   core::growthSeries(m_result.points, info.algorithm, implementation), left);
        }
        if (!m_settings.count)
            continue;
        // Both count rows of an algorithm share the same list of sizes not counted.
        QStringList uncounted;
        for (const int n : uncountedSizes(m_result.points, info.algorithm))
            uncounted << tr("%1: nicht gezählt").arg(german_numbers::integer(std::uint64_t(n)));
        addRow(tr("%1: Vergleiche").arg(caption(info.algorithm)),
               countSeries(m_result.points, info.algorithm, core::GrowthQuantity::Comparisons),
               uncounted);
        addRow(tr("%1: Vertauschungen").arg(caption(info.algorithm)),
               countSeries(m_result.points, info.algorithm, core::GrowthQuantity::Exchanges),
               uncounted);
    }
}

// Runs the same checks as fillTable(), but as one paragraph for the saved picture; it yields
// nothing when nothing was left out.
QString GrowthPart::leftOutText() const
{
    QStringList series;
    for (const core::AlgorithmInfo& info : core::Algorithms)
        for (const core::Implementation implementation :
             core::implementationsOf(m_settings.implementations)) {
            QStringList sizes;
            for (const core::GrowthPoint& p :
                 pointsBySize(m_result.points, info.algorithm, implementation)) {
                const QString n = german_numbers::integer(std::uint64_t(p.elements));
                if (p.skipped)
                    sizes << tr("%1 (geschätzt %2)").arg(n, estimateText(p.predictedNs));
                else if (p.runs < m_settings.runs)
                    sizes << tr("%1 (nur %2 von %3 Läufen)")
                                 .arg(n, german_numbers::integer(std::uint64_t(p.runs)),
                                      german_numbers::integer(std::uint64_t(m_settings.runs)));
            }
            if (!sizes.isEmpty())
                series << rowCaptionFor(info.algorithm, implementation,
                                        m_settings.implementations) +
                              QStringLiteral(" ") + sizes.join(QStringLiteral(", "));
        }
    QStringList uncounted;
    // Sizes not counted matter only to a counting sweep.
    if (m_settings.count)
        for (const core::AlgorithmInfo& info : core::Algorithms) {
            QStringList sizes;
            for (const int n : uncountedSizes(m_result.points, info.algorithm))
                sizes << german_numbers::integer(std::uint64_t(n));
            if (!sizes.isEmpty())
                uncounted << caption(info.algorithm) + QStringLiteral(" ") +
                                 sizes.join(QStringLiteral(", "));
        }
    QStringList note;
    if (!series.isEmpty())
        note << tr("Ausgelassen (Zeitbudget %1): %2.")
                    .arg(secondsText(qint64(m_settings.budgetNs / 1e6)),
                         series.join(QStringLiteral("; ")));
    if (!uncounted.isEmpty())
        note << tr("Nicht gezählt: %1.").arg(uncounted.join(QStringLiteral("; ")));
    return note.join(QStringLiteral(" "));
}

// Measures the note wrapped at the same width and within the same 8-pixel margins that
// paintPicture() draws it with, plus 8 pixels; with no note the picture is only the charts.
int GrowthPart::noteHeight(int width) const
{
    const QString note = leftOutText();
    if (note.isEmpty())
        return 0;
    return QFontMetrics(font())
               .boundingRect(QRect(0, 0, width - 16, 10000), Qt::TextWordWrap, note)
               .height() +
           8;
}

QString GrowthPart::pictureTitle() const
{
    return tr("Wachstum der Laufzeiten über n") + QStringLiteral(", ") +
           choiceText(m_settings.implementations);
}

QString GrowthPart::pictureSubtitle() const
{
    return tr("Je %1 Läufe, Vorsortierung „%2“, Startwert %3")
        .arg(german_numbers::integer(std::uint64_t(m_settings.runs)),
             QString::fromUtf8(core::PresortCaptions[std::size_t(m_settings.presort)]))
        .arg(m_settings.seed);
}

// 560 pixels wide, or 1120 with the comparisons' chart beside the durations', and 360 pixels high
// plus the note.
QSize GrowthPart::pictureSize() const
{
    const int width = ChartPicture.width() * (m_settings.count ? 2 : 1);
    return {width, ChartPicture.height() + noteHeight(width)};
}

// The charts are painted at the given top, left to right, and the note 4 pixels under them fills
// the rest of the height from pictureSize().
void GrowthPart::paintPicture(QPainter& painter, int top) const
{
    const QSize size = pictureSize();
    m_chart->paint(painter, QRect(QPoint(0, top), ChartPicture));
    if (m_settings.count)
        m_countChart->paint(painter, QRect(QPoint(ChartPicture.width(), top), ChartPicture));
    // What the charts do not show, and why, goes with them into the picture.
    const int noteTop = ChartPicture.height();
    painter.setPen(Qt::black);
    painter.drawText(QRect(8, top + noteTop + 4, size.width() - 16, size.height() - noteTop - 4),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, leftOutText());
}

#include "app/comparison/comparison_dialog.h"

#include "app/comparison/comparison_worker.h"
#include "app/comparison/median_chart.h"
#include "app/files/save_results.h"
#include "app/german_numbers.h"
#include "core/german_text.h"
#include "core/sort_algorithms.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>
#include <utility>

namespace {

enum Column {
    NameColumn,
    RunsColumn,
    MinimumColumn,
    MedianColumn,
    MaximumColumn,
    SumColumn,
    FactorColumn,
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
    {"Vergleiche\n(Median)",     "Vergleiche zweier Elemente je Lauf, Median über die Felder"},
    {"Vertauschungen\n(Median)", "Vertauschungen oder Umsetzungen von Elementen je Lauf, Median über die Felder"},
    {"Prüfung",                  "ob jedes Ergebnis aufsteigend sortiert ist und dieselben Werte enthält"},
};
// clang-format on

const QColor FailedColour(200, 0, 0);
const QColor ComparisonsColour(0, 110, 60);
const QColor ExchangesColour(230, 150, 0);

// The picture of the charts: the durations' chart, and the counts' beside it when counted.
constexpr QSize DurationPicture{640, 360};
constexpr QSize CountPicture{400, 360};
constexpr int PictureHeading = 44;

QString durationText(std::int64_t nanoseconds)
{
    return QString::fromStdString(core::durationText(double(nanoseconds)));
}

// A control that tests and tools find by its name.
template <class T> T* named(const char* name, const QString& text, QWidget* parent)
{
    auto* control = new T(text, parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

QString caption(core::Algorithm algorithm)
{
    return QString::fromUtf8(core::algorithmInfo(algorithm).caption);
}

// Seconds as "noch etwa 12 s" or "noch etwa 3 min 05 s".
QString remainingText(qint64 milliseconds)
{
    const qint64 seconds = std::max<qint64>(1, (milliseconds + 999) / 1000);
    if (seconds < 60)
        return QStringLiteral("noch etwa %1 s").arg(seconds);
    return QStringLiteral("noch etwa %1 min %2 s")
        .arg(seconds / 60)
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString secondsText(qint64 milliseconds)
{
    return german_numbers::significant(double(milliseconds) / 1000.0, 2) + QStringLiteral(" s");
}

} // namespace

ComparisonDialog::ComparisonDialog(const core::ArrayTable& table, core::ComparisonSettings settings,
                                   const QString& presortCaption,
                                   save_file::FileNameSource fileNames, QWidget* parent)
    : QDialog(parent), m_table(table), m_settings(settings), m_fileNames(std::move(fileNames))
{
    setObjectName(QStringLiteral("ComparisonDialog"));
    setWindowTitle(tr("Vergleich der Sortieralgorithmen"));
    createControls(presortCaption);
    setCounting(settings.count);
    m_recordsCounted = settings.count;
    m_countChart->setVisible(m_recordsCounted);
    fillTable({});
    // Narrower, the chart's labels would run into each other; the height the table's rows and
    // the charts need is the layout's.
    setMinimumWidth(600);
    resize(900, 720);
}

ComparisonDialog::~ComparisonDialog()
{
    // The comparison's thread must be gone before the widgets it reports to.
    if (m_worker)
        m_worker->stop();
}

void ComparisonDialog::createControls(const QString& presortCaption)
{
    auto* layout = new QVBoxLayout(this);

    const QString elements = german_numbers::integer(std::uint64_t(m_settings.elements));
    const QString what =
        m_settings.arrays == 1
            ? tr("Eine Kopie von Feld 1 (%1 Elemente, Vorsortierung „%2“) wird mit jedem der "
                 "neun Algorithmen sortiert.")
                  .arg(elements, presortCaption)
            : tr("Kopien der Felder 1 bis %1 (je %2 Elemente, Vorsortierung „%3“) werden mit "
                 "jedem der neun Algorithmen sortiert, die Reihenfolge wechselt von Feld zu Feld.")
                  .arg(german_numbers::integer(std::uint64_t(m_settings.arrays)), elements,
                       presortCaption);
    m_what = what;
    m_about =
        new QLabel(what + tr(" Jeder Lauf wird geprüft: aufsteigend, mit denselben Werten."), this);
    m_about->setWordWrap(true);
    layout->addWidget(m_about);

    m_count = named<QCheckBox>("count", tr("Vergleiche und Vertauschungen &zählen"), this);
    m_count->setToolTip(tr("Gezählt wird in eigenen Läufen vor den gemessenen, so dass die "
                           "Zeitmessung unberührt bleibt."));
    layout->addWidget(m_count);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setTextVisible(false);
    layout->addWidget(m_progress);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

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
    m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Whether the columns need a horizontal scroll bar changes with the dialog's width; the
    // scroll bar learns it while the dialog is laid out, which must end before the table's
    // height changes again.
    connect(m_tableView->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            &ComparisonDialog::fitTableToRows, Qt::QueuedConnection);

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
    charts->addWidget(m_chart, 3);
    // Its rows stand beside the durations' rows of the same algorithms.
    m_countChart = new MedianChart(MedianChart::Quantity::Count, chartPane);
    m_countChart->setObjectName(QStringLiteral("countChart"));
    m_countChart->setLabelsShown(false);
    m_countChart->setSeries(
        {{tr("Vergleiche"), ComparisonsColour}, {tr("Vertauschungen"), ExchangesColour}});
    charts->addWidget(m_countChart, 2);
    chartLayout->addLayout(charts, 1);

    // The table shows all its rows; the charts take the rest of the height.
    layout->addWidget(m_tableView);
    layout->addWidget(chartPane, 1);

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
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (!m_worker)
            return;
        m_worker->cancel();
        m_stopping = true;
        m_status->setText(tr("Wird nach dem laufenden Lauf abgebrochen …"));
        m_cancel->setEnabled(false);
    });
    connect(m_save, &QPushButton::clicked, this, &ComparisonDialog::saveRuns);
    connect(m_saveChart, &QPushButton::clicked, this, &ComparisonDialog::saveChart);
    connect(m_close, &QPushButton::clicked, this, &ComparisonDialog::reject);
    connect(m_logarithmic, &QRadioButton::toggled, m_chart, &MedianChart::setLogarithmic);
    connect(m_logarithmic, &QRadioButton::toggled, m_countChart, &MedianChart::setLogarithmic);
}

void ComparisonDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A wrapped text counts as one line in the dialog's minimum height; as many lines as it
    // takes at this width keep the table from being squeezed onto the charts.
    m_about->setMinimumHeight(m_about->heightForWidth(m_about->width()));
}

bool ComparisonDialog::isRunning() const
{
    return m_worker != nullptr;
}

bool ComparisonDialog::counting() const
{
    return m_count->isChecked();
}

void ComparisonDialog::setCounting(bool count)
{
    m_count->setChecked(count);
}

void ComparisonDialog::start()
{
    if (m_worker)
        return;
    m_settings.count = counting();
    m_stopping = false;
    m_records.clear();
    m_recordsCounted = m_settings.count;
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

void ComparisonDialog::reject()
{
    if (m_worker) {
        m_worker->stop();
        delete m_worker;
        m_worker = nullptr;
    }
    QDialog::reject();
}

void ComparisonDialog::showProgress(int done, int total)
{
    m_progress->setRange(0, std::max(total, 1));
    m_progress->setValue(done);
    if (!m_stopping) {
        QString text = tr("Lauf %1 von %2")
                           .arg(german_numbers::integer(std::uint64_t(done)),
                                german_numbers::integer(std::uint64_t(total)));
        const qint64 elapsed = m_clock.isValid() ? m_clock.elapsed() : 0;
        // Every array takes each algorithm once, so the time per run so far carries on.
        if (done > 0 && done < total && elapsed > 0)
            text += QStringLiteral(", ") + remainingText(elapsed * (total - done) / done);
        m_status->setText(text);
    }
}

void ComparisonDialog::showResult()
{
    ComparisonWorker* worker = std::exchange(m_worker, nullptr);
    m_records = worker->records();
    m_recordsCounted = worker->settings().count;
    worker->deleteLater();
    const qint64 elapsed = m_clock.elapsed();

    const std::vector<core::ComparisonRow> rows = core::summarizeComparison(m_records);
    fillTable(rows);
    QList<MedianChart::Bar> bars;
    QList<MedianChart::Bar> counts;
    int failed = 0;
    for (const core::ComparisonRow& row : rows) {
        const bool rowFailed = row.failedRuns > 0;
        bars.append({caption(row.algorithm), {double(row.durations.median)}, rowFailed});
        counts.append({caption(row.algorithm),
                       {double(row.medianComparisons), double(row.medianExchanges)},
                       rowFailed});
        failed += row.failedRuns;
    }
    m_chart->setBars(bars);
    m_countChart->setBars(counts);
    m_countChart->setVisible(m_recordsCounted);

    const int runs = int(m_records.size());
    const int planned = m_settings.arrays * core::AlgorithmCount;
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

void ComparisonDialog::fillTable(const std::vector<core::ComparisonRow>& rows)
{
    m_tableView->clearContents();
    m_tableView->setColumnHidden(ComparisonsColumn, !m_recordsCounted);
    m_tableView->setColumnHidden(ExchangesColumn, !m_recordsCounted);
    if (rows.empty()) {
        // The nine algorithms in the order of the tabs, until their results are in.
        m_tableView->setRowCount(core::AlgorithmCount);
        for (int r = 0; r < core::AlgorithmCount; ++r)
            m_tableView->setItem(r, NameColumn,
                                 new QTableWidgetItem(caption(static_cast<core::Algorithm>(r))));
        fitTableToRows();
        return;
    }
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
        set(NameColumn, caption(row.algorithm), Qt::AlignLeft);
        number(RunsColumn, german_numbers::integer(std::uint64_t(row.runs)));
        number(MinimumColumn, durationText(row.durations.minimum));
        number(MedianColumn, durationText(row.durations.median));
        number(MaximumColumn, durationText(row.durations.maximum));
        number(SumColumn, durationText(row.totalNs));
        number(FactorColumn, german_numbers::significant(row.factor, 2));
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
    if (height == m_tableView->height())
        return;
    m_tableView->setFixedHeight(height);
    // At once, so that the dialog's minimum grows with the table and never squeezes it onto
    // the charts.
    layout()->activate();
}

void ComparisonDialog::saveRuns()
{
    if (m_records.empty())
        return;
    // Algorithm by algorithm, run by run, as the batch runner writes them.
    std::vector<core::RunRecord> runs = m_records;
    std::sort(runs.begin(), runs.end(), [](const core::RunRecord& x, const core::RunRecord& y) {
        return x.algorithm != y.algorithm ? x.algorithm < y.algorithm : x.run < y.run;
    });
    save_file::saveRuns(this, m_fileNames, tr("Läufe des Vergleichs speichern"),
                        QStringLiteral("vergleich"), runs, m_recordsCounted);
}

QSize ComparisonDialog::pictureSize() const
{
    const int width = DurationPicture.width() + (m_recordsCounted ? CountPicture.width() : 0);
    return {width, PictureHeading + DurationPicture.height()};
}

void ComparisonDialog::paintPicture(QPainter& painter) const
{
    const QSize size = pictureSize();
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    QFont title = font();
    title.setBold(true);
    title.setPixelSize(std::max(title.pixelSize(), 13));
    painter.setFont(title);
    painter.setPen(Qt::black);
    const QRect heading(8, 4, size.width() - 16, PictureHeading - 8);
    painter.drawText(heading, Qt::AlignLeft | Qt::AlignTop, windowTitle());
    painter.setFont(font());
    painter.drawText(heading, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, m_what);
    m_chart->paint(painter, QRect(QPoint(0, PictureHeading), DurationPicture));
    if (m_recordsCounted)
        m_countChart->paint(painter,
                            QRect(QPoint(DurationPicture.width(), PictureHeading), CountPicture));
}

void ComparisonDialog::saveChart()
{
    if (m_records.empty())
        return;
    save_file::savePicture(this, m_fileNames, tr("Diagramm des Vergleichs speichern"),
                           QStringLiteral("vergleich"), pictureSize(),
                           [this](QPainter& painter) { paintPicture(painter); });
}

void ComparisonDialog::updateButtons()
{
    const bool running = m_worker != nullptr;
    m_restart->setEnabled(!running);
    m_cancel->setEnabled(running);
    m_count->setEnabled(!running);
    m_save->setEnabled(!running && !m_records.empty());
    m_saveChart->setEnabled(!running && !m_records.empty());
}

// Saving from the window and the comparison dialog: the runs as the batch runner's CSV or
// workbook, the charts as PNG or SVG, the file dialog's suffix following its filter, failures
// that show why and keep what was there, and Qt's German texts.
#include "app/files/save_results.h"
#include "app/german_qt.h"
#include "comparison_fixture.h"
#include "core/measuring/run_record.h"
#include "saved_files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using testing_support::ComparisonFixture;
using testing_support::csvRows;
using testing_support::workbookRuns;

class SavingTest : public ComparisonFixture
{
protected:
    QTemporaryDir folder;
};

// "Laufzeiten speichern" writes the last sort's runs as the batch runner writes them: the tab
// and presort mode the arrays were sorted and filled with (not what the controls show now),
// the window's own durations, and wall-clock stamps in the order the runs took place.
TEST_F(SavingTest, WindowRunsReadBackAsTheBatchRunnersCsv)
{
    fill(4, 1, 2);
    form->TabControlAlgorithm->setTabIndex(4);
    form->ButtonSort->click();
    form->TabControlAlgorithm->setTabIndex(0);
    answer = folder.filePath(QStringLiteral("laufzeiten.csv"));
    press(Qt::Key_S, Qt::ControlModifier);

    EXPECT_EQ(asked, QStringList{QStringLiteral("Laufzeiten speichern: laufzeiten.csv")});
    EXPECT_EQ(offered, (QStringList{QStringLiteral("CSV-Dateien (*.csv)"),
                                    QStringLiteral("Excel-Arbeitsmappen (*.xlsx)")}));
    const std::vector<QStringList> rows = csvRows(answer);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].join(u','),
              QStringLiteral("lauf,algorithmus,implementierung,vorsortierung,elemente,start,"
                             "ende,dauer_ns,sortiert,gleiche_werte,quelle"));
    for (int r = 1; r <= 4; ++r) {
        const QStringList& row = rows[std::size_t(r)];
        SCOPED_TRACE(row.join(u',').toStdString());
        ASSERT_EQ(row.size(), 11);
        EXPECT_EQ(row[0], QString::number(r));
        EXPECT_EQ(row[1], QStringLiteral("quick"));
        EXPECT_EQ(row[2], QStringLiteral("optimiert"));
        EXPECT_EQ(row[3], QStringLiteral("absteigend"));
        EXPECT_EQ(row[4], QStringLiteral("100"));
        // One offset in one test run, so the texts order as the times do.
        EXPECT_LE(row[5], row[6]);
        if (r < 4) {
            EXPECT_LE(row[6], rows[std::size_t(r + 1)][5]);
        }
        EXPECT_EQ(row[7].toStdString(), std::to_string(store->RunDurations(r)));
        EXPECT_EQ(row[8], QStringLiteral("ja"));
        EXPECT_EQ(row[9], QStringLiteral("ja"));
        // Where the arrays came from: the fill's shape and the seed that repeats it.
        EXPECT_EQ(row[10], QStringLiteral("Absteigend Sortiert mit Startwert 20261217"));
    }
    EXPECT_TRUE(errors.isEmpty());
}

// The dialog's "Speichern …" writes every run of the comparison with its counts, algorithm by
// algorithm and run by run as the batch runner orders them.
TEST_F(SavingTest, ComparisonRunsReadBackWithTheirCounts)
{
    fill(2, 0, 3);
    ComparisonDialog* dialog = openComparison();
    ASSERT_NE(dialog, nullptr);
    waitForEnd(dialog);
    dialog->findChild<QCheckBox*>(QStringLiteral("count"))->setChecked(true);
    compareAgain(dialog);
    answer = folder.filePath(QStringLiteral("vergleich.csv"));
    QTest::mouseClick(button(dialog, "save"), Qt::LeftButton);

    const std::vector<QStringList> rows = csvRows(answer);
    ASSERT_EQ(rows.size(), 1u + 2 * core::AlgorithmCount);
    EXPECT_EQ(rows[0].mid(10),
              (QStringList{QStringLiteral("vergleiche"), QStringLiteral("vertauschungen")}));
    std::size_t k = 1;
    for (const core::AlgorithmInfo& info : core::Algorithms)
        for (int run = 1; run <= 2; ++run, ++k) {
            const QStringList& row = rows[k];
            SCOPED_TRACE(row.join(u',').toStdString());
            ASSERT_EQ(row.size(), 12);
            EXPECT_EQ(row[0], QString::number(run));
            EXPECT_EQ(row[1], QString::fromLatin1(info.name));
            EXPECT_EQ(row[2], QStringLiteral("optimiert"));
            EXPECT_EQ(row[3], QStringLiteral("gleich"));
            const auto record = std::find_if(
                dialog->records().begin(), dialog->records().end(), [&](const core::RunRecord& r) {
                    return r.algorithm == info.algorithm && r.run == run;
                });
            ASSERT_NE(record, dialog->records().end());
            EXPECT_EQ(row[7].toStdString(), std::to_string(record->durationNs));
            EXPECT_EQ(row[10], QString::number(record->comparisons));
            EXPECT_EQ(row[11], QString::number(record->exchanges));
        }
    closeDialog(dialog);
}

// Both "Speichern" write a workbook when the file's suffix or, without one of ours, the chosen
// filter says so, and CSV otherwise; a spreadsheet reads the same runs and durations in it.
TEST_F(SavingTest, RunsSaveAsAWorkbookWhereTheChoiceSaysSo)
{
    fill(3, 0, 1);
    form->TabControlAlgorithm->setTabIndex(6);
    form->ButtonSort->click();
    const struct
    {
        const char* name;
        int filter;
        bool workbook;
    } cases[] = {
        {"laufzeiten.xlsx", 0, true},
        {"laufzeiten.tabelle", 1, true},
        {"laufzeiten.csv", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answer = folder.filePath(QString::fromLatin1(c.name));
        answerFilter = c.filter;
        press(Qt::Key_S, Qt::ControlModifier);
        const QJsonArray rows = workbookRuns(answer);
        if (!c.workbook) {
            EXPECT_TRUE(rows.isEmpty());
            EXPECT_EQ(csvRows(answer).size(), 4u);
            continue;
        }
        ASSERT_EQ(rows.size(), 4);
        for (int r = 1; r <= 3; ++r) {
            const QJsonArray row = rows[r].toArray();
            EXPECT_EQ(row[0][QStringLiteral("value")].toInt(), r);
            EXPECT_EQ(row[1][QStringLiteral("value")].toString(), QStringLiteral("Index-Sort"));
            EXPECT_EQ(row[4][QStringLiteral("value")].toInt(), 10);
            EXPECT_NEAR(row[7][QStringLiteral("value")].toDouble(),
                        double(store->RunDurations(r)) / 1000.0, 5e-4);
            // Where the arrays came from, as in the CSV.
            EXPECT_TRUE(row[10][QStringLiteral("value")].toString().contains(
                QStringLiteral(" mit Startwert ")));
        }
        EXPECT_EQ(rows[0].toArray()[10][QStringLiteral("value")].toString(),
                  QStringLiteral("Quelle"));
    }

    ComparisonDialog* dialog = openComparison();
    ASSERT_NE(dialog, nullptr);
    waitForEnd(dialog);
    answer = folder.filePath(QStringLiteral("vergleich.xlsx"));
    asked.clear();
    QTest::mouseClick(button(dialog, "save"), Qt::LeftButton);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Läufe des Vergleichs speichern: vergleich.csv")});
    const QJsonArray rows = workbookRuns(answer);
    ASSERT_EQ(rows.size(), 1 + 3 * core::AlgorithmCount);
    double total = 0;
    for (int k = 1; k < rows.size(); ++k)
        total += rows[k].toArray()[7][QStringLiteral("value")].toDouble();
    double expected = 0;
    for (const core::RunRecord& record : dialog->records())
        expected += double(record.durationNs) / 1000.0;
    EXPECT_NEAR(total, expected, 0.01);
    closeDialog(dialog);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// The file dialog offers both filters; choosing the second one turns the suggested name's
// suffix and the suffix added to a name typed without one to the filter's.
TEST_F(SavingTest, FileDialogSuffixFollowsTheChosenFilter)
{
    QString suffix;
    QString name;
    QTimer::singleShot(0, [&] {
        auto* dialog = QApplication::activeModalWidget()
                           ? qobject_cast<QFileDialog*>(QApplication::activeModalWidget())
                           : nullptr;
        if (dialog == nullptr)
            return;
        auto* filters = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (filters && edit) {
            QTest::keyClick(filters, Qt::Key_Down);
            suffix = dialog->defaultSuffix();
            name = edit->text();
            edit->setText(folder.filePath(QStringLiteral("ohne")));
        }
        QTest::keyClick(edit ? static_cast<QWidget*>(edit) : dialog, Qt::Key_Return);
    });
    const save_file::Choice choice =
        save_file::askWithFileDialog(form.get(), QStringLiteral("Laufzeiten speichern"),
                                     QStringLiteral("laufzeiten.csv"), save_file::runFilters());
    EXPECT_EQ(suffix, QStringLiteral("xlsx"));
    EXPECT_EQ(name, QStringLiteral("laufzeiten.xlsx"));
    EXPECT_EQ(choice.path, folder.filePath(QStringLiteral("ohne.xlsx")));
    EXPECT_EQ(choice.filter, 1);
}

// "Diagramm speichern" writes a picture of its own at twice the chart's size: a title, what
// was sorted, axes with units and the bars, as PNG; as SVG the same, with its texts.
TEST_F(SavingTest, ChartSavesAsAPictureWithTitleAxesAndCaption)
{
    fill(5, 1);
    form->TabControlAlgorithm->setTabIndex(4);
    form->ButtonSort->click();
    answer = folder.filePath(QStringLiteral("diagramm.png"));
    press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("PNG-Bilder (*.png)"),
                                    QStringLiteral("SVG-Grafiken (*.svg)")}));

    const QImage saved(answer, "PNG");
    ASSERT_EQ(saved.size(), QSize(1122, 402));
    const auto count = [&](const QRect& where, auto&& is) {
        int n = 0;
        for (int y = where.top(); y <= where.bottom(); ++y)
            for (int x = where.left(); x <= where.right(); ++x)
                n += is(saved.pixelColor(x, y)) ? 1 : 0;
        return n;
    };
    const auto dark = [](const QColor& c) {
        return c.red() < 0x60 && c.green() < 0x60 && c.blue() < 0x60;
    };
    const auto bar = [](const QColor& c) {
        return c == QColor(0, 0, 160);
    };
    EXPECT_GT(count(QRect(0, 0, 1122, 60), dark), 500) << "title and caption";
    EXPECT_GT(count(QRect(0, 60, 80, 250), dark), 200) << "the vertical axis' caption and ticks";
    EXPECT_GT(count(QRect(0, 300, 1122, 102), dark), 500) << "run numbers, caption, statistics";
    // Five bars standing on the axis, found along a line just above it.
    int axis = saved.height() - 1;
    while (axis > 0 && count(QRect(0, axis, saved.width(), 1), dark) < saved.width() / 2)
        --axis;
    int bars = 0;
    for (int x = 1; x < saved.width(); ++x)
        bars +=
            bar(saved.pixelColor(x, axis - 3)) && !bar(saved.pixelColor(x - 1, axis - 3)) ? 1 : 0;
    EXPECT_EQ(bars, 5);
    EXPECT_GT(count(QRect(0, 60, 1122, 250), bar), 5 * 20 * 20);

    answer = folder.filePath(QStringLiteral("diagramm.svg"));
    press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QFile svg(answer);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(svg.readAll());
    for (const char* shown :
         {"Laufzeit je Sortierdurchlauf", "Quick-Sort, 5 × 100 Elemente, Zufall",
          "Nummer des Durchlaufes", "Laufzeit in "})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown;
    EXPECT_FALSE(text.contains(QStringLiteral("MS Sans Serif"))) << "a face a viewer may know";
    EXPECT_TRUE(text.contains(QStringLiteral("font-family=\"Liberation Sans, sans-serif\"")));
    QSvgRenderer renderer(answer);
    EXPECT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 561, 201));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// A file that cannot be written shows why in the error box and leaves what was there; a
// cancelled file dialog writes nothing and says nothing.
TEST_F(SavingTest, FailureShowsWhyAndKeepsWhatWasThere)
{
    fill(2, 0);
    form->ButtonSort->click();
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("alt.csv")));
    const QString kept = folder.filePath(QStringLiteral("alt.csv/inhalt.txt"));
    {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("bleibt");
    }
    struct Case
    {
        QString path;
        QString reason;
    };
    const Case cases[] = {
        {folder.filePath(QStringLiteral("fehlt/laufzeiten.csv")),
         QStringLiteral("existiert nicht")},
        {folder.filePath(QStringLiteral("alt.csv")), QStringLiteral("ist ein Ordner")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        errors.clear();
        answer = c.path;
        press(Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Die Datei wurde nicht gespeichert: ")))
            << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains(c.reason)) << errors[0].toStdString();
    }
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("bleibt"));

    errors.clear();
    answer.clear();
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList{QStringLiteral("alt.csv")});
}

// A pipe without a reader makes saving wait, but never the window's thread: the window goes on
// handling events (this test's timer among them) and shows what it waits for, and the wait
// ends when a reader comes, with the runs written to it, or when the user cancels, silently.
TEST_F(SavingTest, SavingToAPipeWaitsWithoutHoldingTheWindow)
{
    fill(2, 0);
    form->ButtonSort->click();
    answer = folder.filePath(QStringLiteral("leser"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(answer).constData(), 0644), 0);
    for (const bool readerComes : {true, false}) {
        SCOPED_TRACE(readerComes ? "a reader comes" : "cancelled");
        errors.clear();
        QString shown;
        std::string got;
        std::thread reader;
        QTimer::singleShot(300, form.get(), [&] {
            auto* waiting = form->findChild<QProgressDialog*>();
            shown = waiting && waiting->isVisible() ? waiting->labelText() : QString();
            if (!readerComes && waiting) {
                QTest::keyClick(waiting, Qt::Key_Escape);
                return;
            }
            reader = std::thread([&] {
                std::ifstream in(QFile::encodeName(answer).toStdString(), std::ios::binary);
                got.assign(std::istreambuf_iterator<char>(in), {});
            });
        });
        press(Qt::Key_S, Qt::ControlModifier);
        if (reader.joinable())
            reader.join();

        EXPECT_EQ(shown, QStringLiteral("Warte, bis jemand aus „%1“ liest …").arg(answer));
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        EXPECT_EQ(form->findChild<QProgressDialog*>(), nullptr);
        if (readerComes) {
            EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), 3) << got;
        }
        // A window manager would hand the activation back; the offscreen platform does not.
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
}

// Qt's own texts (standard buttons, file dialogs, edit menus) speak German once the program's
// start-up has loaded Qt's translations.
TEST(GermanQtTest, StandardButtonsSpeakGerman)
{
    ASSERT_TRUE(installGermanQtTranslations(*qApp));
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text().remove(u'&'),
              QStringLiteral("Speichern"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().remove(u'&'),
              QStringLiteral("Abbrechen"));
    // Later tests see Qt's own English texts again.
    qDeleteAll(qApp->findChildren<QTranslator*>());
}

} // namespace

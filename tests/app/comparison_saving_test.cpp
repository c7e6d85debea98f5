// Saving from the window and the comparison dialog: the runs as the batch runner's CSV, the
// chart as PNG, failures that show why and keep what was there, and Qt's German texts.
#include "app/german_qt.h"
#include "comparison_fixture.h"
#include "core/run_record.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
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

class SavingTest : public ComparisonFixture
{
protected:
    // The lines of a file, each split at its commas; empty when it cannot be read.
    static std::vector<QStringList> csvRows(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        std::vector<QStringList> rows;
        const QByteArray text = file.readAll();
        for (const QByteArray& line : text.split('\n'))
            if (!line.isEmpty())
                rows.push_back(QString::fromUtf8(line).split(u','));
        return rows;
    }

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
    const std::vector<QStringList> rows = csvRows(answer);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].join(u','), QStringLiteral("lauf,algorithmus,vorsortierung,elemente,start,"
                                                 "ende,dauer_ns,sortiert,gleiche_werte,quelle"));
    for (int r = 1; r <= 4; ++r) {
        const QStringList& row = rows[std::size_t(r)];
        SCOPED_TRACE(row.join(u',').toStdString());
        ASSERT_EQ(row.size(), 10);
        EXPECT_EQ(row[0], QString::number(r));
        EXPECT_EQ(row[1], QStringLiteral("quick"));
        EXPECT_EQ(row[2], QStringLiteral("absteigend"));
        EXPECT_EQ(row[3], QStringLiteral("100"));
        // One offset in one test run, so the texts order as the times do.
        EXPECT_LE(row[4], row[5]);
        if (r < 4) {
            EXPECT_LE(row[5], rows[std::size_t(r + 1)][4]);
        }
        EXPECT_EQ(row[6].toStdString(), std::to_string(store->RunDurations(r)));
        EXPECT_EQ(row[7], QStringLiteral("ja"));
        EXPECT_EQ(row[8], QStringLiteral("ja"));
        // Where the arrays came from: the fill's shape and the seed that repeats it.
        EXPECT_EQ(row[9], QStringLiteral("Absteigend Sortiert mit Startwert 20261217"));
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
    EXPECT_EQ(rows[0].mid(9),
              (QStringList{QStringLiteral("vergleiche"), QStringLiteral("vertauschungen")}));
    std::size_t k = 1;
    for (const core::AlgorithmInfo& info : core::Algorithms)
        for (int run = 1; run <= 2; ++run, ++k) {
            const QStringList& row = rows[k];
            SCOPED_TRACE(row.join(u',').toStdString());
            ASSERT_EQ(row.size(), 11);
            EXPECT_EQ(row[0], QString::number(run));
            EXPECT_EQ(row[1], QString::fromLatin1(info.name));
            EXPECT_EQ(row[2], QStringLiteral("gleich"));
            const auto record = std::find_if(
                dialog->records().begin(), dialog->records().end(), [&](const core::RunRecord& r) {
                    return r.algorithm == info.algorithm && r.run == run;
                });
            ASSERT_NE(record, dialog->records().end());
            EXPECT_EQ(row[6].toStdString(), std::to_string(record->durationNs));
            EXPECT_EQ(row[9], QString::number(record->comparisons));
            EXPECT_EQ(row[10], QString::number(record->exchanges));
        }
    closeDialog(dialog);
}

// "Diagramm speichern" writes the chart's pixels as they are, frame and bars.
TEST_F(SavingTest, ChartSavesAsPng)
{
    fill(5, 1);
    form->ButtonSort->click();
    answer = folder.filePath(QStringLiteral("diagramm.png"));
    press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);

    QImage saved(answer, "PNG");
    ASSERT_FALSE(saved.isNull());
    const QImage& chart = form->ImageCoordinats->canvas().bitmap();
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
              chart.convertToFormat(QImage::Format_RGB32));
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
        if (readerComes)
            EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), 3) << got;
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

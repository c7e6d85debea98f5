// The user's own arrays in the window: a load or a paste is exactly a fill, a bad file changes
// nothing and says where and why, saved arrays load back to the same, and a seed repeats a fill
// in the window and in the batch runner.
#include "app/files/save_results.h"
#include "app/files/seed_dialog.h"
#include "app/window/array_actions.h"
#include "app/window/run_chart.h"
#include "cli/batch_run.h"
#include "comparison_fixture.h"
#include "core/files/array_file.h"
#include "failing_allocation.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing_support::ComparisonFixture;
using testing_support::Snapshot;
using Array = std::vector<std::int32_t>;

class ArrayFileTest : public ComparisonFixture
{
protected:
    ArrayFileTest() { answerForArrays(); }

    void answerForArrays()
    {
        const auto names = [this](QWidget*, const QString& title, const QString& suggested,
                                  const QStringList&) {
            asked << title + QStringLiteral(": ") + suggested;
            return save_file::Choice{answer};
        };
        arrays()->setOpenFileNameSource(names);
        arrays()->setSaveFileNameSource(names);
        arrays()->setSeedSource([this](QWidget*, std::uint64_t next, const FillSource*) {
            shownSeed = next;
            return seedAnswer;
        });
    }

    // A new start of the program: a fresh store and window.
    void restart()
    {
        form.reset();
        store = std::make_unique<core::ArrayStore>();
        reopen();
        answerForArrays();
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    ArrayActions* arrays() const { return form->findChild<ArrayActions*>(); }

    QString file(const QString& name) const { return folder.filePath(name); }
    QString write(const QString& name, const std::string& content) const
    {
        std::ofstream(file(name).toStdString(), std::ios::binary) << content;
        return file(name);
    }

    void load(const QString& path)
    {
        answer = path;
        press(Qt::Key_O, Qt::ControlModifier);
    }
    void paste(const QString& text)
    {
        QApplication::clipboard()->setText(text);
        press(Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
    }

    Array unsorted(int r) const
    {
        const std::int32_t* a = store->UnsortedArrays.array(r);
        return {a, a + store->ElementCount};
    }
    Array sorted(int r) const
    {
        const std::int32_t* a = store->SortedArrays.array(r);
        return {a, a + store->ElementCount};
    }

    // Both whole tables, beyond what the counters say is in use.
    QString tables() const
    {
        const auto hash = [](const core::ArrayTable& table) {
            return QString::number(qHash(QByteArrayView(reinterpret_cast<const char*>(table.data()),
                                                        qsizetype(core::ArrayTable::Size * 4))));
        };
        return hash(store->UnsortedArrays) + u',' + hash(store->SortedArrays);
    }

    QTemporaryDir folder;
    std::optional<std::uint64_t> seedAnswer;
    std::uint64_t shownSeed = 0;
};

// Text with one array per line, values separated by ", ".
std::string lines(const std::vector<Array>& arrays)
{
    std::string text;
    for (const Array& a : arrays) {
        for (std::size_t i = 0; i < a.size(); ++i)
            text += std::to_string(a[i]) + (i + 1 < a.size() ? ", " : "\n");
    }
    return text;
}

// Everything the window shows or keeps except what the arrays' values decide.
Snapshot withoutValues(Snapshot s)
{
    for (const char* key : {"ListBoxUnsorted", "store UnsortedArrays", "store SortedArrays"})
        s.remove(QString::fromLatin1(key));
    return s;
}

// A load is a fill: from the start, after an abort and after a sort and a retry, a window that
// loads arrays ends exactly as a window whose user sets their run count and element count and
// presses "Felder definiert Füllen"; only the values are the file's, and no presort item is
// selected, since none describes them.
TEST_F(ArrayFileTest, LoadIsExactlyAFill)
{
    enum class Before { Start, Aborted, Retried };
    const std::vector<Array> given = {{5, 3, 9, 1, 7, 2, 8, 6, 4, 0},
                                      {9, 9, 9, 9, 9, -9, -9, -9, -9, -9},
                                      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
    const QString path = write(QStringLiteral("beispiel.csv"), lines(given));
    for (const Before before : {Before::Start, Before::Aborted, Before::Retried}) {
        SCOPED_TRACE(int(before));
        restart();
        // The user's window, on a store and clock of its own.
        auto otherStore = std::make_unique<core::ArrayStore>();
        core::Random otherRandom{1};
        TForm1 other({*otherStore, otherRandom, texts, std::uint64_t{20261217}});
        for (TForm1* f : {form.get(), &other}) {
            if (before == Before::Aborted) {
                f->TrackBarDurchlauf->setPosition(6);
                f->RadioGroupCount->setItemIndex(4);
                f->BitBtnFill->click();
                f->BitBtnEscape->click();
            } else if (before == Before::Retried) {
                f->TrackBarDurchlauf->setPosition(8);
                f->RadioGroupCount->setItemIndex(1);
                f->BitBtnFill->click();
                f->ButtonSort->click();
                f->BitBtnRetry->click();
            }
        }
        other.TrackBarDurchlauf->setPosition(3);
        other.RadioGroupCount->setItemIndex(0);
        other.BitBtnFill->click();
        load(path);

        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        // No presort item describes the file's arrays.
        testing_support::expectOnlyChanged(
            withoutValues(testing_support::snapshot(other, *otherStore)), withoutValues(snap()),
            {{QStringLiteral("RadioGroupPresort item"), QStringLiteral("-1")}});
        for (int r = 1; r <= 3; ++r) {
            EXPECT_EQ(unsorted(r), given[std::size_t(r - 1)]);
            EXPECT_EQ(sorted(r), given[std::size_t(r - 1)]);
        }
        QStringList shown;
        for (const std::int32_t v : given[std::size_t(store->ArrayNumber - 1)])
            shown << QString::number(v);
        EXPECT_EQ(testing_support::listText(*form->ListBoxUnsorted), shown.join(u','));
        EXPECT_EQ(form->lastSort().fill.text(), "aus Datei beispiel.csv");
        // What follows a fill follows a load too.
        EXPECT_TRUE(actions()->compareAction()->isEnabled());
        EXPECT_TRUE(arrays()->saveAction()->isEnabled());
        EXPECT_FALSE(arrays()->loadAction()->isEnabled());
    }
}

// The teacher's array, pasted: one array of ten, sorted by every tab to the same result.
TEST_F(ArrayFileTest, PastedArraySortsOnEveryTab)
{
    for (int tab = 0; tab < core::AlgorithmCount; ++tab) {
        paste(QStringLiteral("5 3 9 1 7 2 8 6 4 0"));
        ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        EXPECT_EQ(store->ArrayCount, 1);
        EXPECT_EQ(store->ElementCount, 10);
        EXPECT_EQ(testing_support::listText(*form->ListBoxUnsorted),
                  QStringLiteral("5,3,9,1,7,2,8,6,4,0"));
        form->TabControlAlgorithm->setTabIndex(tab);
        form->ButtonSort->click();
        EXPECT_EQ(sorted(1), (Array{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << "tab " << tab;
        EXPECT_EQ(form->lastSort().fill.text(), "aus der Zwischenablage");
        form->BitBtnRetry->click();
    }
}

// Loaded and pasted arrays are named by their source wherever the window says what it sorted:
// the chart's caption on screen and saved, and the presort group, which selects no item while
// they are in use and says where they came from; the user's choice comes back afterwards.
TEST_F(ArrayFileTest, LoadedArraysAreNamedByTheirSourceNeverAsRandom)
{
    const QString path =
        write(QStringLiteral("zahlen.csv"), lines({{5, 3, 9, 1, 7, 2, 8, 6, 4, 0}}));
    const struct
    {
        const char* way;
        std::function<void()> putIn;
        QString source;
    } cases[] = {
        {"loaded", [&] { load(path); }, QStringLiteral("geladen aus zahlen.csv")},
        {"pasted", [&] { paste(QStringLiteral("5 3 9 1 7 2 8 6 4 0")); },
         QStringLiteral("eingefügt aus der Zwischenablage")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        form->RadioGroupPresort->setItemIndex(2);
        c.putIn();
        ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        EXPECT_EQ(form->RadioGroupPresort->itemIndex(), -1);
        EXPECT_EQ(form->RadioGroupPresort->toolTip(),
                  QStringLiteral("Die Felder sind ") + c.source + u'.');

        form->ButtonSort->click();
        const run_chart::Chart chart = run_chart::ofLastSort(form->lastSort(), *store);
        EXPECT_EQ(run_chart::caption(chart),
                  QStringLiteral("Bubble-Sort, 1 × 10 Elemente, ") + c.source);
        const QString picture = QString::fromUtf8(
            save_file::svgBytes(run_chart::PictureSize, QStringLiteral("diagramm"),
                                [&chart](QPainter& painter) { run_chart::paint(painter, chart); }));
        EXPECT_TRUE(picture.contains(c.source));
        EXPECT_FALSE(picture.contains(QStringLiteral("Zufall")));

        form->BitBtnRetry->click();
        EXPECT_EQ(form->RadioGroupPresort->itemIndex(), 2) << "the choice comes back";
        EXPECT_TRUE(form->RadioGroupPresort->toolTip().isEmpty());
    }
}

// Every bad file, and a reading cancelled in the middle, leaves the window and the whole store
// exactly as they were; a bad file says which file, line and column, and what was expected.
TEST_F(ArrayFileTest, BadInputChangesNothingAndSaysWhereAndWhy)
{
    fill(3, 1, 0);
    form->ButtonSort->click();
    form->BitBtnRetry->click();

    std::string tooMany;
    for (int r = 0; r < 1001; ++r)
        tooMany += "1 2 3 4 5 6 7 8 9 10\n";
    QDir(folder.path()).mkdir(QStringLiteral("ordner"));
    const QString huge = write(QStringLiteral("riesig.csv"), "1 2");
    std::filesystem::resize_file(huge.toStdString(), core::MaxArrayTextBytes + 1);
    const QString fifo = file(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);

    const struct
    {
        QString path;                    // empty: the text is pasted
        std::optional<std::string> text; // a file's: none when it is not written here
        const char* message;             // empty: cancelled, no message
    } cases[] = {
        {QStringLiteral("leer.csv"), "", "„leer.csv“ ist leer; erwartet werden ganze Zahlen"},
        {QStringLiteral("sieben.txt"), "1 2 3 4 5 6 7\n",
         "„sieben.txt“ hat Felder mit 7 Elementen; das Fenster nimmt Felder mit 10, 100, 200, "
         "500, 1000 oder 10000 Elementen (sortierstatistik-batch --eingabe misst jede Länge von 2 "
         "bis 10000)."},
        {QStringLiteral("wort.csv"), "1;2;x;4;5;6;7;8;9;10\n",
         "„wort.csv“, Zeile 1, Spalte 5: erwartet wird eine ganze Zahl, gefunden „x“."},
        {QStringLiteral("gross.csv"), "1 2 3 4 5 6 7 8 9 2147483648\n",
         "„gross.csv“, Zeile 1, Spalte 19: „2147483648“ liegt außerhalb der ganzen Zahlen mit 32 "
         "Bit"},
        {QStringLiteral("laengen.csv"), "1 2 3 4 5 6 7 8 9 10\r\n1 2 3 4 5 6 7 8 9\r\n",
         "„laengen.csv“, Zeile 2, Spalte 18: Zeile 1 hat 10 Zahlen, diese Zeile nur 9"},
        {QStringLiteral("viele.csv"), tooMany,
         "„viele.csv“, Zeile 1001, Spalte 1: hier beginnt das 1001. Feld; höchstens 1000 Felder"},
        {QStringLiteral("bild.png"), "\x89PNG\r\n\x1A\n",
         "„bild.png“, Zeile 1, Spalte 1: das Byte 0x89 ist kein Text in UTF-8"},
        {QStringLiteral("fehlt.csv"), {}, "„fehlt.csv“ gibt es nicht."},
        {QStringLiteral("ordner"), {}, "„ordner“ ist ein Ordner, keine Datei."},
        {QStringLiteral("riesig.csv"), {}, "„riesig.csv“ ist größer als 256 MB"},
        {QString(), std::string(), "Die Zwischenablage ist leer;"},
        {QString(), "5 3 x", "Zwischenablage, Zeile 1, Spalte 5: erwartet wird eine ganze Zahl"},
        // A spreadsheet's column of decimals, pasted, and its rows in a file: never arrays of
        // other numbers, and the message says why.
        {QString(), "Größe\n1,62\n1,75\n1,58\n1,80\n1,69\n",
         "Zwischenablage, Zeile 2, Spalte 1: „1,62“ ist eine Dezimalzahl; es werden nur ganze "
         "Zahlen sortiert"},
        {QString(), "3,5\n2,25\n", "„3,5“ ist eine Dezimalzahl oder ein Feld aus zwei Zahlen"},
        {QStringLiteral("dezimal.csv"), "1,5;2,5;3,5;4,5;5,5\n6,5;7,5;8,5;9,5;0,5\n",
         "„dezimal.csv“, Zeile 1, Spalte 1: „1,5“ ist eine Dezimalzahl"},
        {QStringLiteral("fifo"), {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + ": " + c.message);
        if (!c.path.isEmpty() && c.text)
            write(c.path, *c.text);
        const Snapshot before = windowState();
        const QString tablesBefore = tables();
        // Nobody writes the FIFO: the progress dialog, shown at once, waits until Escape
        // cancels it.
        QTimer escape;
        QObject::connect(&escape, &QTimer::timeout, [&escape] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog && dialog->objectName() == QStringLiteral("LoadingDialog")) {
                escape.stop();
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Felder laden"));
                QTest::keyClick(dialog, Qt::Key_Escape);
            }
        });
        if (c.path == QStringLiteral("fifo")) {
            arrays()->setDialogDelay(0);
            escape.start(10);
        }
        if (c.path.isEmpty())
            paste(QString::fromStdString(*c.text));
        else
            load(file(c.path));
        // A window manager would hand the activation back from the dialog; the offscreen
        // platform does not.
        QApplication::setActiveWindow(form.get());

        if (*c.message) {
            ASSERT_EQ(errors.size(), 1);
            EXPECT_NE(errors.front().indexOf(QString::fromUtf8(c.message)), -1)
                << errors.front().toStdString();
        } else {
            EXPECT_TRUE(errors.isEmpty());
        }
        errors.clear();
        testing_support::expectOnlyChanged(before, windowState(), {});
        EXPECT_EQ(tables(), tablesBefore);
    }
}

// A header passed over is said in the message of the load.
TEST_F(ArrayFileTest, ASkippedHeaderIsSaid)
{
    load(write(QStringLiteral("noten.csv"), "Größe\n5\n3\n9\n1\n7\n2\n8\n6\n4\n0\n"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(unsorted(1), (Array{5, 3, 9, 1, 7, 2, 8, 6, 4, 0}));
    EXPECT_EQ(notices, QStringList{QStringLiteral("1 Feld zu je 10 Elementen geladen (aus Datei "
                                                  "noten.csv); Kopfzeile „Größe“ übersprungen.")});
}

// Running out of memory while reading beside the window is an error box, and changes nothing:
// the window goes on, and the same paste works once memory is there.
TEST_F(ArrayFileTest, RunningOutOfMemoryWhileReadingIsAMessage)
{
    // 100 arrays of 10000: the reader's 4 MB for their values fail.
    std::string line;
    for (int i = 0; i < 10000; ++i)
        line += "7 ";
    std::string text;
    for (int r = 0; r < 100; ++r)
        text += line + "\n";
    const Snapshot before = windowState();
    const QString tablesBefore = tables();
    {
        const failing_allocation::FailLargeAllocations fail(std::size_t{1} << 20);
        paste(QString::fromStdString(text));
        EXPECT_GT(fail.failures(), 0);
    }
    EXPECT_EQ(errors,
              QStringList{QStringLiteral(
                  "Die Zwischenablage lässt sich nicht lesen: nicht genug Arbeitsspeicher.")});
    testing_support::expectOnlyChanged(before, windowState(), {});
    EXPECT_EQ(tables(), tablesBefore);

    errors.clear();
    press(Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(store->ArrayCount, 100);
}

// "Felder speichern" writes the arrays in use, after a sort the sorted ones too; loading the
// file the next day gives the same arrays, and sorting them the same results.
TEST_F(ArrayFileTest, SavedArraysLoadBackExactly)
{
    fill(4, 2, 0); // 4 arrays of 200, random
    form->ButtonSort->click();
    std::vector<Array> before;
    std::vector<Array> after;
    for (int r = 1; r <= 4; ++r) {
        before.push_back(unsorted(r));
        after.push_back(sorted(r));
    }
    answer = file(QStringLiteral("felder.csv"));
    press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(asked.last(), QStringLiteral("Felder speichern: felder.csv"));

    QFile saved(answer);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = saved.readAll().split('\n');
    ASSERT_EQ(rows.size(), 1 + 8 + 1); // header, 4 unsorted, 4 sorted, the last line's end
    EXPECT_TRUE(rows[0].startsWith("feld,art,e1,e2,"));
    EXPECT_TRUE(rows[1].startsWith("1,unsortiert,"));
    EXPECT_TRUE(rows[8].startsWith("4,sortiert,"));

    form->BitBtnRetry->click();
    fill(9, 5, 1); // other arrays between
    form->BitBtnRetry->click();
    load(answer);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    ASSERT_EQ(store->ArrayCount, 4);
    ASSERT_EQ(store->ElementCount, 200);
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(unsorted(r), before[std::size_t(r - 1)]);
    form->ButtonSort->click();
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(sorted(r), after[std::size_t(r - 1)]);

    // The saved runs name where the arrays came from.
    answer = file(QStringLiteral("laufzeiten.csv"));
    press(Qt::Key_S, Qt::ControlModifier);
    QFile runs(answer);
    ASSERT_TRUE(runs.open(QIODevice::ReadOnly));
    const QList<QByteArray> runRows = runs.readAll().split('\n');
    EXPECT_TRUE(runRows[0].endsWith(",quelle"));
    EXPECT_TRUE(runRows[1].contains(",geladen,200,"));
    EXPECT_TRUE(runRows[1].endsWith(",aus Datei felder.csv"));
}

// A seed set for the next fill fills exactly what the batch runner measures with --seed, in
// each of the window's presort modes, and the fill after it takes the next seed.
TEST_F(ArrayFileTest, SeedRepeatsAFillInTheWindowAndTheBatchRunner)
{
    for (int mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE(mode);
        const std::uint64_t seed = 4711 + std::uint64_t(mode);
        seedAnswer = seed;
        press(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
        for (const std::uint64_t expectedSeed : {seed, seed + 1}) {
            fill(3, 2, mode);
            EXPECT_EQ(form->lastSort().fill.seed, expectedSeed);

            batch::Options options;
            options.runs = 3;
            options.sizes = {200};
            options.presorts = {static_cast<core::PresortMode>(mode)};
            options.algorithm = core::Algorithm::Bubble;
            std::vector<Array> measured;
            batch::RunHooks hooks;
            hooks.beforeSort = [&measured](const batch::RunRecord&,
                                           std::span<const std::int32_t> a) {
                measured.emplace_back(a.begin(), a.end());
            };
            batch::measure(options, expectedSeed, hooks);
            ASSERT_EQ(measured.size(), 3u);
            for (int r = 1; r <= 3; ++r)
                EXPECT_EQ(unsorted(r), measured[std::size_t(r - 1)]) << "array " << r;
            form->BitBtnRetry->click();
        }
    }
    // The dialog was shown the seed the next fill would take.
    seedAnswer.reset();
    press(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shownSeed, 4714u + 2);
}

// The seed dialog, shown, with the next seed 43 after a fill from 42.
class SeedDialogTest : public ::testing::Test
{
protected:
    SeedDialogTest()
    {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    SeedDialog dialog{43, 42, QStringLiteral("Zufall mit Startwert 42")};
    QLineEdit* edit = dialog.findChild<QLineEdit*>(QStringLiteral("seed"));
    QLabel* problem = dialog.findChild<QLabel*>(QStringLiteral("problem"));
};

// The seed dialog with the keyboard alone: a wrong seed is named and kept to be mended, the
// last fill's seed comes back with Alt+L, Enter takes it.
TEST_F(SeedDialogTest, TakesASeedFromTheKeyboardAndNamesAWrongOne)
{
    ASSERT_TRUE(edit && problem);
    EXPECT_EQ(edit->text(), QStringLiteral("43"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("43")) << "ready to be copied or typed over";
    EXPECT_NE(dialog.findChild<QLabel*>(QStringLiteral("about"))
                  ->text()
                  .indexOf(QStringLiteral("er steht in keiner Datei")),
              -1);

    QTest::keyClicks(edit, QStringLiteral("12a"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(problem->isHidden());
    EXPECT_EQ(problem->text(), QStringLiteral("„12a“ ist kein Startwert: erwartet wird eine ganze "
                                              "Zahl von 0 bis 18446744073709551615."));
    EXPECT_EQ(edit->text(), QStringLiteral("12a"));

    // An access key clicks its button after a moment, as a visible press.
    QTest::keyClick(dialog.windowHandle(), Qt::Key_L, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return edit->text() == QStringLiteral("42"); }));
    EXPECT_EQ(edit->text(), QStringLiteral("42"));
    EXPECT_EQ(QApplication::focusWidget(), edit);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.seed(), 42u);
}

// Pasted text longer than a seed can be is refused whole, never cut to another number, and
// said so in a short line: the dialog keeps its width.
TEST_F(SeedDialogTest, RefusesTextLongerThanASeedAndKeepsItsWidth)
{
    ASSERT_TRUE(edit && problem);
    const int width = dialog.width();
    for (const QString& pasted : {QString(40000, u'7'), QStringLiteral("123456789012345678901"),
                                  QStringLiteral("1%1").arg(QString(40000, u' '))}) {
        SCOPED_TRACE(pasted.size());
        edit->setText(QStringLiteral("43"));
        edit->selectAll();
        problem->hide();
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), QStringLiteral("43"));
        EXPECT_FALSE(problem->isHidden());
        EXPECT_EQ(problem->text(), QStringLiteral("Ein Startwert hat höchstens 20 Ziffern; der "
                                                  "längere Text wurde nicht übernommen."));
        EXPECT_EQ(dialog.width(), width);
    }
    // The largest seed, with blanks around it, fits.
    QApplication::clipboard()->setText(QStringLiteral(" 18446744073709551615 "));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.seed(), 18446744073709551615u);
    EXPECT_EQ(dialog.width(), width);
}

} // namespace

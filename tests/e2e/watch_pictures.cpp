// Writes the README's pictures of "Sortierablauf" from the dialog's own frames, offscreen:
//   watch_pictures DIR
// DIR/sortierablauf.png   the dialog with Quick-Sort under way on 100 random elements
// DIR/wettrennen.png      the race of all nine on the same array, the fast ones through
// DIR/frames/NNN.png      frames of the animation, for scripts/watch-pictures.sh to assemble
#include "app/german_qt.h"
#include "app/watch/race_dialog.h"
#include "app/watch/watch_dialog.h"
#include "core/arrays/random.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cstdio>
#include <vector>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: watch_pictures ORDNER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setStyle(QStringLiteral("Windows"));
    QApplication application(argc, argv);
    platform::registerFontSubstitutes();
    installGermanQtTranslations(application);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("frames"));

    // The window's fill of 100 random elements from a fixed seed: values -100..99.
    core::Random generator(20261217);
    std::vector<std::int32_t> array(100);
    for (std::int32_t& v : array)
        v = static_cast<std::int32_t>(generator.draw(200)) - 100;
    const QString description = QStringLiteral("Feld 1 von 10 des Hauptfensters, 100 Elemente");

    WatchDialog dialog(array, description, core::Algorithm::Quick);
    dialog.resize(980, 560);
    dialog.show();
    QApplication::processEvents();
    // About 40 operations a frame: the first passes' partitions at a pace the eye follows.
    for (int frame = 0; frame < 90 && !dialog.animation().state().finished; ++frame) {
        for (int k = 0; k < 6; ++k)
            dialog.singleStep();
        QApplication::processEvents();
        dialog.grab().save(
            out.filePath(QStringLiteral("frames/%1.png").arg(frame, 3, 10, QLatin1Char('0'))));
    }
    dialog.grab().save(out.filePath(QStringLiteral("sortierablauf.png")));

    RaceDialog race(array, description);
    race.resize(1100, 760);
    race.show();
    QApplication::processEvents();
    const auto finished = [&](core::Algorithm algorithm) {
        return race.runs()[std::size_t(algorithm)]->state().finished;
    };
    while (!(finished(core::Algorithm::Quick) && finished(core::Algorithm::Merge) &&
             finished(core::Algorithm::Bucket) && finished(core::Algorithm::Index)))
        race.advanceAll(50);
    race.showState();
    QApplication::processEvents();
    race.grab().save(out.filePath(QStringLiteral("wettrennen.png")));
    return 0;
}

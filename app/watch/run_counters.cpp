/*
 * Builds the one-line counter text under an animated run from the animation's state. Once the run
 * has finished, it also sorts a fresh copy of the run's input through core::sortRun with an
 * OperationCounter, and reports whether that counting run's comparisons and exchanges equal the
 * animated ones. All counts go through german_numbers.
 */
#include "app/watch/run_counters.h"

#include "app/german_numbers.h"
#include "app/watch/bars_picture.h"
#include "core/sorting/sort_algorithms.h"

#include <vector>

RunCounters::RunCounters(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("WatchCounters"));
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setWordWrap(true);
}

void RunCounters::showState(const core::SortAnimation& animation, std::int64_t elapsedNs)
{
    const core::AnimationState& s = animation.state();
    const core::Algorithm algorithm = animation.algorithm();
    // The second counter's name depends on the algorithm: moves where watch::countsMoves says so,
    // exchanges otherwise. elapsedNs / 1e9 gives seconds to one decimal, so 1 240 000 000 ns shows
    // as 1.2 s in the locale's notation.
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
    // A negative rangeLo means no range. The start is shifted by one but rangeHi is not, so
    // rangeLo 0 and rangeHi 5 read "1 bis 5".
    if (s.rangeLo >= 0)
        text += tr("    Bereich: %1 bis %2").arg(s.rangeLo + 1).arg(s.rangeHi);
    if (s.bucket >= 0)
        text += tr("    Eimer: %1").arg(s.bucket + 1);
    // The same shifting as for the range: runsLo 0, runsMid 4 and runsHi 8 read "1 bis 4 und 5 bis
    // 8".
    if (s.runsLo >= 0)
        text += tr("    Folgen: %1 bis %2 und %3 bis %4")
                    .arg(s.runsLo + 1)
                    .arg(s.runsMid)
                    .arg(s.runsMid + 1)
                    .arg(s.runsHi);
    // Every call with a finished state sorts the copy again, so the check costs one full sort each
    // time the counters are shown.
    if (s.finished) {
        // The counting run of the same array, as the window's comparison counts it.
        std::vector<std::int32_t> copy = animation.input();
        core::SortWorkspace workspace;
        core::OperationCounter counter;
        core::sortRun(algorithm, copy.data(), static_cast<int>(copy.size()), workspace, counter);
        // Only when both counts match does the plain "fertig" text appear; otherwise the counting
        // run's comparisons and exchanges are listed.
        text += counter.comparisons == s.comparisons && counter.exchanges == s.exchanges
                    ? tr("    – fertig, wie gezählt")
                    : tr("    – fertig, aber gezählt: %1 und %2")
                          .arg(german_numbers::integer(counter.comparisons),
                               german_numbers::integer(counter.exchanges));
    }
    setText(text);
}

#pragma once

#include "core/watching/sort_animation.h"

#include <QLabel>
#include <cstdint>

// The counters under the animated run: comparisons, exchanges or moves, pass, step and time,
// what the pass works on where the picture shows it only by colour, and once the run has
// finished, whether its counts are those of the counting run on the same array.
class RunCounters : public QLabel
{
    Q_OBJECT
public:
    explicit RunCounters(QWidget* parent = nullptr);

    // The animation's state after elapsedNs of running.
    void showState(const core::SortAnimation& animation, std::int64_t elapsedNs);
};

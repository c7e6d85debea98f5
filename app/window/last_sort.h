#pragma once

#include "core/arrays/shapes.h"
#include "core/sorting/implementation.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// The last sort, for saving its runs and its chart: its tab, what it sorted, how many runs
// finished, whether the chart shows them, and the wall-clock
// start and end of each (run r at r - 1), taken beside its stamps and outside the timed
// interval.
struct RunClock
{
    std::chrono::system_clock::time_point start;
    std::chrono::system_clock::time_point end;
};

// Where the arrays in use came from, set by every fill: drawn by the window's generator from a
// seed of their own, or the user's own from a file or the clipboard.
struct FillSource
{
    // core::Loaded for the user's own.
    core::PresortMode presort = core::PresortMode::Random;
    // Drawn: the generator's seed for this fill, which the batch runner's --seed takes too.
    std::uint64_t seed = 0;
    // Loaded: "Datei beispiel.csv", "der Zwischenablage".
    std::string origin;

    // For captions and saved runs: "Zufall mit Startwert 42", "aus Datei beispiel.csv".
    std::string text() const
    {
        if (presort == core::Loaded)
            return "aus " + origin;
        return std::string(core::PresortCaptions[static_cast<std::size_t>(presort)]) +
               " mit Startwert " + std::to_string(seed);
    }
};

struct LastSort
{
    int tab = -1;
    // The presort item and the element count the sorted arrays were filled with.
    int presort = 0;
    int elements = 0;
    int finishedRuns = 0;
    // Which implementation the sort timed.
    core::Implementation implementation = core::Implementation::Optimised;
    // Whether the run chart shows this sort's runs (until a retry clears it).
    bool charted = false;
    std::vector<RunClock> clocks; // one per array, reserved once
    // The fill the arrays in use come from, set when they are filled (before any sort).
    FillSource fill;
};

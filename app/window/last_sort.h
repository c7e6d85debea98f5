#pragma once

#include "core/arrays/shapes.h"
#include "core/sorting/implementation.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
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

    // For saved runs and the seed dialog: "Zufall mit Startwert 42", "aus Datei beispiel.csv".
    std::string text() const
    {
        if (presort == core::Loaded)
            return "aus " + origin;
        return std::string(core::PresortCaptions[static_cast<std::size_t>(presort)]) +
               " mit Startwert " + std::to_string(seed);
    }

    // What the arrays are, in a few words, for the chart and the comparison: "Zufall",
    // "geladen aus beispiel.csv", "eingefügt aus der Zwischenablage".
    std::string caption() const
    {
        if (presort != core::Loaded)
            return core::PresortCaptions[static_cast<std::size_t>(presort)];
        constexpr std::string_view file = "Datei ";
        if (origin.starts_with(file))
            return "geladen aus " + origin.substr(file.size());
        return "eingefügt aus " + origin;
    }
};

struct LastSort
{
    int tab = -1;
    // The element count the sorted arrays were filled with.
    int elements = 0;
    // The runs the sort was to make, and those it made: fewer when it was stopped.
    int runs = 0;
    int finishedRuns = 0;
    // Which implementation the sort timed.
    core::Implementation implementation = core::Implementation::Optimised;
    // Whether the run chart shows this sort's runs (until a retry clears it).
    bool charted = false;
    // Whether the sort was stopped before its last run.
    bool stopped() const { return finishedRuns < runs; }
    // Whether the window shows the sort's results and array r is one it did not sort.
    bool notSorted(int r) const { return charted && r > finishedRuns; }
    std::vector<RunClock> clocks; // one per array, reserved once
    // The fill the arrays in use come from, set when they are filled (before any sort).
    FillSource fill;
};

#pragma once

#include <chrono>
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

struct LastSort
{
    int tab = -1;
    // The presort item and the element count the sorted arrays were filled with.
    int presort = 0;
    int elements = 0;
    int finishedRuns = 0;
    // Whether the run chart shows this sort's runs (until a retry clears it).
    bool charted = false;
    std::vector<RunClock> clocks; // one per array, reserved once
};

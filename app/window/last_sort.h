#pragma once

#include <chrono>
#include <vector>

// The last sort, for saving its runs: its tab, how many runs finished, and the wall-clock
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
    int finishedRuns = 0;
    std::vector<RunClock> clocks; // one per array, reserved once
};

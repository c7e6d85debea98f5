#pragma once

#include <string>

// Numbers and durations as a German reader reads them, whatever the system's language: the
// batch runner's report and the window's dialogs write them alike.
namespace core {

// German number format with the given decimals: "12.345,68".
std::string germanNumber(double value, int decimals);

// Without the zeros that say nothing after the decimal comma: "2,50" is "2,5", "1,00" is "1".
std::string trimmedNumber(std::string text);

struct DurationUnit
{
    double nanoseconds;
    const char* name;
};

// The unit (s, ms, µs, ns) in which a duration reads as 1 to 999.
DurationUnit durationUnit(double nanoseconds);

// A duration with three significant digits in its own unit: "45,2 µs" (with a no-break space).
std::string durationText(double nanoseconds);

// An estimate: durationText below a minute; beyond it as a reader takes it in at a glance,
// "12 min 5 s", "3 h 20 min", "2 d 5 h"; "mehr als 1.000 Tage" beyond that (an estimate so
// far out says only that it will not be waited for).
std::string estimateText(double nanoseconds);

// An axis label: a round duration in the given unit, "2,5 ms".
std::string durationTick(double nanoseconds, DurationUnit unit);

} // namespace core

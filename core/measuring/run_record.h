#pragma once

#include "core/arrays/fill.h"
#include "core/arrays/shapes.h"
#include "core/sorting/sort_algorithms.h"
#include "core/text/number_text.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace core {

// One timed sort run of one array by one algorithm, as the batch runner and the window's
// comparison record it and as both write it.
struct RunRecord
{
    // The array's number, 1..runs.
    int run = 0;
    Algorithm algorithm = Algorithm::Bubble;
    Implementation implementation = Implementation::Optimised;
    PresortMode presort = PresortMode::Random;
    int elements = 0;
    // Wall-clock time of the run's start and end, for people and spreadsheets.
    std::chrono::system_clock::time_point start;
    std::chrono::system_clock::time_point end;
    // Around the sort alone, from the steady clock.
    std::int64_t durationNs = 0;
    // Ascending afterwards.
    bool sorted = false;
    // The same values as the unsorted array, each as often.
    bool sameValues = false;
    // From a separate instrumented run of the same input, when counting was asked for.
    std::uint64_t comparisons = 0;
    std::uint64_t exchanges = 0;
    // Whether the counts above were taken where counting was asked for: false where the batch
    // runner's time limit left counting out at this size, and the counts are written blank,
    // never as 0.
    bool counted = true;
};

// The word of a presort mode ("zufall", "aufsteigend", ..., "wenige-werte"; see PresortWords),
// and "geladen" for Loaded.
const char* presortWord(PresortMode mode);

// ISO 8601 in local time with milliseconds and the offset from UTC, e.g.
// 2026-12-17T09:05:07.123+01:00; the offset keeps stamps unambiguous across a change to or
// from summer time and between machines.
std::string isoLocalTime(std::chrono::system_clock::time_point time);

// Nanoseconds as microseconds with three decimals and a '.' decimal point: "12.345".
std::string microseconds(std::int64_t nanoseconds);
std::string microseconds(double nanoseconds);

// One CSV field, quoted as RFC 4180 asks when it holds a comma, a quote or a line break.
std::string csvField(std::string_view text);

// A header line and one line per run, comma-separated, lines ending in LF; nothing else, so
// that a spreadsheet or a script reads it as it is. No value holds a decimal point, which a
// spreadsheet in a language with a decimal comma would read as a thousands separator: the
// duration is in whole nanoseconds, the stamps are ISO 8601. With counted, two more columns
// hold the comparisons and exchanges (empty for a run not counted); with a source, a last
// column "quelle" holds it in every row ("Zufall mit Startwert 42", "aus Datei beispiel.csv").
std::string runsToCsv(std::span<const RunRecord> records, bool counted,
                      std::string_view source = {});

} // namespace core

#pragma once

#include "cli/batch_run.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace batch {

// A header line and one line per run, comma-separated, '.' as decimal point, lines ending in
// LF; nothing else, so that a spreadsheet or a script reads it as it is.
std::string toCsv(const BatchResult& result);

// One document: "einstellungen" (seed included), "laeufe" (one object per run) and
// "zusammenfassung" (one object per algorithm).
std::string toJson(const BatchResult& result);

// The runs as an aligned table with German headings.
std::string toTable(const BatchResult& result);

// Per presort mode and size the settings and, per algorithm, minimum, median, mean and maximum
// duration; then per presort mode how the median grows with n; for people.
std::string summaryText(const BatchResult& result);

// The line that says an algorithm was left out at a size, and why: "Ausgelassen: Bubble-Sort
// bei 100.000 Elementen (zufall): geschätzt 3 h 20 min, mehr als das Zeitlimit von 60 s."
std::string skippedText(const Options& options, const Skipped& skipped);
// The line that says counting was left out at a size: "Nicht gezählt: Bubble-Sort bei 100.000
// Elementen (zufall): geschätzt 4 min, mehr als das Zeitlimit von 60 s; die Läufe werden
// ungezählt gemessen."
std::string uncountedText(const Options& options, const Uncounted& uncounted);

// "n^1,97 von 10.000 bis 100.000"
std::string localGrowthText(const LocalGrowth& local);

// "wächst wie n^1,98"
std::string growthText(double exponent);

} // namespace batch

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

// The settings and, per algorithm, minimum, median, mean and maximum duration, for people.
std::string summaryText(const BatchResult& result);

} // namespace batch

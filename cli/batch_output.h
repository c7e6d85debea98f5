#pragma once

#include "cli/batch_run.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace batch {

// ISO 8601 in local time with milliseconds and the offset from UTC, e.g.
// 2026-12-17T09:05:07.123+01:00; the offset keeps stamps unambiguous across a change to or
// from summer time and between machines.
std::string isoLocalTime(std::chrono::system_clock::time_point time);

// Nanoseconds as microseconds with three decimals and a '.' decimal point: "12.345".
std::string microseconds(std::int64_t nanoseconds);
std::string microseconds(double nanoseconds);

// One CSV field, quoted as RFC 4180 asks when it holds a comma, a quote or a line break.
std::string csvField(std::string_view text);

// A header line and one line per run, comma-separated, '.' as decimal point, lines ending in
// LF; nothing else, so that a spreadsheet or a script reads it as it is.
std::string toCsv(const BatchResult& result);

// One document: "einstellungen" (seed included), "laeufe" (one object per run) and
// "zusammenfassung" (one object per algorithm).
std::string toJson(const BatchResult& result);

// The runs as an aligned table with German headings, then the summary.
std::string toTable(const BatchResult& result);

// The settings and, per algorithm, minimum, median, mean and maximum duration, for people.
std::string summaryText(const BatchResult& result);

} // namespace batch

#pragma once

#include "core/measuring/run_record.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace core {

// The most runs one workbook holds: a sheet has 1,048,576 rows, one of them the header.
inline constexpr std::size_t MaxWorkbookRuns = 1'048'575;

// A spreadsheet workbook (.xlsx) that every spreadsheet reads alike, whatever its language:
// the sheet "Läufe" with one row per run in the order given, typed (numbers as numbers, the
// duration in microseconds with a number format, start and end as date and time in local
// time, the checks as "ja"/"nein"), with counts when counted (empty cells for a run not
// counted); and the sheet "Zusammenfassung" with the minimum, median, mean and maximum duration per
// presort mode, size and algorithm. Header rows stay in view, columns are wide enough for their
// contents. With a source ("aus Datei beispiel.csv"), a last column "Quelle" of "Läufe" holds it in
// every row. Returns the file's bytes, or nothing and why it could not be made in error, in
// German.
std::optional<std::string> runsToWorkbook(std::span<const RunRecord> records, bool counted,
                                          std::string& error, std::string_view source = {});

} // namespace core

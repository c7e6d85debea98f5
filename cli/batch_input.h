#pragma once

#include "cli/batch_options.h"

#include <optional>
#include <string>

namespace batch {

// Reads the arrays of options.input (from stdinFd for "-") into options.arrays, and sets runs,
// sizes and presorts to what they are: one run per array, their length, core::Loaded. Returns
// why they cannot be measured, in German, without the full stop.
std::optional<std::string> readInput(Options& options, int stdinFd);

// Where the arrays come from, for the summary and the report: "Startwert 1", "Datei „a.csv“"
// (its name printable) or "Standardeingabe".
std::string arraysSource(const Options& options, std::uint64_t seed);

} // namespace batch

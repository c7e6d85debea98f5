#pragma once

#include "core/arrays/fill.h"
#include "core/files/array_file.h"
#include "core/sorting/implementation.h"
#include "core/sorting/sort_algorithms.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace batch {

// Exit codes: 0 done, every check passed; 1 the results are written but a check failed, or
// the finished results could not be written (an earlier file at the path is left as it
// was); 2 nothing was measured or written, because an option is wrong or the output file
// cannot be created where asked.
inline constexpr int ExitOk = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitUsage = 2;

enum class Format { Csv, Json, Table, Xlsx };

// The most elements of an array the batch runner measures, drawn or read (--elemente,
// --eingabe).
inline constexpr int MaxBatchElements = core::MaxElements;

// What one call measures and how it reports it.
struct Options
{
    int runs = 10;
    // Every size is measured with every presort mode, in the order given; none twice.
    std::vector<int> sizes = {1000};
    std::vector<core::PresortMode> presorts = {core::PresortMode::Random};
    // Empty means every algorithm ("alle").
    std::optional<core::Algorithm> algorithm;
    // Which implementations time every algorithm, each on the same arrays, in this order.
    std::vector<core::Implementation> implementations = {core::Implementation::Optimised};
    // Empty means one drawn from the clock.
    std::optional<std::uint64_t> seed;
    Format format = Format::Csv;
    // Where the runs go; empty means standard output (given as "-").
    std::string output;
    // Whether the runs are written at all: not when a report alone is asked for.
    bool writeRuns = true;
    // The HTML report's file, "-" for standard output; empty means none.
    std::string report;
    bool count = false;
    // How long one algorithm may take at one size, its warm-up and counted runs included, as
    // predicted from the smaller sizes measured before; 0 for no limit.
    std::int64_t timeLimitSeconds = 60;
    // --eingabe: the file whose arrays are measured instead of drawn ones, "-" for standard
    // input; empty for none.
    std::string input;
    // Its arrays once read (see readInput); runs, sizes and presorts then describe them.
    std::shared_ptr<const core::ArrayData> arrays;
};

// The most timed runs one call makes (runs x sizes x presort modes x algorithms x
// implementations). Each keeps a
// record in memory until the end, and the results are written from them at once: at this
// many, records and text take about 0.5 GB.
inline constexpr std::int64_t MaxTimedRuns = 2'000'000;

// How many timed runs options ask for.
std::int64_t timedRunCount(const Options& options);

// The result of reading the command line: options to run with, or a text to print (the help,
// or a German error) and the exit code to end with.
struct ParseOutcome
{
    std::optional<Options> options;
    std::string text;
    int exitCode = ExitOk;
};

// Reads args (args[0] is the program name) and checks every value; whether the --ausgabe file
// can be written is for the caller to check before it measures.
ParseOutcome parseArguments(std::span<const std::string> args);

// The command-line word of a format.
const char* formatName(Format format);

} // namespace batch

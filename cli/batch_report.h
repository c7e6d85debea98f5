#pragma once

#include "cli/batch_run.h"
#include "cli/machine.h"

#include <string>

namespace batch {

// What the report tells besides the results, so that a reader can weigh and repeat them.
struct ReportContext
{
    // The call that measured, as a shell user would type it again.
    std::string commandLine;
    Machine machine;
};

// One self-contained HTML page in German (inline SVG and CSS; no script, nothing fetched),
// readable on screen and on paper, and well-formed XML as well: per presort mode a log-log
// chart of the median duration over n with each algorithm's growth exponent; per presort mode
// and size a bar chart of the medians (and of the counts, when counted) and the spread of the
// runs; the settings, the seed, the machine and every figure in one table.
std::string toHtmlReport(const BatchResult& result, const ReportContext& context);

} // namespace batch

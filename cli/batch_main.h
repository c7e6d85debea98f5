#pragma once

#include "cli/batch_run.h"

#include <iosfwd>
#include <span>
#include <string>

namespace batch {

// What the program takes from its surroundings besides the arguments.
struct Environment
{
    // Draw a progress bar on err; main() sets this when standard error is a terminal.
    bool progressBar = false;
    // Seen during the runs; empty in the real program.
    RunHooks hooks;
};

// The whole program: reads args (args[0] is the program name), measures, writes the results
// to out or the --ausgabe file, and the seed, the summary, failed checks and errors to err.
// Returns the exit code (see ExitOk, ExitFailed, ExitUsage).
int runProgram(std::span<const std::string> args, std::ostream& out, std::ostream& err,
               const Environment& environment = {});

} // namespace batch

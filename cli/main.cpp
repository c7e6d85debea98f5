/*
 * Runs the batch program on the command line arguments with the standard streams, and turns
 * running out of memory into a message and a failure code; any other exception is not caught here.
 */
#include "cli/batch_main.h"
#include "cli/batch_options.h"
#include "core/files/output_file.h"

#include <iostream>
#include <new>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    core::endOnInterrupt();
    try {
        const std::vector<std::string> args(argv, argv + argc);
        batch::Environment environment;
        // The progress bar is drawn only when standard error is a terminal.
        environment.progressBar = ::isatty(STDERR_FILENO) != 0;
        return batch::runProgram(args, std::cout, std::cerr, environment);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // Unwinding has removed any temporary file, so an earlier output file is as it was.
    std::cerr << "\nFehler: nicht genug Arbeitsspeicher; das Programm endet. Eine Ausgabedatei, "
                 "die noch nicht fertig geschrieben war, ist unverändert.\n";
    return batch::ExitFailed;
}

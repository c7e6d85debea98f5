#include "cli/batch_main.h"
#include "core/output_file.h"

#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv, argv + argc);
    core::endOnInterrupt();
    batch::Environment environment;
    environment.progressBar = ::isatty(STDERR_FILENO) != 0;
    return batch::runProgram(args, std::cout, std::cerr, environment);
}

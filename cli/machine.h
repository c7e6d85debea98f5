#pragma once

#include <string>

namespace batch {

// What a reader needs to know of the machine and the build to weigh or repeat a measurement.
struct Machine
{
    // The processor's model name, as the system gives it.
    std::string processor;
    // Logical processors the system offers.
    int cores = 0;
    // Whether the sort loops take their AVX2 bodies.
    bool avx2 = false;
    std::string compiler;
    // CMake's build type (Release, Debug, ...).
    std::string buildType;
    // Kernel name, release and machine type.
    std::string system;
    // The program's version, when the build names it.
    std::string version;
};

// This machine and this build.
Machine describeMachine();

} // namespace batch

#include "cli/machine.h"

#include "core/detail/cpu_features.h"

#include <fstream>
#include <sys/utsname.h>
#include <unistd.h>

namespace batch {

namespace {

std::string processorModel()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    // x86 names it "model name", some ARM kernels "Hardware" or "Processor".
    for (std::string line; std::getline(cpuinfo, line);) {
        for (const char* key : {"model name", "Hardware", "Processor"}) {
            const std::string prefix = key;
            const auto colon = line.find(':');
            if (line.starts_with(prefix) && colon != std::string::npos &&
                line.find_first_not_of(" \t", prefix.size()) == colon) {
                const auto value = line.find_first_not_of(' ', colon + 1);
                if (value != std::string::npos)
                    return line.substr(value);
            }
        }
    }
    return "unbekannt";
}

} // namespace

Machine describeMachine()
{
    Machine machine;
    machine.processor = processorModel();
    machine.cores = static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN));
    machine.avx2 = core::detail::hasAvx2();
#if defined(__clang__)
    machine.compiler = "Clang " __clang_version__;
#elif defined(__GNUC__)
    machine.compiler = "GCC " __VERSION__;
#else
    machine.compiler = "unbekannt";
#endif
    machine.buildType = SORTIERSTATISTIK_BUILD_TYPE;
    utsname names = {};
    if (::uname(&names) == 0)
        machine.system =
            std::string(names.sysname) + " " + names.release + " (" + names.machine + ")";
#ifdef SORTIERSTATISTIK_VERSION
    machine.version = SORTIERSTATISTIK_VERSION;
#endif
    return machine;
}

} // namespace batch

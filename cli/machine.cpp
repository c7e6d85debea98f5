/*
 * Gathers what describes the machine and the build into a Machine. The processor name comes from
 * /proc/cpuinfo, the online processor count from sysconf and AVX2 support from the core's check.
 * The compiler, build type and version come from macros, the kernel names from uname, and the data
 * caches from a folder in the sysfs cache layout. A source that cannot be read leaves its field
 * empty or at a fallback text instead of failing.
 */
#include "cli/machine.h"

#include "core/sorting/detail/cpu_features.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/utsname.h>
#include <unistd.h>

namespace batch {

namespace {

std::string processorModel()
{
    // A file that cannot be opened yields no lines, so the loop ends at once and the fallback is
    // returned.
    std::ifstream cpuinfo("/proc/cpuinfo");
    // x86 names it "model name", some ARM kernels "Hardware" or "Processor".
    for (std::string line; std::getline(cpuinfo, line);) {
        for (const char* key : {"model name", "Hardware", "Processor"}) {
            const std::string prefix = key;
            const auto colon = line.find(':');
            // Only blanks may stand between the key and the colon, so "model name\t: X" matches
            // but a longer key that merely begins with "Processor" does not; an empty value keeps
            // the search going.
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

std::string firstLine(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

} // namespace

std::vector<DataCache> readDataCaches(const std::string& folder)
{
    std::vector<DataCache> caches;
    std::error_code error;
    // With the error code, a missing or unreadable folder ends the loop at once and gives an empty
    // list instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.path().filename().string().starts_with("index"))
            continue;
        const std::string type = firstLine(entry.path() / "type");
        if (type != "Data" && type != "Unified")
            continue;
        const std::string size = firstLine(entry.path() / "size");
        std::size_t used = 0;
        std::int64_t bytes = 0;
        int level = 0;
        // An empty or non-numeric size or level makes stoll or stoi throw, and that entry is
        // skipped.
        try {
            bytes = std::stoll(size, &used);
            level = std::stoi(firstLine(entry.path() / "level"));
        } catch (const std::exception&) {
            continue;
        }
        // The text after the number is its unit: "48K" leaves used at 2 and unit "K", so bytes
        // become 48 · 1024 = 49152; an unknown or missing unit counts as bytes.
        const std::string unit = size.substr(used);
        bytes *= unit == "K"   ? 1024
                 : unit == "M" ? 1024 * 1024
                 : unit == "G" ? 1024 * 1024 * 1024
                               : 1;
        if (bytes > 0 && level > 0)
            caches.push_back({level, bytes});
    }
    std::sort(caches.begin(), caches.end(),
              [](const DataCache& a, const DataCache& b) { return a.level < b.level; });
    return caches;
}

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
    // If uname fails, system stays empty.
    if (::uname(&names) == 0)
        machine.system =
            std::string(names.sysname) + " " + names.release + " (" + names.machine + ")";
#ifdef SORTIERSTATISTIK_VERSION
    machine.version = SORTIERSTATISTIK_VERSION;
#endif
    machine.caches = readDataCaches(CacheFolder);
    return machine;
}

} // namespace batch

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace batch {

// What a reader needs to know of the machine and the build to weigh or repeat a measurement.
// One level of the processor's caches that holds data, as the system describes it.
struct DataCache
{
    int level = 0;
    std::int64_t bytes = 0;
};

struct Machine
{
    // The processor's model name, as the system gives it.
    std::string processor = {};
    // Logical processors the system offers.
    int cores = 0;
    // Whether the sort loops take their AVX2 bodies.
    bool avx2 = false;
    std::string compiler = {};
    // CMake's build type (Release, Debug, ...).
    std::string buildType = {};
    // Kernel name, release and machine type.
    std::string system = {};
    // The program's version, when the build names it.
    std::string version = {};
    // The data and unified caches of the first processor, smallest level first; empty where
    // the system does not say.
    std::vector<DataCache> caches;
};

// The data caches a folder in the layout of /sys/devices/system/cpu/cpu0/cache describes:
// index*/level, index*/type ("Data" or "Unified"; "Instruction" is left out) and index*/size
// ("48K", "2048K", "32M").
std::vector<DataCache> readDataCaches(const std::string& folder);

// Where the system describes this machine's caches.
inline constexpr const char* CacheFolder = "/sys/devices/system/cpu/cpu0/cache";

// This machine and this build.
Machine describeMachine();

} // namespace batch

/*
 * Decides whether the AVX2 bodies may run: never when SORTIERSTATISTIK_NO_AVX2 is set or on
 * non-x86 builds, otherwise as the processor reports.
 */
#include "core/sorting/detail/cpu_features.h"

#include <cstdlib>

namespace core::detail {

bool hasAvx2()
{
    // Computed on the first call only, so the environment variable is read once and later changes
    // to it have no effect.
    static const bool available = [] {
        if (std::getenv("SORTIERSTATISTIK_NO_AVX2") != nullptr)
            return false;
#if SORTIERSTATISTIK_X86
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
#else
        return false;
#endif
    }();
    return available;
}

} // namespace core::detail

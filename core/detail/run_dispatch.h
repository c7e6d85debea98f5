#pragma once

#include "core/detail/cpu_features.h"
#include "core/sort_counting.h"

#include <cstdint>

namespace core::detail {

// Whether a progress counts comparisons or exchanges.
template <class Progress>
inline constexpr bool countsOperations = countsComparisons<Progress> || countsExchanges<Progress>;

// Chooses a run's body: a counting run takes plain(), which does the definition's comparisons
// and moves one by one where they can be counted; any other takes avx2() where the processor
// runs it and generic() elsewhere. Each returns the run's last pass.
template <class Progress, class Plain, class Generic, class Avx2>
std::uint16_t runBody(Plain&& plain, Generic&& generic, [[maybe_unused]] Avx2&& avx2)
{
    if constexpr (countsOperations<Progress>) {
        return plain();
    } else {
#if SORTIERSTATISTIK_X86
        if (hasAvx2())
            return avx2();
#endif
        return generic();
    }
}

} // namespace core::detail

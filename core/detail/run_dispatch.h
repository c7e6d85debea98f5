#pragma once

#include "core/detail/cpu_features.h"
#include "core/sort_counting.h"

#include <cstdint>

namespace core::detail {

// Whether a progress counts comparisons or exchanges.
template <class Progress>
inline constexpr bool countsOperations = countsComparisons<Progress> || countsExchanges<Progress>;

// Calls body compiled for AVX2: a body marked always_inline is inlined here, so that its code,
// and the code it inlines, may use AVX2 instructions.
template <class Body> SORTIERSTATISTIK_AVX2 std::uint32_t callWithAvx2(Body& body)
{
    return body();
}

// Chooses a run's body: a counting run takes plain(), which does the definition's comparisons
// and moves one by one where they can be counted; any other takes avx2() where the processor
// runs AVX2 and generic() elsewhere. Each returns the run's last pass; avx2 is to be marked
// always_inline.
template <class Progress, class Plain, class Generic, class Avx2>
std::uint32_t runBody(Plain&& plain, Generic&& generic, [[maybe_unused]] Avx2&& avx2)
{
    if constexpr (countsOperations<Progress>) {
        return plain();
    } else {
#if SORTIERSTATISTIK_X86
        if (hasAvx2())
            return callWithAvx2(avx2);
#endif
        return generic();
    }
}

} // namespace core::detail

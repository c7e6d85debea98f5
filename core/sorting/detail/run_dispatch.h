#pragma once

#include "core/sorting/detail/cpu_features.h"
#include "core/sorting/sort_observer.h"

#include <cstdint>

namespace core::detail {

// Calls body compiled for AVX2: a body marked always_inline is inlined here, so that its code,
// and the code it inlines, may use AVX2 instructions.
template <class Body> SORTIERSTATISTIK_AVX2 std::uint32_t callWithAvx2(Body& body)
{
    return body();
}

// Chooses a run's body: an observer of the definition takes definition(), the textbook body
// that tells it what the definition does; any other progress takes avx2() where the processor
// runs AVX2 and generic() elsewhere. Each returns the run's last pass; avx2 is to be marked
// always_inline.
template <class Progress, class Definition, class Generic, class Avx2>
std::uint32_t runBody(Definition&& definition, Generic&& generic, [[maybe_unused]] Avx2&& avx2)
{
    if constexpr (observesDefinition<Progress>) {
        return definition();
    } else {
#if SORTIERSTATISTIK_X86
        if (hasAvx2())
            return callWithAvx2(avx2);
#endif
        return generic();
    }
}

} // namespace core::detail

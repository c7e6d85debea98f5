#pragma once

// Loading and storing eight 32-bit elements at any address, for the AVX2 bodies.

#include "core/sorting/detail/cpu_features.h"

#include <cstdint>

#if SORTIERSTATISTIK_X86
#include <immintrin.h>

namespace core::detail {

SORTIERSTATISTIK_AVX2 inline __m256i load8(const void* p)
{
    return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}

SORTIERSTATISTIK_AVX2 inline void store8(void* p, __m256i v)
{
    _mm256_storeu_si256(static_cast<__m256i*>(p), v);
}

} // namespace core::detail

#endif

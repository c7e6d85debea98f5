#pragma once

// Runtime dispatch: the program is built for generic x86-64 and runs on any such processor;
// a loop that gains from wider vectors has a second body compiled for AVX2 (mark it with
// SORTIERSTATISTIK_AVX2) and takes it only where hasAvx2() says the processor runs it.

#if defined(__x86_64__) || defined(__i386__)
#define SORTIERSTATISTIK_X86 1
#define SORTIERSTATISTIK_AVX2 __attribute__((target("avx2")))
#else
#define SORTIERSTATISTIK_X86 0
#define SORTIERSTATISTIK_AVX2
#endif

namespace core::detail {

// Whether this processor runs AVX2 instructions; asked once. Setting the environment
// variable SORTIERSTATISTIK_NO_AVX2 forces the generic bodies, so that tests and benchmarks
// reach them on any machine.
bool hasAvx2();

} // namespace core::detail

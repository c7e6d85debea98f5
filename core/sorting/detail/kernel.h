#pragma once

// Marks the function that holds a sort's hot loop. Compiled once into the core library and
// started on a cache line of its own, it runs the same machine code at the same alignment in
// every program that links it (the window, the batch runner, the benchmarks), where inlined
// into each caller it ran up to twice as long in one program as in another.
#define SORTIERSTATISTIK_KERNEL [[gnu::noinline, gnu::aligned(64)]]

#pragma once

// The core tests' global allocation functions count what they hand out, so that a test can
// tell whether code allocates at all, and how much it held at most.

#include <cstddef>

namespace counting_allocator {

// Allocations made since the program started.
std::size_t allocations();

// The most bytes held at once since the last resetPeak, counted from what was held then.
std::size_t peakBytes();
void resetPeak();

} // namespace counting_allocator

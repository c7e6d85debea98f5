#pragma once

// The app tests' global operator new can be told to fail, so that a test sees what the program
// does when memory runs out where it really would.

#include <cstddef>

namespace failing_allocation {

// While it lives, every allocation through operator new of at least `bytes` fails with
// std::bad_alloc on every thread but the one that made it (the window's).
class FailLargeAllocations
{
public:
    explicit FailLargeAllocations(std::size_t bytes);
    ~FailLargeAllocations();
    FailLargeAllocations(const FailLargeAllocations&) = delete;
    FailLargeAllocations& operator=(const FailLargeAllocations&) = delete;

    // How many allocations failed so far.
    int failures() const;
};

} // namespace failing_allocation

// Replaces the global allocation functions of the app tests with ones that can be told to fail;
// otherwise they allocate as before.
#include "failing_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace {

std::atomic<std::size_t> g_failFrom{0};
std::atomic<std::thread::id> g_spared;
std::atomic<int> g_failures{0};

void* take(std::size_t size) noexcept
{
    const std::size_t failFrom = g_failFrom;
    if (failFrom != 0 && size >= failFrom && std::this_thread::get_id() != g_spared.load()) {
        ++g_failures;
        return nullptr;
    }
    return std::malloc(size == 0 ? 1 : size);
}

} // namespace

namespace failing_allocation {

FailLargeAllocations::FailLargeAllocations(std::size_t bytes)
{
    g_failures = 0;
    g_spared = std::this_thread::get_id();
    g_failFrom = bytes;
}

FailLargeAllocations::~FailLargeAllocations()
{
    g_failFrom = 0;
}

int FailLargeAllocations::failures() const
{
    return g_failures;
}

} // namespace failing_allocation

void* operator new(std::size_t size)
{
    if (void* p = take(size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

// The nothrow form too, so that every form of new pairs with the deletes above; the
// sanitizer's own would not.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return take(size);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

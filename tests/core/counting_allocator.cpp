// Replaces the global allocation functions of the core tests with counting ones; everything
// else allocates as before.
#include "counting_allocator.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

std::atomic<std::size_t> g_allocations{0};
std::atomic<std::size_t> g_held{0};
std::atomic<std::size_t> g_peak{0};
std::atomic<std::size_t> g_base{0};

void* take(std::size_t size) noexcept
{
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        return nullptr;
    ++g_allocations;
    const std::size_t held = g_held += ::malloc_usable_size(p);
    std::size_t peak = g_peak;
    while (held > peak && !g_peak.compare_exchange_weak(peak, held)) {
    }
    return p;
}

void give(void* p) noexcept
{
    if (p == nullptr)
        return;
    g_held -= ::malloc_usable_size(p);
    std::free(p);
}

} // namespace

namespace counting_allocator {

std::size_t allocations()
{
    return g_allocations;
}

std::size_t peakBytes()
{
    return g_peak - g_base;
}

void resetPeak()
{
    g_base = g_held.load();
    g_peak = g_base.load();
}

} // namespace counting_allocator

void* operator new(std::size_t size)
{
    if (void* p = take(size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    give(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    give(p);
}

// The nothrow form too (std::stable_sort's buffer takes it), so that every form of new pairs
// with the deletes above; the sanitizer's own would not.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return take(size);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    give(p);
}

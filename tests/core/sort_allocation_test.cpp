// Replaces the global allocation functions of this test program with counting ones, so that
// a test can tell whether the sort runs allocate; everything else allocates as before.

#include "core/arrays/random.h"
#include "core/sorting/sort_algorithms.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <new>
#include <vector>

namespace {

std::size_t g_allocations = 0;

} // namespace

void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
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

// The nothrow form too (std::stable_sort's buffer takes it), so that every form of new pairs
// with the deletes above; the sanitizer's own would not.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    ++g_allocations;
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace {

TEST(SortAllocationTest, NoAlgorithmAllocatesOnceTheWorkspaceExists)
{
    core::SortWorkspace workspace;
    core::Random random(99);
    std::vector<std::int32_t> input(1000);
    for (auto& v : input)
        v = static_cast<std::int32_t>(random.draw(2000)) - 1000;
    // Also values too far apart for Index-Sort's table, so that its fallback is covered.
    std::vector<std::int32_t> wide = input;
    wide[0] = std::numeric_limits<std::int32_t>::min();
    wide[1] = std::numeric_limits<std::int32_t>::max();
    std::vector<std::int32_t> a(input.size());

    for (int k = 0; k < core::AlgorithmCount; ++k) {
        const auto algorithm = static_cast<core::Algorithm>(k);
        for (const std::vector<std::int32_t>* source : {&input, &wide}) {
            a = *source;
            const std::size_t before = g_allocations;
            core::sortRun(algorithm, a.data(), static_cast<int>(a.size()), workspace,
                          core::NoProgress{});
            const std::size_t during = g_allocations - before;
            EXPECT_EQ(during, 0u) << core::algorithmInfo(algorithm).name;
            EXPECT_TRUE(std::is_sorted(a.begin(), a.end()));
        }
    }
    // The count itself must work, or the test proves nothing.
    static int* volatile probe = nullptr;
    const std::size_t before = g_allocations;
    probe = new int(1);
    EXPECT_EQ(g_allocations - before, 1u);
    delete probe;
}

} // namespace

// The sort runs allocate nothing once their workspace exists (the core tests count every
// allocation, counting_allocator.cpp).

#include "core/arrays/random.h"
#include "core/sorting/sort_algorithms.h"
#include "counting_allocator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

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
            const std::size_t before = counting_allocator::allocations();
            core::sortRun(algorithm, a.data(), static_cast<int>(a.size()), workspace,
                          core::NoProgress{});
            const std::size_t during = counting_allocator::allocations() - before;
            EXPECT_EQ(during, 0u) << core::algorithmInfo(algorithm).name;
            EXPECT_TRUE(std::is_sorted(a.begin(), a.end()));
        }
    }
    // The count itself must work, or the test proves nothing.
    static int* volatile probe = nullptr;
    const std::size_t before = counting_allocator::allocations();
    probe = new int(1);
    EXPECT_EQ(counting_allocator::allocations() - before, 1u);
    delete probe;
}

} // namespace

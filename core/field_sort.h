#pragma once

#include "core/sort_counting.h"
#include "core/sort_workspace.h"

#include <cstdint>
#include <cstring>

namespace core {

// Sorts a[0..n-1] (a[0] is element 1, 0 <= n <= MaxElements) ascending through a second
// field and returns the last pass, n: pass i (i = 1..n) compares element i with every
// element j = 1..n, step j, and writes it straight to its final place in the workspace's
// field, which is the number of smaller elements plus the number of equal ones before it;
// the field is then copied back without notifications. With no elements there is just pass
// 1 without steps. Counted: every comparison of element i with element j, itself included
// (n per pass), and as moves every element written into the field or copied back.
template <class Progress>
std::uint16_t fieldSortRun(std::int32_t* a, int n, SortWorkspace& workspace, Progress&& progress)
{
    if (n < 1) {
        progress.pass(1);
        return 1;
    }
    std::int32_t* const field = workspace.buffer();
    for (int i = 0; i < n; ++i) {
        progress.pass(static_cast<std::uint16_t>(i + 1));
        const std::int32_t x = a[i];
        // Split at i so that each half is one plain comparison per element, which the
        // compiler turns into vector compares: "smaller or equal" before element i counts
        // the smaller ones and the equal ones before it, "smaller" from element i on.
        int rank = 0;
        for (int j = 0; j < i; ++j) {
            rank += a[j] <= x ? 1 : 0;
            detail::noteCompare(progress);
        }
        for (int j = i; j < n; ++j) {
            rank += a[j] < x ? 1 : 0;
            detail::noteCompare(progress);
        }
        detail::noteSteps(progress, 1, static_cast<std::uint16_t>(n));
        field[rank] = x;
        detail::noteExchange(progress);
    }
    std::memcpy(a, field, static_cast<std::size_t>(n) * sizeof(std::int32_t));
    detail::noteMoves(progress, n);
    return static_cast<std::uint16_t>(n);
}

} // namespace core

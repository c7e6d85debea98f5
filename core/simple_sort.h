#pragma once

#include "core/sort_counting.h"

#include <cstdint>

namespace core {

// Sorts a[0..n-1] (a[0] is element 1, 0 <= n <= MaxElements) ascending by exchanging and
// returns the last pass: pass i (i = 1..n-1) compares element i with every element j =
// i+1..n, step j, and exchanges the two when element j is smaller. With fewer than two
// elements there is just pass 1 without steps. Counted: every comparison of element i with
// element j, and every exchange.
template <class Progress> std::uint16_t simpleSortRun(std::int32_t* a, int n, Progress&& progress)
{
    if (n < 2) {
        progress.pass(1);
        return 1;
    }
    for (int i = 0; i + 1 < n; ++i) {
        progress.pass(static_cast<std::uint16_t>(i + 1));
        // Element i lives in a register for the whole pass: an exchange leaves the greater
        // value at j and carries the smaller on, which is a min/max pair without a branch to
        // mispredict, and memory ends up exactly as with the written exchanges.
        std::int32_t front = a[i];
        for (int j = i + 1; j < n; ++j) {
            progress.step(static_cast<std::uint16_t>(j + 1));
            const std::int32_t x = a[j];
            detail::noteCompare(progress);
            if constexpr (detail::countsExchanges<Progress>)
                if (x < front)
                    progress.exchanged();
            a[j] = x < front ? front : x;
            front = x < front ? x : front;
        }
        a[i] = front;
    }
    return static_cast<std::uint16_t>(n - 1);
}

} // namespace core

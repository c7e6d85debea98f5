#pragma once

#include "core/sorting/detail/lane_choice.h"
#include "core/sorting/sort_observer.h"
#include "core/sorting/sort_workspace.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace core {

namespace detail {

// The ranks of one run's elements: element i of a[0..n-1] goes to the number of smaller
// elements plus the number of equal ones before it. Holds a copy of the values in vector
// lanes, made once per run in lanes (n + FieldLanePadding 32-bit entries from a 32-byte
// boundary, the workspace's fieldLanes()); a must not change while it lives.
class FieldRanks
{
public:
    FieldRanks(const std::int32_t* a, int n, void* lanes);

    // Writes elements first..last-1 to their ranks in field, comparing each with every
    // element.
    void place(int first, int last, std::int32_t* field) const;

private:
    const std::int32_t* m_a;
    int m_n;
    LaneWidth m_width;
    void* m_lanes;
};

// The most elements whose ranks 16-bit lanes count: each of the sixteen lanes of a vector
// counts up to a sixteenth of the elements, and must stay below 2^15.
inline constexpr int FieldNarrowElements = 16 * 32767;

// How many passes run as one group between announcements.
inline constexpr int FieldGroup = 64;

} // namespace detail

// Sorts a[0..n-1] (a[0] is element 1, 0 <= n <= MaxRunElements) ascending through a second
// field and returns the last pass, n: pass i (i = 1..n) compares element i with every
// element j = 1..n, step j, and writes it straight to its final place in the workspace's
// field, which is the number of smaller elements plus the number of equal ones before it;
// the field is then copied back without notifications. With no elements there is just pass
// 1 without steps. Needs the second field, n elements (40 MB at MaxRunElements), and for the
// optimised run the values' copy in vector lanes, n elements more. Counted: every comparison
// of element i with element j, itself included (n per pass), and as moves every element
// written into the field or copied back. For a progress that does not observe the
// definition, passes done together in a group are announced in order once the group is done,
// each with its steps; the array itself changes only with the copy back.
template <class Progress>
std::uint32_t fieldSortRun(std::int32_t* a, int n, SortWorkspace& workspace, Progress&& progress)
{
    if (n < 1) {
        progress.pass(1);
        return 1;
    }
    workspace.reserve(Algorithm::Field, n);
    std::int32_t* const field = workspace.buffer();
    if constexpr (detail::observesDefinition<Progress>) {
        for (int i = 0; i < n; ++i) {
            progress.pass(static_cast<std::uint32_t>(i + 1));
            const std::int32_t x = a[i];
            int rank = 0;
            for (int j = 0; j < n; ++j) {
                progress.step(static_cast<std::uint32_t>(j + 1));
                detail::noteCompare(progress, j, i);
                if (a[j] < x || (a[j] == x && j < i))
                    ++rank;
            }
            field[rank] = x;
            detail::noteMove(progress, i, secondField(rank));
        }
        for (int k = 0; k < n; ++k) {
            a[k] = field[k];
            detail::noteMove(progress, secondField(k), k);
        }
    } else {
        const detail::FieldRanks ranks(a, n, workspace.fieldLanes());
        for (int i = 0; i < n; i += detail::FieldGroup) {
            const int last = std::min(n, i + detail::FieldGroup);
            ranks.place(i, last, field);
            for (int q = i; q < last; ++q) {
                progress.pass(static_cast<std::uint32_t>(q + 1));
                detail::noteSteps(progress, 1, static_cast<std::uint32_t>(n));
            }
        }
        std::memcpy(a, field, static_cast<std::size_t>(n) * sizeof(std::int32_t));
    }
    return static_cast<std::uint32_t>(n);
}

} // namespace core

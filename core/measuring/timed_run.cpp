#include "core/measuring/timed_run.h"

#include "core/sorting/sort_algorithms.h"

#include <algorithm>
#include <chrono>

namespace core {

namespace {

// The sort in a function of its own, as the window's and the benchmarks' sorts are: inlined
// into a caller's long loop, the compiler lays out the same algorithm differently and a run
// took up to 15 % longer than the same run in the window.
[[gnu::noinline]] void sortAlone(Algorithm algorithm, std::int32_t* a, int n,
                                 SortWorkspace& workspace)
{
    sortRun(algorithm, a, n, workspace, NoProgress{});
}

[[gnu::noinline]] void sortTextbookAlone(Algorithm algorithm, std::int32_t* a, int n,
                                         SortWorkspace& workspace)
{
    sortRun(algorithm, a, n, workspace, NoProgress{}, Implementation::Textbook);
}

} // namespace

void timeSortRun(RunRecord& record, std::int32_t* a, SortWorkspace& workspace,
                 Implementation implementation)
{
    record.implementation = implementation;
    record.start = std::chrono::system_clock::now();
    const auto begin = std::chrono::steady_clock::now();
    if (implementation == Implementation::Textbook)
        sortTextbookAlone(record.algorithm, a, record.elements, workspace);
    else
        sortAlone(record.algorithm, a, record.elements, workspace);
    const auto finish = std::chrono::steady_clock::now();
    record.end = std::chrono::system_clock::now();
    record.durationNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(finish - begin).count();
}

void warmUpSort(Algorithm algorithm, const std::int32_t* input, std::int32_t* copy, int n,
                SortWorkspace& workspace, Implementation implementation)
{
    std::copy_n(input, n, copy);
    if (implementation == Implementation::Textbook)
        sortTextbookAlone(algorithm, copy, n, workspace);
    else
        sortAlone(algorithm, copy, n, workspace);
}

void checkSortRun(RunRecord& record, const std::int32_t* a, std::span<const std::int32_t> expected,
                  std::int32_t* scratch)
{
    const int n = record.elements;
    // Two checks, so that a failure says which: the order, and the values, which are the same
    // as before exactly when the result sorted equals the expected array.
    record.sorted = std::is_sorted(a, a + n);
    if (record.sorted) {
        record.sameValues = std::equal(a, a + n, expected.begin(), expected.end());
    } else {
        std::copy_n(a, n, scratch);
        std::sort(scratch, scratch + n);
        record.sameValues = std::equal(scratch, scratch + n, expected.begin(), expected.end());
    }
}

} // namespace core

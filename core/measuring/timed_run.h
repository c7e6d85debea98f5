#pragma once

#include "core/measuring/run_record.h"
#include "core/sorting/sort_workspace.h"

#include <cstdint>
#include <span>

namespace core {

// Sorts a[0..record.elements-1] with record.algorithm in the implementation and no progress,
// and fills record.implementation, record.start, record.end and record.durationNs: the
// duration from the steady clock around the sort alone, the wall-clock stamps just outside it.
// The workspace makes room for a new size within the timed sort; to keep that out of the
// duration, reserve it before.
void timeSortRun(RunRecord& record, std::int32_t* a, SortWorkspace& workspace,
                 Implementation implementation = Implementation::Optimised);

// Copies input[0..n-1] into copy and sorts it there with algorithm in the implementation,
// untimed and without progress, so that the first timed run after it finds the caches, the
// branch predictors and the workspace's pages warm, as every later run does.
void warmUpSort(Algorithm algorithm, const std::int32_t* input, std::int32_t* copy, int n,
                SortWorkspace& workspace,
                Implementation implementation = Implementation::Optimised);

// Fills record.sorted and record.sameValues for the result a[0..record.elements-1] of a run
// whose input, sorted ascending, is expected; scratch (record.elements entries) is only
// written when the result is not ascending.
void checkSortRun(RunRecord& record, const std::int32_t* a, std::span<const std::int32_t> expected,
                  std::int32_t* scratch);

} // namespace core

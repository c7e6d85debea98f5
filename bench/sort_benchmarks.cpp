// The sort runs of the tabs next to std::sort on the same arrays, so that bench/ratios.py can
// compare each with std::sort measured in the same run: all nine tabs on 10000 random
// elements, and the n log n and linear tabs also on 1000 random elements and on the
// ascending, descending and equal fills of 10000.

#include "core/sorting/sort_algorithms.h"
#include "sort_inputs.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using sortbench::Case;

core::SortWorkspace& sortWorkspace()
{
    static core::SortWorkspace workspace;
    return workspace;
}

// Every iteration sorts a fresh copy of an input; BM_SortCopy10000 shows what the copy alone
// costs (a few microseconds, against tens to hundreds for the sorts).
void BM_SortCopy10000(benchmark::State& state)
{
    const Case c{sortbench::Random, 10000};
    const std::vector<std::vector<std::int32_t>>& inputs = sortbench::sortInputs(c);
    std::vector<std::int32_t> a(static_cast<std::size_t>(c.n));
    std::size_t next = 0;
    for (auto _ : state) {
        std::memcpy(a.data(), inputs[next].data(), a.size() * sizeof(std::int32_t));
        next = next + 1 == inputs.size() ? 0 : next + 1;
        benchmark::DoNotOptimize(a.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SortCopy10000)->Unit(benchmark::kMicrosecond);

void timeTab(benchmark::State& state, const Case& c, core::Algorithm algorithm)
{
    std::uint32_t passes = 0;
    sortbench::timeSort(state, c, [&](std::int32_t* a, int n) {
        passes = core::sortRun(algorithm, a, n, sortWorkspace(), core::NoProgress{});
    });
    state.counters["passes"] = passes;
}

void timeStdSort(benchmark::State& state, const Case& c)
{
    sortbench::timeSort(state, c, [](std::int32_t* a, int n) { std::sort(a, a + n); });
}

bool isLinearOrNLogN(core::Algorithm algorithm)
{
    return algorithm == core::Algorithm::Quick || algorithm == core::Algorithm::Merge ||
           algorithm == core::Algorithm::Bucket || algorithm == core::Algorithm::Index;
}

// BM_StdSort<shape><n> and BM_Sort<shape><n>/<tab> for every case.
const bool registered = [] {
    for (const Case& c : sortbench::Cases) {
        benchmark::RegisterBenchmark(sortbench::benchmarkName("StdSort", c).c_str(), timeStdSort, c)
            ->Unit(benchmark::kMicrosecond);
        const bool firstCase = c.shape.mode == core::PresortMode::Random && c.n == 10000;
        for (const core::AlgorithmInfo& tab : core::Algorithms)
            if (firstCase || isLinearOrNLogN(tab.algorithm))
                benchmark::RegisterBenchmark(sortbench::benchmarkName("Sort", c, tab.name).c_str(),
                                             timeTab, c, tab.algorithm)
                    ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace

// The sort runs of all nine tabs next to std::sort on the same 10000 random elements, so that
// bench/ratios.py can compare each with std::sort measured in the same run.

#include "core/random.h"
#include "core/sort_algorithms.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int SortElements = 10000;

// Values -10000..9999, as the fill's "Zufall" mode makes them for 10000 elements.
const std::vector<std::int32_t>& sortInput()
{
    static const std::vector<std::int32_t> input = [] {
        core::Random random(2024);
        std::vector<std::int32_t> a(SortElements);
        for (auto& v : a)
            v = static_cast<std::int32_t>(random.draw(2 * SortElements)) - SortElements;
        return a;
    }();
    return input;
}

core::SortWorkspace& sortWorkspace()
{
    static core::SortWorkspace workspace;
    return workspace;
}

// Reports the time per element besides the time per sort.
void countElements(benchmark::State& state)
{
    state.counters["per_element"] = benchmark::Counter(
        SortElements, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void copyInput(std::vector<std::int32_t>& a)
{
    std::memcpy(a.data(), sortInput().data(), SortElements * sizeof(std::int32_t));
}

// Every iteration sorts a fresh copy of the input; BM_SortCopy10000 shows what the copy
// alone costs (a few microseconds, against hundreds for the fastest sort).
void BM_SortCopy10000(benchmark::State& state)
{
    std::vector<std::int32_t> a(SortElements);
    for (auto _ : state) {
        copyInput(a);
        benchmark::DoNotOptimize(a.data());
        benchmark::ClobberMemory();
    }
    countElements(state);
}
BENCHMARK(BM_SortCopy10000)->Unit(benchmark::kMicrosecond);

void BM_StdSort10000(benchmark::State& state)
{
    std::vector<std::int32_t> a(SortElements);
    for (auto _ : state) {
        copyInput(a);
        std::sort(a.begin(), a.end());
        benchmark::DoNotOptimize(a.data());
        benchmark::ClobberMemory();
    }
    countElements(state);
}
BENCHMARK(BM_StdSort10000)->Unit(benchmark::kMicrosecond);

void BM_Sort10000(benchmark::State& state, core::Algorithm algorithm)
{
    std::vector<std::int32_t> a(SortElements);
    copyInput(a);
    core::sortRun(algorithm, a.data(), SortElements, sortWorkspace(), core::NoProgress{});
    std::vector<std::int32_t> expected = sortInput();
    std::sort(expected.begin(), expected.end());
    // A time means nothing for a run that does not sort.
    if (a != expected) {
        state.SkipWithError("the run does not sort like std::sort");
        return;
    }
    std::uint16_t passes = 0;
    for (auto _ : state) {
        copyInput(a);
        passes =
            core::sortRun(algorithm, a.data(), SortElements, sortWorkspace(), core::NoProgress{});
        benchmark::DoNotOptimize(passes);
        benchmark::ClobberMemory();
    }
    countElements(state);
    state.counters["passes"] = passes;
}
BENCHMARK_CAPTURE(BM_Sort10000, bubble, core::Algorithm::Bubble)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Sort10000, minimax, core::Algorithm::Minimax)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Sort10000, simple, core::Algorithm::Simple)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Sort10000, shell, core::Algorithm::Shell)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Sort10000, quick, core::Algorithm::Quick)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Sort10000, bucket, core::Algorithm::Bucket)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Sort10000, index, core::Algorithm::Index)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Sort10000, merge, core::Algorithm::Merge)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Sort10000, field, core::Algorithm::Field)->Unit(benchmark::kMicrosecond);

} // namespace

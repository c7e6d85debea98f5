// Every tab's fast run against its own plain definition (the plain body every run is written
// with, instantiated with core::PlainDefinition, which counts nothing), on the batch runner's
// eight shapes at 1000 and 10000 elements: BM_FastOverPlain/<tab>/<shape>/<n>. The two sort
// the same arrays in turns within one benchmark, and the counter ratio is the median of
// fast / plain over the pairs; bench/ratios.py holds every ratio to 1.0 at most.

#include "alternating.h"
#include "core/shapes.h"
#include "core/sort_algorithms.h"
#include "sort_inputs.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using sortbench::Case;

core::SortWorkspace& workspace()
{
    static core::SortWorkspace instance;
    return instance;
}

// Checks once that both runs sort every input like std::sort and end with the same pass: a
// ratio of a run that does something else means nothing.
bool bothSort(core::Algorithm algorithm, const Case& c)
{
    for (const std::vector<std::int32_t>& input : sortbench::sortInputs(c)) {
        std::vector<std::int32_t> fast = input;
        std::vector<std::int32_t> plain = input;
        const std::uint32_t fastLast =
            core::sortRun(algorithm, fast.data(), c.n, workspace(), core::NoProgress{});
        const std::uint32_t plainLast =
            core::sortRun(algorithm, plain.data(), c.n, workspace(), core::PlainDefinition{});
        std::vector<std::int32_t> expected = input;
        std::sort(expected.begin(), expected.end());
        if (fast != expected || plain != expected || fastLast != plainLast)
            return false;
    }
    return true;
}

void fastOverPlain(benchmark::State& state, core::Algorithm algorithm, Case c)
{
    if (!bothSort(algorithm, c)) {
        state.SkipWithError("the fast and the plain run do not sort alike");
        return;
    }
    const std::vector<std::vector<std::int32_t>>& inputs = sortbench::sortInputs(c);
    const auto n = static_cast<std::size_t>(c.n);
    std::vector<std::int32_t> work(inputs.size() * n);
    // The processor time of sorting every input once; the copies are made before.
    const auto sortAll = [&](auto progress) {
        for (std::size_t k = 0; k < inputs.size(); ++k)
            std::memcpy(work.data() + k * n, inputs[k].data(), n * sizeof(std::int32_t));
        benchmark::ClobberMemory();
        const double started = bench::threadSeconds();
        for (std::size_t k = 0; k < inputs.size(); ++k)
            core::sortRun(algorithm, work.data() + k * n, c.n, workspace(), progress);
        benchmark::DoNotOptimize(work.data());
        benchmark::ClobberMemory();
        return bench::threadSeconds() - started;
    };
    for (auto _ : state) {
        const auto pairs = bench::inTurns<double>(
            [&](bool fast) {
                return fast ? sortAll(core::NoProgress{}) : sortAll(core::PlainDefinition{});
            },
            7, 0.3);
        const auto same = [](double seconds) {
            return seconds;
        };
        double fastSeconds = 0;
        for (const auto& pair : pairs)
            fastSeconds += pair.first;
        state.SetIterationTime(fastSeconds / static_cast<double>(pairs.size()));
        state.counters["ratio"] = bench::medianRatio(pairs, same);
        state.counters["fast_ms"] = bench::medianOf(pairs, true, same) * 1e3;
        state.counters["plain_ms"] = bench::medianOf(pairs, false, same) * 1e3;
        state.counters["pairs"] = static_cast<double>(pairs.size());
    }
}

const bool registered = [] {
    for (const int n : {1000, 10000})
        for (const core::AlgorithmInfo& tab : core::Algorithms)
            for (const sortbench::Shape& shape : sortbench::Shapes) {
                const std::string name = std::string("BM_FastOverPlain/") + tab.name + "/" +
                                         core::PresortWords[static_cast<int>(shape.mode)] + "/" +
                                         std::to_string(n);
                benchmark::RegisterBenchmark(name.c_str(), fastOverPlain, tab.algorithm,
                                             Case{shape, n})
                    ->Iterations(1)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
            }
    return true;
}();

} // namespace

BENCHMARK_MAIN();

// The batch runner's report against the measurement it reports on: writing the HTML report
// must cost a small share of measuring. Both run in the same process, so that bench/ratios.py
// can compare medians of one run. And the runner's own wall time at a million elements against
// what it cannot help spending: its recorded runs and the fills of its arrays.

#include "alternating.h"
#include "cli/batch_report.h"
#include "cli/batch_run.h"
#include "core/arrays/random.h"
#include "core/arrays/shapes.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <numeric>
#include <vector>

namespace {

// Nine algorithms, 1000 runs each at four sizes: the cheapest four of the window's sizes, so
// that the measurement is as short as such a sweep gets and the report's share as large.
batch::Options sweep()
{
    batch::Options options;
    options.runs = 1000;
    options.sizes = {10, 100, 200, 500};
    return options;
}

void BM_Measure9x4x1000(benchmark::State& state)
{
    for (auto _ : state) {
        const batch::BatchResult result = batch::measure(sweep(), 1);
        benchmark::DoNotOptimize(result.records.data());
    }
}
BENCHMARK(BM_Measure9x4x1000)->Unit(benchmark::kMillisecond);

void BM_Report9x4x1000(benchmark::State& state)
{
    static const batch::BatchResult result = batch::measure(sweep(), 1);
    const batch::ReportContext context{"sortierstatistik-batch", batch::describeMachine()};
    for (auto _ : state) {
        const std::string html = batch::toHtmlReport(result, context);
        benchmark::DoNotOptimize(html.data());
    }
}
BENCHMARK(BM_Report9x4x1000)->Unit(benchmark::kMillisecond);

// One tab, 10 runs of 10^6 random elements, as `sortierstatistik-batch -e 1M -a TAB` measures
// them (time limit, warm-up, checks and all): the wall time of the whole call against the sum
// of the durations it records plus the time the runner's fills of its arrays take (its 10
// arrays and the warm-up's, drawn from the same seed once more just after, on the same
// thread). Counter ratio: the median over the calls, at least five of them and 3 s.
void BM_RunnerOverItsRuns1M(benchmark::State& state)
{
    constexpr int Elements = 1'000'000;
    batch::Options options;
    options.sizes = {Elements};
    options.algorithm = static_cast<core::Algorithm>(state.range(0));
    struct Sample
    {
        double wall = 0;
        double spent = 0;
    };
    std::vector<std::int32_t> array(Elements);
    std::vector<std::int32_t> scratch(Elements);
    const auto measure = [&](bool) {
        Sample sample;
        const auto begin = std::chrono::steady_clock::now();
        const batch::BatchResult result = batch::measure(options, 1);
        sample.wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        for (const batch::RunRecord& r : result.records)
            sample.spent += double(r.durationNs) * 1e-9;
        const auto filling = std::chrono::steady_clock::now();
        core::Random generator(1);
        for (int r = 0; r <= options.runs; ++r) {
            if (r <= 1)
                generator.seed(1);
            core::fillPresortArray(array.data(), Elements, core::PresortMode::Random, generator,
                                   scratch.data());
            benchmark::DoNotOptimize(array.data());
        }
        sample.spent +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - filling).count();
        return sample;
    };
    for (auto _ : state) {
        // Both halves of a pair are the same call; the pairs only pace the repetitions.
        const auto pairs = bench::inTurns<Sample>(measure, 3, 3.0);
        std::vector<double> ratios;
        double wall = 0;
        for (const auto& [a, b] : pairs)
            for (const Sample& s : {a, b}) {
                ratios.push_back(s.wall / s.spent);
                wall += s.wall;
            }
        state.SetIterationTime(wall);
        state.counters["ratio"] = bench::median(ratios);
        state.counters["calls"] = static_cast<double>(ratios.size());
    }
}
BENCHMARK(BM_RunnerOverItsRuns1M)
    ->ArgName("tab")
    ->DenseRange(static_cast<int>(core::Algorithm::Shell), static_cast<int>(core::Algorithm::Merge))
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

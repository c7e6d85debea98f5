// The batch runner's report against the measurement it reports on: writing the HTML report
// must cost a small share of measuring. Both run in the same process, so that bench/ratios.py
// can compare medians of one run.

#include "cli/batch_report.h"
#include "cli/batch_run.h"

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK_MAIN();

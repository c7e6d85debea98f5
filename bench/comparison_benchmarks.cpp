// The window's comparison of all nine algorithms (the core's comparison on the dialog's worker
// thread, its progress queued to an event loop as the dialog receives it) against the batch
// runner's "--algorithmus alle" on the same 100 arrays of 1000 random elements, in one process
// so that bench/ratios.py compares medians of one run. Both are measured in CPU time of the
// whole process, since the comparison runs on a thread of its own.

#include "app/comparison/comparison_worker.h"
#include "cli/batch_run.h"
#include "core/arrays/array_store.h"
#include "core/arrays/fill.h"
#include "core/arrays/random.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>

namespace {

constexpr std::uint64_t Seed = 20261217;
constexpr int Runs = 100;
constexpr int Elements = 1000;

batch::Options batchOptions()
{
    batch::Options options;
    options.runs = Runs;
    options.sizes = {Elements};
    options.presorts = {core::PresortMode::Random};
    options.algorithm.reset(); // alle
    return options;
}

// The arrays the batch runner fills from the seed, as the window's fill makes them.
std::unique_ptr<core::ArrayStore> filledStore()
{
    auto store = std::make_unique<core::ArrayStore>();
    store->ArrayCount = Runs;
    store->ElementCount = Elements;
    core::Random generator(Seed);
    core::fillArrays(*store, static_cast<int>(core::PresortMode::Random), generator);
    return store;
}

void BM_DialogComparison100x1000(benchmark::State& state)
{
    const auto store = filledStore();
    // The same arrays as the baseline's: checked once, before timing.
    bool same = true;
    batch::RunHooks hooks;
    hooks.beforeSort = [&](const core::RunRecord& run, std::span<const std::int32_t> input) {
        same = same && std::equal(input.begin(), input.end(), store->UnsortedArrays.array(run.run));
    };
    batch::measure(batchOptions(), Seed, hooks);
    if (!same) {
        state.SkipWithError("the batch runner sorted other arrays");
        return;
    }

    core::ComparisonSettings settings;
    settings.arrays = Runs;
    settings.elements = Elements;
    std::size_t records = 0;
    int lastProgress = 0;
    // The timed runs' own durations, summed, of the last iteration.
    std::int64_t runsNs = 0;
    for (auto _ : state) {
        ComparisonWorker worker(store->UnsortedArrays, settings);
        QEventLoop loop;
        QObject::connect(&worker, &ComparisonWorker::progressed, &loop,
                         [&](int done, int) { lastProgress = done; });
        QObject::connect(&worker, &ComparisonWorker::finished, &loop, &QEventLoop::quit);
        worker.start();
        loop.exec();
        records = worker.records().size();
        runsNs = 0;
        for (const core::RunRecord& record : worker.records())
            runsNs += record.durationNs;
    }
    state.counters["runs_ms"] = double(runsNs) / 1e6;
    if (records != std::size_t{Runs} * core::AlgorithmCount || lastProgress != int(records))
        state.SkipWithError("the comparison did not finish every run");
}
BENCHMARK(BM_DialogComparison100x1000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_BatchAlle100x1000(benchmark::State& state)
{
    const batch::Options options = batchOptions();
    std::size_t records = 0;
    std::int64_t runsNs = 0;
    for (auto _ : state) {
        const batch::BatchResult result = batch::measure(options, Seed);
        records = result.records.size();
        runsNs = 0;
        for (const core::RunRecord& record : result.records)
            runsNs += record.durationNs;
    }
    state.counters["runs_ms"] = double(runsNs) / 1e6;
    if (records != std::size_t{Runs} * core::AlgorithmCount)
        state.SkipWithError("the batch runner did not measure every run");
}
BENCHMARK(BM_BatchAlle100x1000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

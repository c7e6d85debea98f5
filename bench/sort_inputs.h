#pragma once

// The arrays the sort benchmarks sort, and the timing loop they share: every sort of one input
// shape and size, the tabs', std::sort's and the peers', sorts the same array, so that
// bench/ratios.py can compare them within one run.

#include "alternating.h"
#include "core/arrays/array_store.h"
#include "core/arrays/fill.h"
#include "core/arrays/random.h"
#include "core/arrays/shapes.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sortbench {

// A fill mode and the word benchmark names give it; random arrays have none, so that the
// names of the first benchmarks, BM_Sort10000/quick and BM_StdSort10000, stay as they were.
struct Shape
{
    core::PresortMode mode;
    const char* word;
};

// clang-format off
inline constexpr Shape Random       {core::PresortMode::Random,     ""};
inline constexpr Shape Ascending    {core::PresortMode::Ascending,  "Ascending"};
inline constexpr Shape Descending   {core::PresortMode::Descending, "Descending"};
inline constexpr Shape Equal        {core::PresortMode::Equal,      "Equal"};
inline constexpr Shape OrganPipe    {core::OrganPipe,               "OrganPipe"};
inline constexpr Shape Sawtooth     {core::Sawtooth,                "Sawtooth"};
inline constexpr Shape NearlySorted {core::NearlySorted,            "NearlySorted"};
inline constexpr Shape FewValues    {core::FewValues,               "FewValues"};

// The batch runner's eight shapes, in the order of core::PresortWords.
inline constexpr Shape Shapes[] = {Random,    Ascending, Descending,   Equal,
                                   OrganPipe, Sawtooth,  NearlySorted, FewValues};
// clang-format on

// The shapes and sizes every n log n and linear tab and every peer is measured on.
struct Case
{
    Shape shape;
    int n;
};

// clang-format off
inline constexpr Case Cases[] = {
    {Random,     10000},
    {Random,     1000},
    {Ascending,  10000},
    {Descending, 10000},
    {Equal,      10000},
};
// clang-format on

// "BM_" prefix shape n, and "/" name when there is one: BM_SortAscending10000/merge.
inline std::string benchmarkName(const char* prefix, const Case& c, const char* name = nullptr)
{
    std::string out = std::string("BM_") + prefix + c.shape.word + std::to_string(c.n);
    if (name != nullptr)
        out += std::string("/") + name;
    return out;
}

// How many different arrays a benchmark of n elements sorts in turn: enough that the branch
// predictor cannot learn one sort's branches by heart (on a single array of 1000 elements it
// does, and std::sort then seems eight times as fast as on arrays it has not seen).
inline int arraysFor(int n)
{
    return 100000 / n;
}

// arraysFor(n) arrays of n elements as the batch runner fills them in this shape (the window's
// four as the window does), from one fixed seed (random arrays of 10000 elements hold values
// -10000..9999).
inline const std::vector<std::vector<std::int32_t>>& sortInputs(const Case& c)
{
    static std::map<std::pair<int, int>, std::vector<std::vector<std::int32_t>>> inputs;
    const std::pair<int, int> key{static_cast<int>(c.shape.mode), c.n};
    auto found = inputs.find(key);
    if (found == inputs.end()) {
        const auto store = std::make_unique<core::ArrayStore>();
        store->ArrayCount = static_cast<std::uint16_t>(arraysFor(c.n));
        store->ElementCount = static_cast<std::uint16_t>(c.n);
        core::Random generator(2024);
        core::fillPresort(*store, c.shape.mode, generator);
        std::vector<std::vector<std::int32_t>> arrays;
        for (int r = 1; r <= store->ArrayCount; ++r) {
            const std::int32_t* a = store->UnsortedArrays.array(r);
            arrays.emplace_back(a, a + c.n);
        }
        found = inputs.emplace(key, std::move(arrays)).first;
    }
    return found->second;
}

// Times sort(a, n) on a fresh copy of the case's next input every iteration, after checking
// once that it sorts each like std::sort (a time means nothing for a run that does not sort).
// The counter per_element is the time per element.
template <class Sort> void timeSort(benchmark::State& state, const Case& c, Sort sort)
{
    const std::vector<std::vector<std::int32_t>>& inputs = sortInputs(c);
    std::vector<std::int32_t> a;
    for (const std::vector<std::int32_t>& input : inputs) {
        a = input;
        sort(a.data(), c.n);
        std::vector<std::int32_t> expected = input;
        std::sort(expected.begin(), expected.end());
        if (a != expected) {
            state.SkipWithError("the sort does not sort like std::sort");
            return;
        }
    }
    const std::size_t bytes = static_cast<std::size_t>(c.n) * sizeof(std::int32_t);
    std::size_t next = 0;
    for (auto _ : state) {
        std::memcpy(a.data(), inputs[next].data(), bytes);
        next = next + 1 == inputs.size() ? 0 : next + 1;
        sort(a.data(), c.n);
        benchmark::DoNotOptimize(a.data());
        benchmark::ClobberMemory();
    }
    state.counters["per_element"] = benchmark::Counter(
        c.n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Whether sort(a, n) sorts every input of the case like std::sort: a time or a ratio means
// nothing for a run that does not.
template <class Sort> bool sortsEveryInput(const Case& c, Sort&& sort)
{
    for (const std::vector<std::int32_t>& input : sortInputs(c)) {
        std::vector<std::int32_t> a = input;
        sort(a.data(), c.n);
        std::vector<std::int32_t> expected = input;
        std::sort(expected.begin(), expected.end());
        if (a != expected)
            return false;
    }
    return true;
}

// Sorts every input of the case once with sortWith(true, a, n), the candidate, and once with
// sortWith(false, a, n), the baseline, in turns (see bench::inTurns), timing the processor time
// of each round of sorts with the copies made before. Counter ratio is the median of candidate
// / baseline over the pairs, <candidate>_ms and <baseline>_ms the medians of their rounds.
template <class SortWith>
void sortInTurns(benchmark::State& state, const Case& c, SortWith&& sortWith,
                 const std::string& candidate, const std::string& baseline)
{
    const std::vector<std::vector<std::int32_t>>& inputs = sortInputs(c);
    const auto n = static_cast<std::size_t>(c.n);
    std::vector<std::int32_t> work(inputs.size() * n);
    const auto sortAll = [&](bool first) {
        for (std::size_t k = 0; k < inputs.size(); ++k)
            std::memcpy(work.data() + k * n, inputs[k].data(), n * sizeof(std::int32_t));
        benchmark::ClobberMemory();
        const double started = bench::threadSeconds();
        for (std::size_t k = 0; k < inputs.size(); ++k)
            sortWith(first, work.data() + k * n, c.n);
        benchmark::DoNotOptimize(work.data());
        benchmark::ClobberMemory();
        return bench::threadSeconds() - started;
    };
    for (auto _ : state) {
        const auto pairs = bench::inTurns<double>(sortAll, 7, 0.3);
        const auto same = [](double seconds) {
            return seconds;
        };
        double candidateSeconds = 0;
        for (const auto& pair : pairs)
            candidateSeconds += pair.first;
        state.SetIterationTime(candidateSeconds / static_cast<double>(pairs.size()));
        state.counters["ratio"] = bench::medianRatio(pairs, same);
        state.counters[candidate + "_ms"] = bench::medianOf(pairs, true, same) * 1e3;
        state.counters[baseline + "_ms"] = bench::medianOf(pairs, false, same) * 1e3;
        state.counters["pairs"] = static_cast<double>(pairs.size());
    }
}

// Registers a benchmark that measures in turns with sortInTurns: one iteration, its own time.
template <class Function, class... Args>
void registerInTurns(const std::string& name, Function function, Args... args)
{
    benchmark::RegisterBenchmark(name.c_str(), function, args...)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace sortbench

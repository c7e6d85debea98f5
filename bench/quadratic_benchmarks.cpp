// The quadratic tabs beside the plain loops of their definitions, in the same process, so that
// bench/ratios.py can compare medians of one run: BM_<Tab>Run10000 sorts 10000 random
// elements (-10000..9999) with the tab's run, BM_<Tab>Reference10000 the same elements with
// the plain loop (a compare and, where the definition exchanges, a swap per comparison; not
// inlined). Before timing, both must give the same result and the same last pass.
//
// BM_Shape/<tab>/<fill>/<elements> runs each tab on the window's own fills (Zufall,
// Aufsteigend, Absteigend, gleiche Elemente) of 1000 and 10000 elements, for the tables in
// docs/performance.md; bench/ratios.py leaves them out.

#include "core/arrays/array_store.h"
#include "core/arrays/fill.h"
#include "core/arrays/random.h"
#include "core/sorting/sort_algorithms.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Array = std::vector<std::int32_t>;

constexpr int Elements = 10000;

core::SortWorkspace& workspace()
{
    static core::SortWorkspace instance;
    return instance;
}

const Array& randomInput()
{
    static const Array input = [] {
        core::Random random(2024);
        Array a(Elements);
        for (auto& v : a)
            v = static_cast<std::int32_t>(random.draw(2 * Elements)) - Elements;
        return a;
    }();
    return input;
}

// --- The plain loops, each returning its last pass --------------------------------------------

// Aligned like the runs' kernels, so that where the linker puts them cannot change their time.
#define PLAIN_LOOP [[gnu::noinline, gnu::aligned(64)]]

PLAIN_LOOP int plainBubble(std::int32_t* a, int n, std::int32_t* /*field*/)
{
    int p = 0;
    bool exchanged = true;
    while (exchanged) {
        ++p;
        exchanged = false;
        for (int i = 1; i <= n / 2; ++i) {
            if (a[i - 1] > a[i]) {
                std::swap(a[i - 1], a[i]);
                exchanged = true;
            }
            if (a[n - i] < a[n - i - 1]) {
                std::swap(a[n - i - 1], a[n - i]);
                exchanged = true;
            }
        }
    }
    return p;
}

PLAIN_LOOP int plainMinimax(std::int32_t* a, int n, std::int32_t* /*field*/)
{
    for (int k = 1; k < n; ++k) {
        const std::int32_t x = a[k];
        int j = k;
        while (j > 0 && a[j - 1] > x) {
            a[j] = a[j - 1];
            --j;
        }
        a[j] = x;
    }
    return n - 1;
}

PLAIN_LOOP int plainSimple(std::int32_t* a, int n, std::int32_t* /*field*/)
{
    for (int i = 0; i + 1 < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (a[j] < a[i])
                std::swap(a[i], a[j]);
    return n - 1;
}

PLAIN_LOOP int plainField(std::int32_t* a, int n, std::int32_t* field)
{
    for (int i = 0; i < n; ++i) {
        int rank = 0;
        for (int j = 0; j < n; ++j)
            if (a[j] < a[i] || (a[j] == a[i] && j < i))
                ++rank;
        field[rank] = a[i];
    }
    std::memcpy(a, field, static_cast<std::size_t>(n) * sizeof(std::int32_t));
    return n;
}

struct Tab
{
    const char* name; // as in the benchmark names
    core::Algorithm algorithm;
    int (*plain)(std::int32_t*, int, std::int32_t*);
};

// clang-format off
const Tab Tabs[] = {
    {"Bubble",  core::Algorithm::Bubble,  plainBubble},
    {"Minimax", core::Algorithm::Minimax, plainMinimax},
    {"Simple",  core::Algorithm::Simple,  plainSimple},
    {"Field",   core::Algorithm::Field,   plainField},
};
// clang-format on

int runTab(const Tab& tab, std::int32_t* a, int n)
{
    return core::sortRun(tab.algorithm, a, n, workspace(), core::NoProgress{});
}

// Both loops must agree before their times mean anything.
bool agrees(const Tab& tab)
{
    Array run = randomInput();
    Array plain = randomInput();
    Array field(Elements);
    const int runPass = runTab(tab, run.data(), Elements);
    const int plainPass = tab.plain(plain.data(), Elements, field.data());
    return run == plain && runPass == plainPass;
}

// Each iteration sorts a fresh copy of the next input, in turn. Resetting costs about a
// microsecond next to a sort of a millisecond or more.
template <class Sort>
void timeSorts(benchmark::State& state, const std::vector<Array>& inputs, Sort sort)
{
    Array a(inputs.front().size());
    std::size_t next = 0;
    int passes = 0;
    for (auto _ : state) {
        const Array& input = inputs[next];
        next = next + 1 < inputs.size() ? next + 1 : 0;
        std::memcpy(a.data(), input.data(), input.size() * sizeof(std::int32_t));
        passes = sort(a.data(), static_cast<int>(a.size()));
        benchmark::DoNotOptimize(passes);
        benchmark::ClobberMemory();
    }
    state.counters["passes"] = passes;
}

void BM_Run10000(benchmark::State& state, const Tab* tab)
{
    if (!agrees(*tab)) {
        state.SkipWithError("the run differs from the plain loop");
        return;
    }
    timeSorts(state, {randomInput()}, [tab](std::int32_t* a, int n) { return runTab(*tab, a, n); });
}

void BM_Reference10000(benchmark::State& state, const Tab* tab)
{
    if (!agrees(*tab)) {
        state.SkipWithError("the run differs from the plain loop");
        return;
    }
    Array field(Elements);
    timeSorts(state, {randomInput()},
              [tab, &field](std::int32_t* a, int n) { return tab->plain(a, n, field.data()); });
}

// --- The window's fills ------------------------------------------------------------------------

// clang-format off
const std::pair<const char*, core::PresortMode> Fills[] = {
    {"zufall",      core::PresortMode::Random},
    {"aufsteigend", core::PresortMode::Ascending},
    {"absteigend",  core::PresortMode::Descending},
    {"gleich",      core::PresortMode::Equal},
};
// clang-format on

// The first arrays of the window's fill with the generator seeded as the batch runner's
// --seed 1. Many, taken in turn, because the processor learns the branches of a few arrays by
// heart, which no run in the window meets: with eight arrays of 1000 elements Minimax- and
// Shell-Sort took half the time they take in the window and the batch runner. A hundred
// (400 KB) are past that; ten of 10000 already are.
std::vector<Array> filled(core::PresortMode mode, int n)
{
    const int Arrays = n <= 1000 ? 100 : 10;
    static const auto store = std::make_unique<core::ArrayStore>();
    store->ArrayCount = Arrays;
    store->ElementCount = static_cast<std::uint16_t>(n);
    core::Random generator(1);
    core::fillArrays(*store, static_cast<int>(mode), generator);
    std::vector<Array> arrays;
    for (int r = 1; r <= Arrays; ++r) {
        const std::int32_t* a = store->UnsortedArrays.array(r);
        arrays.emplace_back(a, a + n);
    }
    return arrays;
}

void BM_Shape(benchmark::State& state, core::Algorithm algorithm, core::PresortMode mode, int n)
{
    timeSorts(state, filled(mode, n), [algorithm](std::int32_t* a, int size) {
        return core::sortRun(algorithm, a, size, workspace(), core::NoProgress{});
    });
}

[[maybe_unused]] const bool registered = [] {
    for (const Tab& tab : Tabs) {
        benchmark::RegisterBenchmark((std::string("BM_") + tab.name + "Run10000").c_str(),
                                     BM_Run10000, &tab)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_") + tab.name + "Reference10000").c_str(),
                                     BM_Reference10000, &tab)
            ->Unit(benchmark::kMillisecond);
    }
    for (const core::Algorithm algorithm :
         {core::Algorithm::Bubble, core::Algorithm::Minimax, core::Algorithm::Simple,
          core::Algorithm::Shell, core::Algorithm::Field})
        for (const auto& [fill, mode] : Fills)
            for (const int n : {1000, 10000})
                benchmark::RegisterBenchmark((std::string("BM_Shape/") +
                                              core::algorithmInfo(algorithm).name + "/" + fill +
                                              "/" + std::to_string(n))
                                                 .c_str(),
                                             BM_Shape, algorithm, mode, n)
                    ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace

BENCHMARK_MAIN();

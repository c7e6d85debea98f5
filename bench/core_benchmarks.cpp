// Each candidate runs next to a plain baseline in the same process, so that bench/ratios.py
// can compare medians of one run instead of absolute times of different machines.

#include "core/arrays/array_store.h"
#include "core/arrays/fill.h"
#include "core/arrays/random.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

constexpr std::size_t TableBytes = core::ArrayTable::Size * sizeof(std::int32_t);

// --- Whole-table copy ---------------------------------------------------------------------

void BM_StoreWholeTableCopy(benchmark::State& state)
{
    const auto store = std::make_unique<core::ArrayStore>();
    // Touch both tables so that page faults are not measured.
    std::memset(store->UnsortedArrays.data(), 1, TableBytes);
    std::memset(store->SortedArrays.data(), 2, TableBytes);
    for (auto _ : state) {
        store->copyUnsortedToSorted();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * TableBytes);
}
BENCHMARK(BM_StoreWholeTableCopy)->Unit(benchmark::kMillisecond);

void BM_Memcpy40MB(benchmark::State& state)
{
    const auto source = std::make_unique<char[]>(TableBytes);
    const auto target = std::make_unique<char[]>(TableBytes);
    std::memset(source.get(), 1, TableBytes);
    std::memset(target.get(), 2, TableBytes);
    for (auto _ : state) {
        std::memcpy(target.get(), source.get(), TableBytes);
        benchmark::DoNotOptimize(target.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * TableBytes);
}
BENCHMARK(BM_Memcpy40MB)->Unit(benchmark::kMillisecond);

// --- Fill -----------------------------------------------------------------------------------

void BM_FillRandom1000x10000(benchmark::State& state)
{
    const auto store = std::make_unique<core::ArrayStore>();
    store->ArrayCount = core::MaxArrays;
    store->ElementCount = core::MaxElements;
    // The tables come as zeroed pages that take memory on first write; touched here, as the
    // baseline touches its buffers, so that the loop measures the fill and not the page faults
    // that only the window's first fill pays.
    std::memset(store->SortedArrays.data(), 0, TableBytes);
    std::memset(store->UnsortedArrays.data(), 0, TableBytes);
    core::Random generator(12345);
    for (auto _ : state) {
        core::fillArrays(*store, static_cast<int>(core::PresortMode::Random), generator);
        store->copyUnsortedToSorted();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillRandom1000x10000)->Unit(benchmark::kMillisecond);

// A lean generator as the yardstick: splitmix64 with Lemire's bounded draw.
class SplitMix64
{
public:
    explicit SplitMix64(std::uint64_t seed) : m_state(seed) {}

    std::uint32_t draw(std::uint32_t n)
    {
        std::uint64_t product = std::uint64_t{next32()} * n;
        auto low = static_cast<std::uint32_t>(product);
        if (low < n) {
            const std::uint32_t threshold = (0u - n) % n;
            while (low < threshold) {
                product = std::uint64_t{next32()} * n;
                low = static_cast<std::uint32_t>(product);
            }
        }
        return static_cast<std::uint32_t>(product >> 32);
    }

private:
    std::uint32_t next32()
    {
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
    }

    std::uint64_t m_state;
};

void BM_FillReference(benchmark::State& state)
{
    const auto values = std::make_unique<std::int32_t[]>(core::ArrayTable::Size);
    const auto copy = std::make_unique<std::int32_t[]>(core::ArrayTable::Size);
    std::memset(values.get(), 0, TableBytes);
    std::memset(copy.get(), 0, TableBytes);
    SplitMix64 generator(12345);
    for (auto _ : state) {
        std::int32_t* out = values.get();
        for (std::size_t k = 0; k < core::ArrayTable::Size; ++k)
            out[k] = static_cast<std::int32_t>(generator.draw(20000)) - 10000;
        std::memcpy(copy.get(), values.get(), TableBytes);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillReference)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

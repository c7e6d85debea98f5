// "Sortierablauf" next to plain baselines in the same process, in turns (A B, B A, …), so that
// bench/ratios.py compares medians of one run: a frame of the picture against a plain fill of
// its image, and a definition run through the animation's buffer against the same run with the
// counter alone.

#include "alternating.h"
#include "app/watch/bars_picture.h"
#include "core/arrays/random.h"
#include "core/sorting/sort_algorithms.h"
#include "core/watching/sort_animation.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <ctime>
#include <vector>

namespace {

// The processor time of the whole process: the producer's thread and the consumer's.
double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::vector<std::int32_t> randomArray(int n, std::uint64_t seed)
{
    core::Random generator(seed);
    std::vector<std::int32_t> a(static_cast<std::size_t>(n));
    for (std::int32_t& v : a)
        v = static_cast<std::int32_t>(generator.draw(static_cast<std::uint32_t>(2 * n))) - n;
    return a;
}

// A frame of 10000 elements as dots on a picture of 1200 × 500 pixels, of which 100 changed
// value and colour since the last frame, classified and drawn as the dialog does; against
// filling an image of the same area once.
void BM_WatchFrameOverFill10000(benchmark::State& state)
{
    constexpr int N = 10000;
    constexpr int Changed = 100;
    const QSize size(1200, 500);
    std::vector<std::int32_t> values = randomArray(N, 7);
    core::Random generator(11);
    watch::BarsPicture picture;
    picture.reset(size, -N, N - 1, false);
    std::vector<watch::BarColour> colours(N, watch::BarColour::Plain);
    const std::vector<std::int32_t> second;
    const std::vector<std::uint8_t> used;
    const std::vector<watch::BarColour> secondColours;
    picture.draw(values, colours, second, used, secondColours);
    QImage plain(size, QImage::Format_RGB32);
    std::uint32_t shade = 0;

    const auto frame = [&] {
        for (int k = 0; k < Changed; ++k) {
            const auto i = generator.draw(N);
            values[i] = static_cast<std::int32_t>(generator.draw(2 * N)) - N;
            colours[i] = static_cast<watch::BarColour>(1 + generator.draw(8));
        }
        const double started = bench::threadSeconds();
        // What classify does each frame: the colours of every element afresh.
        std::vector<watch::BarColour> fresh(colours.begin(), colours.end());
        picture.draw(values, fresh, second, used, secondColours);
        benchmark::DoNotOptimize(picture.image().constBits());
        const double seconds = bench::threadSeconds() - started;
        std::fill(colours.begin(), colours.end(), watch::BarColour::Plain);
        return seconds;
    };
    const auto fill = [&] {
        const double started = bench::threadSeconds();
        plain.fill(0xff000000u | (++shade & 0xffffffu));
        benchmark::DoNotOptimize(plain.constBits());
        return bench::threadSeconds() - started;
    };
    for (auto _ : state) {
        // Many frames per sample, so that the thread clock's resolution does not count.
        const auto pairs = bench::inTurns<double>(
            [&](bool candidate) {
                double seconds = 0;
                for (int k = 0; k < 50; ++k)
                    seconds += candidate ? frame() : fill();
                return seconds;
            },
            21, 0.5);
        const auto same = [](double seconds) {
            return seconds;
        };
        state.SetIterationTime(bench::medianOf(pairs, true, same) / 50);
        state.counters["ratio"] = bench::medianRatio(pairs, same);
        state.counters["frame_us"] = bench::medianOf(pairs, true, same) / 50 * 1e6;
        state.counters["fill_us"] = bench::medianOf(pairs, false, same) / 50 * 1e6;
        state.counters["pairs"] = static_cast<double>(pairs.size());
    }
}
BENCHMARK(BM_WatchFrameOverFill10000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Bubble-Sort's definition on 3000 random elements (about 4.5 million operations) through the
// stream, every chunk taken as the picture takes them at its highest speed, against the same
// run with OperationCounter alone; processor time of both threads. `animated_ratio` shows the
// whole animation besides: the stream and the replay of every operation on the array's copy.
void BM_StreamOverCounter3000(benchmark::State& state)
{
    const std::vector<std::int32_t> input = randomArray(3000, 5);
    core::SortWorkspace workspace;
    std::vector<std::int32_t> work;
    const auto counted = [&] {
        work = input;
        const double started = processSeconds();
        core::OperationCounter counter;
        core::sortRun(core::Algorithm::Bubble, work.data(), 3000, workspace, counter);
        benchmark::DoNotOptimize(counter.comparisons);
        return processSeconds() - started;
    };
    const auto streamed = [&] {
        const double started = processSeconds();
        core::OperationStream stream(core::Algorithm::Bubble, input);
        std::uint64_t operations = 0;
        for (auto chunk = stream.next(); !chunk.empty(); chunk = stream.next())
            operations += chunk.size();
        benchmark::DoNotOptimize(operations);
        return processSeconds() - started;
    };
    const auto animated = [&] {
        const double started = processSeconds();
        core::SortAnimation animation(core::Algorithm::Bubble, input);
        while (!animation.state().finished)
            animation.advance(1024);
        benchmark::DoNotOptimize(animation.state().comparisons);
        return processSeconds() - started;
    };
    const auto same = [](double seconds) {
        return seconds;
    };
    for (auto _ : state) {
        const auto pairs = bench::inTurns<double>(
            [&](bool candidate) { return candidate ? streamed() : counted(); }, 7, 0.5, 15);
        const auto animatedPairs = bench::inTurns<double>(
            [&](bool candidate) { return candidate ? animated() : counted(); }, 5, 0.3, 9);
        state.SetIterationTime(bench::medianOf(pairs, true, same));
        state.counters["ratio"] = bench::medianRatio(pairs, same);
        state.counters["animated_ratio"] = bench::medianRatio(animatedPairs, same);
        state.counters["stream_ms"] = bench::medianOf(pairs, true, same) * 1e3;
        state.counters["counter_ms"] = bench::medianOf(pairs, false, same) * 1e3;
        state.counters["pairs"] = static_cast<double>(pairs.size());
    }
}
BENCHMARK(BM_StreamOverCounter3000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

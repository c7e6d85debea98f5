// The window next to plain baselines in the same process (the browse step against an
// item-by-item listing, the whole sort against the run sort alone, in turns), so that
// bench/ratios.py compares medians of one run instead of absolute times.

#include "alternating.h"
#include "app/watch/watch_actions.h"
#include "app/watch/watch_dialog.h"
#include "app/window/morvelkanti.h"
#include "core/arrays/array_store.h"
#include "core/arrays/fill.h"
#include "core/arrays/random.h"
#include "core/sorting/bubble_sort.h"
#include "core/sorting/sort_algorithms.h"
#include "platform/bit_button.h"
#include "platform/date_time_texts.h"
#include "platform/fonts.h"
#include "platform/list_box.h"
#include "platform/radio_group.h"
#include "platform/scroll_bar.h"
#include "platform/tab_control.h"
#include "platform/track_bar.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QListWidget>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t Seed = 20261217;
constexpr int Runs = core::MaxArrays;
constexpr int Elements = core::MaxElements;

platform::DateTimeTexts fixedTexts()
{
    return platform::DateTimeTexts([] { return QDateTime(QDate(2024, 12, 13), QTime(21, 7, 4)); },
                                   {QStringLiteral("dd.MM.yy"), QStringLiteral("HH:mm:ss"),
                                    QStringLiteral("AM"), QStringLiteral("PM")});
}

// Counts the paint events of the lists' viewports, to show that each step paints both lists.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(std::initializer_list<QAbstractScrollArea*> lists)
    {
        for (QAbstractScrollArea* list : lists)
            list->viewport()->installEventFilter(this);
    }

    std::int64_t paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return QObject::eventFilter(watched, event);
    }
};

// 1000 arrays of 10000 elements, filled at random and shown; every step moves the array
// scroll bar between arrays 1 and 2, which lists 10000 values in each of the two lists and
// paints what is on screen.
void BM_BrowseStep10000(benchmark::State& state)
{
    const auto store = std::make_unique<core::ArrayStore>();
    core::Random random;
    platform::DateTimeTexts texts = fixedTexts();
    TForm1 form({*store, random, texts, Seed});
    form.TrackBarDurchlauf->setPosition(Runs);
    form.RadioGroupCount->setItemIndex(5);
    form.BitBtnFill->click();
    // As after a sort, when the sorted list is on screen too; the fill alone leaves it hidden.
    form.ListBoxSorted->setVisible(true);
    form.show();
    int position = 2;
    form.ScrollBarArrayNumber->setPosition(position);
    QCoreApplication::processEvents();
    if (form.ListBoxUnsorted->count() != Elements || form.ListBoxSorted->count() != Elements) {
        state.SkipWithError("the window did not list 10000 elements");
        return;
    }

    PaintCounter counter{form.ListBoxUnsorted, form.ListBoxSorted};
    for (auto _ : state) {
        position = position == 1 ? 2 : 1;
        form.ScrollBarArrayNumber->setPosition(position);
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2 * Elements);
    state.counters["list_paints_per_step"] =
        static_cast<double>(counter.paints) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BrowseStep10000)->Unit(benchmark::kMillisecond);

// The same 20000 values, the same list sizes, listed the obvious way: one widget item per
// value, then the same event processing.
void BM_BrowseStepReferenceListWidgets(benchmark::State& state)
{
    const auto store = std::make_unique<core::ArrayStore>();
    store->ArrayCount = 2;
    store->ElementCount = Elements;
    core::Random random(Seed);
    core::fillArrays(*store, static_cast<int>(core::PresortMode::Random), random);
    store->copyUnsortedToSorted();

    QWidget window;
    window.resize(320, 200);
    auto* unsorted = new QListWidget(&window);
    auto* sorted = new QListWidget(&window);
    unsorted->setGeometry(24, 20, 121, 161);
    sorted->setGeometry(176, 20, 121, 161);
    window.show();
    QCoreApplication::processEvents();

    PaintCounter counter{unsorted, sorted};
    int shown = 1;
    for (auto _ : state) {
        shown = shown == 1 ? 2 : 1;
        for (auto [list, table] : {std::pair{unsorted, &store->UnsortedArrays},
                                   std::pair{sorted, &store->SortedArrays}}) {
            list->clear();
            const std::int32_t* values = table->array(shown);
            for (int i = 0; i < Elements; ++i)
                list->addItem(QString::number(values[i]));
        }
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2 * Elements);
    state.counters["list_paints_per_step"] =
        static_cast<double>(counter.paints) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BrowseStepReferenceListWidgets)->Unit(benchmark::kMillisecond);

constexpr int SortRuns = 10;

// A shown window set to sort 10 arrays of 10000 random elements with the algorithm's tab.
class SortingWindow
{
public:
    explicit SortingWindow(core::Algorithm algorithm)
        : m_store(std::make_unique<core::ArrayStore>()), m_texts(fixedTexts()),
          m_form({*m_store, m_random, m_texts, Seed})
    {
        m_form.TrackBarDurchlauf->setPosition(SortRuns);
        m_form.RadioGroupCount->setItemIndex(5);
        m_form.TabControlAlgorithm->setTabIndex(static_cast<int>(algorithm));
        m_form.show();
        QCoreApplication::processEvents();
    }

    // Fills the same arrays every time: the generator is seeded afresh before each fill.
    void fill()
    {
        m_form.BitBtnRetry->click();
        m_random.seed(Seed);
        m_form.BitBtnFill->click();
    }

    // "Sortieren": the stamps, the three progress bars, the repaints that keep the window
    // alive, the listing and the chart.
    void sort() { m_form.ButtonSort->click(); }

    // The durations the window recorded for the last sort's runs, summed.
    std::int64_t recordedNanoseconds() const
    {
        std::int64_t sum = 0;
        for (int r = 1; r <= SortRuns; ++r)
            sum += m_store->RunDurations(r);
        return sum;
    }

    core::ArrayStore& store() { return *m_store; }
    TForm1& form() { return m_form; }

private:
    std::unique_ptr<core::ArrayStore> m_store;
    core::Random m_random;
    platform::DateTimeTexts m_texts;
    TForm1 m_form;
};

// The window's whole sort with the algorithm's tab; the fill is not timed.
void windowSort(benchmark::State& state, core::Algorithm algorithm)
{
    SortingWindow window(algorithm);
    std::int64_t runNanoseconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.fill();
        state.ResumeTiming();
        window.sort();
        state.PauseTiming();
        runNanoseconds += window.recordedNanoseconds();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * SortRuns * Elements);
    // The runs' own recorded time per sort, to compare with the run sort alone.
    state.counters["recorded_ms_per_sort"] =
        static_cast<double>(runNanoseconds) / 1e6 / static_cast<double>(state.iterations());
}

// Every tab's sort in the window; recorded_ms_per_sort is the sum of the ten durations the
// window records, to set beside the batch runner's for the same arrays
// (sortierstatistik-batch -l 10 -e 10000 -a NAME --seed 20261217).
[[maybe_unused]] const bool everyTab = [] {
    for (const core::AlgorithmInfo& info : core::Algorithms)
        benchmark::RegisterBenchmark((std::string("BM_WindowTab10x10000/") + info.name).c_str(),
                                     [](benchmark::State& state, core::Algorithm algorithm) {
                                         windowSort(state, algorithm);
                                     },
                                     info.algorithm)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

// The window's whole sort of 10 arrays of 10000 random elements with "Bubble-Sort" against the
// run sort alone (bubbleSortRun with NoProgress, without window, stamps or notifications) on
// the same arrays, in turns within one benchmark. The counter ratio is the median over the
// pairs of the processor time of the click on "Sortieren" against that of the ten runs alone;
// recorded_ratio the median over every run of every pair of the duration the window records
// against that of the same run alone, timed alone with the same clock: wall time, which a
// busy machine stretches for either at random, and pairing run by run keeps most pairs clear
// of it. The fill before each sort, and the events the window handles after it, are not
// timed.
void BM_WindowSortOverRunsAlone10x10000(benchmark::State& state)
{
    SortingWindow window(core::Algorithm::Bubble);
    core::ArrayStore& store = window.store();
    struct Sample
    {
        double seconds = 0;                // processor time of the whole sort
        std::array<double, SortRuns> runs; // each run's duration
    };
    const auto measure = [&](bool inWindow) {
        Sample sample;
        if (inWindow) {
            window.fill();
            QCoreApplication::processEvents();
            const double started = bench::threadSeconds();
            window.sort();
            sample.seconds = bench::threadSeconds() - started;
            for (int r = 1; r <= SortRuns; ++r)
                sample.runs[r - 1] = static_cast<double>(store.RunDurations(r)) * 1e-9;
            QCoreApplication::processEvents();
        } else {
            store.copyUnsortedToSorted();
            const double started = bench::threadSeconds();
            for (int r = 1; r <= SortRuns; ++r) {
                const auto begin = std::chrono::steady_clock::now();
                core::bubbleSortRun(store.SortedArrays.array(r), Elements, core::NoProgress{});
                sample.runs[r - 1] =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            }
            sample.seconds = bench::threadSeconds() - started;
            benchmark::DoNotOptimize(store.SortedArrays.array(1));
        }
        return sample;
    };
    for (auto _ : state) {
        const auto pairs = bench::inTurns<Sample>(measure, 21, 1.5);
        const auto seconds = [](const Sample& s) {
            return s.seconds;
        };
        const auto recorded = [](const Sample& s) {
            return std::accumulate(s.runs.begin(), s.runs.end(), 0.0);
        };
        std::vector<double> runRatios;
        for (const auto& [inWindow, alone] : pairs)
            for (int r = 0; r < SortRuns; ++r)
                runRatios.push_back(inWindow.runs[r] / alone.runs[r]);
        state.SetIterationTime(bench::medianOf(pairs, true, seconds));
        state.counters["ratio"] = bench::medianRatio(pairs, seconds);
        state.counters["recorded_ratio"] = bench::median(std::move(runRatios));
        state.counters["window_ms"] = bench::medianOf(pairs, true, seconds) * 1e3;
        state.counters["alone_ms"] = bench::medianOf(pairs, false, seconds) * 1e3;
        state.counters["recorded_ms"] = bench::medianOf(pairs, true, recorded) * 1e3;
        state.counters["alone_recorded_ms"] = bench::medianOf(pairs, false, recorded) * 1e3;
        state.counters["pairs"] = static_cast<double>(pairs.size());
    }
}
BENCHMARK(BM_WindowSortOverRunsAlone10x10000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The window's whole sort of 10 arrays of 10000 random elements with "Bubble-Sort" while
// "Sortierablauf" animates Bubble-Sort on 10000 elements at its highest speed, against the
// same sort with the dialog paused, in turns; before each sort the event loop runs for 50 ms,
// so that the animation is under way. Counters as in BM_WindowSortOverRunsAlone10x10000: ratio
// of the processor time of the click, recorded_ratio of the durations the window records, run
// by run.
void BM_WindowSortWithWatch10x10000(benchmark::State& state)
{
    SortingWindow window(core::Algorithm::Bubble);
    core::ArrayStore& store = window.store();
    window.fill();
    auto* actions = window.form().findChild<WatchActions*>();
    actions->watchAction()->trigger();
    WatchDialog* dialog = actions->dialog();
    dialog->setSpeedPosition(watch_speed::Positions);
    struct Sample
    {
        double seconds = 0;
        std::array<double, SortRuns> runs;
    };
    const auto measure = [&](bool watching) {
        Sample sample;
        window.fill();
        if (watching)
            dialog->start();
        else
            dialog->pause();
        QElapsedTimer animating;
        animating.start();
        while (animating.elapsed() < 50)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double started = bench::threadSeconds();
        window.sort();
        sample.seconds = bench::threadSeconds() - started;
        for (int r = 1; r <= SortRuns; ++r)
            sample.runs[r - 1] = static_cast<double>(store.RunDurations(r)) * 1e-9;
        return sample;
    };
    for (auto _ : state) {
        const auto pairs = bench::inTurns<Sample>(measure, 15, 1.5);
        const auto seconds = [](const Sample& s) {
            return s.seconds;
        };
        std::vector<double> runRatios;
        for (const auto& [watching, alone] : pairs)
            for (int r = 0; r < SortRuns; ++r)
                runRatios.push_back(watching.runs[r] / alone.runs[r]);
        state.SetIterationTime(bench::medianOf(pairs, true, seconds));
        state.counters["ratio"] = bench::medianRatio(pairs, seconds);
        state.counters["recorded_ratio"] = bench::median(std::move(runRatios));
        state.counters["watching_ms"] = bench::medianOf(pairs, true, seconds) * 1e3;
        state.counters["alone_ms"] = bench::medianOf(pairs, false, seconds) * 1e3;
        state.counters["pairs"] = static_cast<double>(pairs.size());
    }
    dialog->close();
}
BENCHMARK(BM_WindowSortWithWatch10x10000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The look and faces the window was laid out with, as the program itself starts.
    QApplication::setStyle(QStringLiteral("Windows"));
    QApplication application(argc, argv);
    platform::registerFontSubstitutes();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

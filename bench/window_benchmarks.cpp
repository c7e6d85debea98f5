// The window next to plain baselines in the same process (the browse step against an
// item-by-item listing, the whole sort against the run sort alone), so that bench/ratios.py
// compares medians of one run instead of absolute times.

#include "app/window/morvelkanti.h"
#include "core/array_store.h"
#include "core/bubble_sort.h"
#include "core/fill.h"
#include "core/random.h"
#include "core/sort_algorithms.h"
#include "platform/bit_button.h"
#include "platform/date_time_texts.h"
#include "platform/fonts.h"
#include "platform/list_box.h"
#include "platform/radio_group.h"
#include "platform/scroll_bar.h"
#include "platform/tab_control.h"
#include "platform/track_bar.h"

#include <QApplication>
#include <QEvent>
#include <QListWidget>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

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

// The window's whole sort of 10 arrays of 10000 random elements with the algorithm's tab: the
// stamps, the three progress bars, the repaints that keep the window alive, the listing and
// the chart. Every iteration sorts the same arrays: the generator is seeded afresh before
// each fill, and the fill is not timed.
void windowSort(benchmark::State& state, core::Algorithm algorithm)
{
    const auto store = std::make_unique<core::ArrayStore>();
    core::Random random;
    platform::DateTimeTexts texts = fixedTexts();
    TForm1 form({*store, random, texts, Seed});
    form.TrackBarDurchlauf->setPosition(SortRuns);
    form.RadioGroupCount->setItemIndex(5);
    form.TabControlAlgorithm->setTabIndex(static_cast<int>(algorithm));
    form.show();
    QCoreApplication::processEvents();
    std::int64_t runNanoseconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        form.BitBtnRetry->click();
        random.seed(Seed);
        form.BitBtnFill->click();
        state.ResumeTiming();
        form.ButtonSort->click();
        state.PauseTiming();
        for (int r = 1; r <= SortRuns; ++r)
            runNanoseconds += store->RunDurations(r);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * SortRuns * Elements);
    // The runs' own recorded time per sort, to compare with the run sort alone.
    state.counters["recorded_ms_per_sort"] =
        static_cast<double>(runNanoseconds) / 1e6 / static_cast<double>(state.iterations());
}

void BM_WindowSort10x10000(benchmark::State& state)
{
    windowSort(state, core::Algorithm::Bubble);
}
BENCHMARK(BM_WindowSort10x10000)->Unit(benchmark::kMillisecond);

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

// The same ten arrays sorted by the run sort alone, without window, stamps or notifications.
void BM_RunSortAlone10x10000(benchmark::State& state)
{
    const auto store = std::make_unique<core::ArrayStore>();
    store->ArrayCount = SortRuns;
    store->ElementCount = Elements;
    core::Random random(Seed);
    core::fillArrays(*store, static_cast<int>(core::PresortMode::Random), random);
    for (auto _ : state) {
        state.PauseTiming();
        store->copyUnsortedToSorted();
        state.ResumeTiming();
        for (int r = 1; r <= SortRuns; ++r)
            core::bubbleSortRun(store->SortedArrays.array(r), Elements, core::NoProgress{});
        benchmark::DoNotOptimize(store->SortedArrays.array(1));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * SortRuns * Elements);
}
BENCHMARK(BM_RunSortAlone10x10000)->Unit(benchmark::kMillisecond);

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

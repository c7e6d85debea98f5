// Random action sequences: a seeded generator drives the shown window with long series of the
// actions a user can take at that moment (track bar keys, drags and clicks, up-down clicks,
// radio items, tabs, fill, sort, abort, retry, scroll bar arrows, pages and drags, Tab and
// Enter; loading good and bad files, cancelling a reading in the middle, pasting, a seed for
// the next fill; both context menus, whose entries must be enabled as the window's state
// allows, and their shortcuts, also where they must do nothing; saving runs, chart and arrays
// to a good target and to one that fails, which must keep the earlier file; the comparison
// dialog, run to its end, cancelled or closed in the middle, with counting switched, its runs
// saved; "Sortierablauf" opened from its shortcut or a menu, stepped, played, reset, raced and
// closed in the middle, also left running while the window sorts), always on enabled, visible
// controls; a sort stopped in a run of its own by Escape, or by a click on "Wiederholen" or its
// access key, which then starts over. After every action a model kept by this file
// alone says what the controls, counters, displays and lists must show; after every fill and
// every sort it checks the arrays: drawn ones against a fill from the seed the model expects,
// loaded ones against the file. Nothing but a fill or a sort changes the arrays.
//
// Each sort is kept to at most 10^8 elementary steps (runs x elements^2 for the quadratic
// tabs, runs x elements x 14 for the others); a fill that would lead past that is not chosen.
//
// By default ten sequences (seeds 1 to 10) of 2000 actions each run, one test per seed so
// that ctest runs them side by side. Environment variables change that:
//   SORTIERSTATISTIK_ACTIONS=n  n actions in all, spread evenly over the ten sequences
//   SORTIERSTATISTIK_SEED=s     only sequence s runs, with all n actions (default 2000); a
//                               failure prints the pair that replays it
// 100,000 actions:
//   SORTIERSTATISTIK_ACTIONS=100000 ctest --preset release -R RandomActions -j2
#include "app/comparison/comparison_dialog.h"
#include "app/watch/race_dialog.h"
#include "app/watch/watch_actions.h"
#include "app/watch/watch_dialog.h"
#include "app/window/array_actions.h"
#include "app/window/window_actions.h"
#include "core/arrays/fill.h"
#include "core/files/array_file.h"
#include "cycle_fixture.h"
#include "platform/error_box.h"
#include "platform/image.h"
#include "platform/list_box.h"
#include "platform/tab_control.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <deque>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int Sequences = 10;
constexpr long long DefaultActionsPerSequence = 2000;
constexpr std::int64_t WorkCap = 100'000'000;
// A comparison sorts with all nine, counted ones with the plain definitions: a comparison that
// would take more is only ever cancelled or closed in the middle.
constexpr std::int64_t ComparisonCap = 20'000'000;
constexpr int ElementCounts[] = {10, 100, 200, 500, 1000, 10000};
constexpr int MaxRuns = 1000;
constexpr std::size_t LogShown = 50;

long long environmentNumber(const char* name, long long fallback)
{
    bool ok = false;
    const long long value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// Bubble, Minimax, Simple and Field sort take quadratic time; the others n log n.
std::int64_t sortWork(int tab, int runs, int elements)
{
    const bool quadratic = tab == 0 || tab == 1 || tab == 2 || tab == 8;
    return std::int64_t{runs} * elements * (quadratic ? elements : 14);
}

// All nine sorting every array once.
std::int64_t comparisonWork(int runs, int elements)
{
    std::int64_t work = 0;
    for (int tab = 0; tab < 9; ++tab)
        work += sortWork(tab, runs, elements);
    return work;
}

// While it lives, no file of this process grows beyond a few bytes: writing more fails with
// EFBIG (the signal that would end the process is ignored meanwhile), as on a full disk.
class FileSizeLimit
{
public:
    FileSizeLimit()
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit small = m_old;
        small.rlim_cur = 8;
        ::setrlimit(RLIMIT_FSIZE, &small);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The style's view of a slider, as the control itself builds it.
struct SliderAccess : QSlider
{
    static QStyleOptionSlider option(const QSlider& slider)
    {
        QStyleOptionSlider o;
        (slider.*&SliderAccess::initStyleOption)(&o);
        return o;
    }
};

struct ScrollBarAccess : QScrollBar
{
    static QStyleOptionSlider option(const QScrollBar& bar)
    {
        QStyleOptionSlider o;
        (bar.*&ScrollBarAccess::initStyleOption)(&o);
        return o;
    }
};

QRect sliderPart(const QSlider& slider, QStyle::SubControl part)
{
    const QStyleOptionSlider o = SliderAccess::option(slider);
    return slider.style()->subControlRect(QStyle::CC_Slider, &o, part, &slider);
}

QRect scrollPart(const QScrollBar& bar, QStyle::SubControl part)
{
    const QStyleOptionSlider o = ScrollBarAccess::option(bar);
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &o, part, &bar);
}

// The value a slider or scroll bar takes when its handle's left edge is dragged to x.
int sliderValueAt(const QSlider& slider, int x)
{
    const QStyleOptionSlider o = SliderAccess::option(slider);
    const QRect groove = sliderPart(slider, QStyle::SC_SliderGroove);
    const QRect handle = sliderPart(slider, QStyle::SC_SliderHandle);
    const int span = groove.right() - handle.width() + 1 - groove.x();
    return QStyle::sliderValueFromPosition(slider.minimum(), slider.maximum(), x - groove.x(), span,
                                           o.upsideDown);
}

int scrollValueAt(const QScrollBar& bar, int x)
{
    const QStyleOptionSlider o = ScrollBarAccess::option(bar);
    const QRect groove = scrollPart(bar, QStyle::SC_ScrollBarGroove);
    const QRect thumb = scrollPart(bar, QStyle::SC_ScrollBarSlider);
    const int span = groove.right() - thumb.width() + 1 - groove.x();
    return QStyle::sliderValueFromPosition(bar.minimum(), bar.maximum(), x - groove.x(), span,
                                           o.upsideDown);
}

bool usable(const QWidget* widget)
{
    return widget && widget->isEnabled() && widget->isVisible();
}

std::string describe(const QWidget* widget)
{
    if (!widget)
        return "none";
    if (!widget->objectName().isEmpty())
        return widget->objectName().toStdString();
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    const QWidget* parent = widget->parentWidget();
    return (parent ? parent->objectName().toStdString() : std::string("?")) + "/" +
           (button ? button->text().toStdString() : std::string(widget->metaObject()->className()));
}

// What the window must show, from the actions taken alone.
struct Model
{
    enum class Phase { Start, Filled, Sorted, Aborted, Retried };

    Phase phase = Phase::Start;
    bool sortedOnce = false;
    bool scrollEnabled = true;
    int runs = 2;
    int shown = 1;
    int countItem = 0;
    int presort = 0;
    int tab = 0;
    int largeStep = 1;
    int numberSorted = 1; // the caption under the sorted list
    // The runs the last sort made: all of them unless it was stopped.
    int madeRuns = 0;
    // Whether arrays put in by a load are in use, which select no presort item.
    bool loadedInUse = false;
    std::vector<std::int32_t> unsortedList;
    std::vector<std::int32_t> sortedList;
    bool listsChanged = false;

    int elements() const { return ElementCounts[countItem]; }

    // Half the run count, an exact half going to the even neighbour.
    static int halfToEven(int runs)
    {
        const int half = runs / 2;
        return runs % 2 == 1 && half % 2 == 1 ? half + 1 : half;
    }

    // The thirteen flags of the state table: enabled presort, count, track bar, up-down, fill,
    // sort, abort, retry, scroll bar; visible sorted list, StaticText27, LabelNumberSorted,
    // StaticText14.
    std::string flags() const
    {
        std::string row;
        switch (phase) {
        case Phase::Start:
            row = "YYYYYnnn?nnnn";
            break;
        case Phase::Filled:
            row = "nnnnnYYY?nnna";
            break;
        case Phase::Sorted:
            row = "nnnnnnnY?YYYY";
            break;
        case Phase::Aborted:
            row = "YYnnYnnY?nnna";
            break;
        case Phase::Retried:
            row = "YYYYYnnn?nnna";
            break;
        }
        std::replace(row.begin(), row.end(), '?', scrollEnabled ? 'Y' : 'n');
        std::replace(row.begin(), row.end(), 'a', sortedOnce ? 'Y' : 'n');
        return row;
    }
};

std::vector<std::int32_t> arrayValues(const core::ArrayTable& table, int r, int n)
{
    const std::int32_t* a = table.array(r);
    return {a, a + n};
}

class RandomActionsTest : public testing_support::CycleFixture,
                          public ::testing::WithParamInterface<int>
{
protected:
    RandomActionsTest()
    {
        platform::setErrorPresenter(
            [this](const QString&, const QString& text) { errors.push_back(text.toStdString()); });
        // A skipped header is told; the model has nothing to say about it.
        platform::setNoticePresenter([](const QString&, const QString&) {});
        auto* arrays = form->findChild<ArrayActions*>();
        arrays->setOpenFileNameSource(
            [this](QWidget*, const QString&, const QString&, const QStringList&) {
                return save_file::Choice{nextFile};
            });
        arrays->setSeedSource(
            [this](QWidget*, std::uint64_t, const FillSource*) { return nextSeedAnswer; });
        const auto names = [this](QWidget*, const QString&, const QString&,
                                  const QStringList& filters) {
            ++namesAsked;
            offeredFilters = filters;
            return save_file::Choice{saveTarget, saveFilter};
        };
        arrays->setSaveFileNameSource(names);
        windowActions()->setFileNameSource(names);
        fifo = folder.filePath(QStringLiteral("fifo"));
        ::mkfifo(fifo.toLocal8Bit().constData(), 0600);
        QDir(folder.path()).mkdir(QStringLiteral("ordner"));
    }
    ~RandomActionsTest() override
    {
        platform::setErrorPresenter({});
        platform::setNoticePresenter({});
    }

    void run(std::uint64_t seed, long long actions);

    // The generator's choices.
    int below(int n) { return int(rng() % std::uint64_t(n)); }
    bool chance(int percent) { return below(100) < percent; }

    // One action of the user, or false when it cannot be taken now.
    bool trackKey();
    bool trackDrag();
    bool trackPageClick();
    bool upDownClick();
    bool countItem();
    bool presortItem();
    bool tabClick();
    bool tabArrowClick();
    bool fill();
    bool sort();
    bool stopSort();
    bool abort();
    bool retry();
    bool scrollArrow();
    bool scrollPage();
    bool scrollDrag();
    bool tabKey();
    bool enterKey();
    bool giveText(bool pasted);
    bool loadFile();
    bool pasteArrays();
    bool cancelLoading();
    bool setSeed();
    bool contextMenu();
    bool saveByShortcut();
    bool compare();
    // ---- implementations and growth ----
    bool textbookSortKey();
    void switchImplementations(ComparisonDialog* dialog, std::string& text);
    void measureGrowth(ComparisonDialog* dialog, std::string& text);
    // ---- end of implementations and growth ----
    // ---- "Sortierablauf" ----
    bool watchOpen();
    bool watchControl();
    WatchActions* watchActions() const { return form->findChild<WatchActions*>(); }
    // ---- end of "Sortierablauf" ----

    WindowActions* windowActions() const { return form->findChild<WindowActions*>(); }
    ArrayActions* arrayActions() const { return form->findChild<ArrayActions*>(); }
    // Where a save goes: a good target, or one that fails with the earlier file kept. The
    // chosen kind names the file, so that each kind has its own earlier file.
    void chooseTarget(const std::string& kind);
    // Checks what a save chosen by chooseTarget left: the new file, or the earlier one with
    // exactly one error box; check describes what a good file must hold.
    void afterSave(const std::function<std::string(const QByteArray&)>& check);
    void regainFocus();
    // Whether the arrays in use are still those of the last fill and sort.
    std::uint64_t arraysHash() const;

    // The model's side of the window's handlers.
    void runCountAction(int runs);
    void browseTo(int position);
    void relist();
    void modelFill(bool drawn = true);
    void modelSort(std::optional<int> madeRuns = std::nullopt);
    void modelAbort();
    void modelRetry();
    void modelSettingsOf(const std::vector<std::vector<std::int32_t>>& arrays);
    void modelLoad(const std::vector<std::vector<std::int32_t>>& arrays);
    // Arrays the window takes, within the work cap, and text that holds them in some form.
    std::vector<std::vector<std::int32_t>> drawArrays();
    std::string arraysText(const std::vector<std::vector<std::int32_t>>& arrays);
    // Text the window refuses, and part of its message; "" for a good one.
    std::pair<std::string, std::string> badText(bool pasted);
    bool fillAllowed() const;
    bool sortAllowed() const;

    void log(std::string text) { actionLog.push_back(std::move(text)); }
    // Everything the model says the window shows, as a list of differences.
    std::vector<std::string> check();
    void checkFill(std::vector<std::string>& faults);
    void checkSort(std::vector<std::string>& faults);
    void checkList(std::vector<std::string>& faults, const char* name,
                   const platform::ListBox& list, const std::vector<std::int32_t>& expected,
                   bool full);

    std::mt19937_64 rng;
    Model model;
    std::deque<std::string> actionLog;
    std::vector<std::string> errors;
    // Part of the one error the last action must show; empty when it must show none.
    std::string expectedError;
    bool filledNow = false;
    bool sortedNow = false;
    // The seed the next fill draws from, as the model counts; the window starts from its
    // services' seed.
    std::uint64_t nextSeed = 20261217;
    std::uint64_t fillSeed = 0;
    // The arrays of the last load; none when the last fill was drawn.
    std::optional<std::vector<std::vector<std::int32_t>>> loaded;
    std::unique_ptr<core::ArrayStore> scratch = std::make_unique<core::ArrayStore>();
    QTemporaryDir folder;
    QString fifo;
    QString nextFile;
    std::optional<std::uint64_t> nextSeedAnswer;
    // What saving asks for a file name gets, and how often it was asked.
    QString saveTarget;
    int saveFilter = 0;
    QStringList offeredFilters;
    int namesAsked = 0;
    // The save in progress: to fail, and what the target held before.
    bool saveFails = false;
    QByteArray earlier;
    // "Vergleiche und Vertauschungen zählen", which the window keeps from dialog to dialog.
    bool comparisonCounting = false;
    // The dialog's implementation choice, kept alike, and "Lehrbuch-Implementierung messen".
    core::ImplementationChoice comparisonImplementations = core::ImplementationChoice::Optimised;
    bool textbookSort = false;
    // Faults that the actions find beyond the model's view.
    std::vector<std::string> actionFaults;
};

// ---- actions ----

bool RandomActionsTest::trackKey()
{
    if (!usable(form->TrackBarDurchlauf))
        return false;
    static const struct
    {
        Qt::Key key;
        const char* name;
    } keys[] = {{Qt::Key_Left, "Left"},     {Qt::Key_Right, "Right"},
                {Qt::Key_Left, "Left"},     {Qt::Key_Right, "Right"},
                {Qt::Key_PageUp, "PageUp"}, {Qt::Key_PageDown, "PageDown"},
                {Qt::Key_Home, "Home"},     {Qt::Key_End, "End"}};
    const auto& k = keys[below(int(std::size(keys)))];
    log(std::string("track bar key ") + k.name);
    QTest::keyClick(form->TrackBarDurchlauf, k.key);
    int target = model.runs;
    switch (k.key) {
    case Qt::Key_Left:
        target -= 1;
        break;
    case Qt::Key_Right:
        target += 1;
        break;
    case Qt::Key_PageUp:
        target -= 2;
        break;
    case Qt::Key_PageDown:
        target += 2;
        break;
    case Qt::Key_Home:
        target = 1;
        break;
    default:
        target = MaxRuns;
        break;
    }
    runCountAction(std::clamp(target, 1, MaxRuns));
    return true;
}

bool RandomActionsTest::trackDrag()
{
    platform::TrackBar* bar = form->TrackBarDurchlauf;
    if (!usable(bar))
        return false;
    const QRect handle = sliderPart(*bar, QStyle::SC_SliderHandle);
    const QPoint press = handle.center();
    const int offset = press.x() - handle.x();
    std::ostringstream text;
    text << "track bar drag from " << press.x();
    QTest::mousePress(bar, Qt::LeftButton, {}, press);
    const int moves = 1 + below(3);
    QPoint at = press;
    for (int m = 0; m < moves; ++m) {
        at = QPoint(below(bar->width()), press.y());
        text << " to " << at.x();
        QTest::mouseMove(bar, at);
        const int value = sliderValueAt(*bar, at.x() - offset);
        if (value != model.runs)
            runCountAction(value);
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
    // Letting go is an action of its own, with the run count where the drag left it.
    runCountAction(model.runs);
    log(text.str());
    return true;
}

bool RandomActionsTest::trackPageClick()
{
    platform::TrackBar* bar = form->TrackBarDurchlauf;
    if (!usable(bar))
        return false;
    const QStyleOptionSlider o = SliderAccess::option(*bar);
    const QRect handle = sliderPart(*bar, QStyle::SC_SliderHandle);
    const QPoint at(below(bar->width()), handle.center().y());
    if (bar->style()->hitTestComplexControl(QStyle::CC_Slider, &o, at, bar) !=
        QStyle::SC_SliderGroove)
        return false;
    // Where the click lies in values, as the track bar judges it: left or right of the handle.
    const int pressValue = sliderValueAt(*bar, at.x() - handle.width() / 2);
    if (pressValue == model.runs)
        return false;
    log("track bar click at " + std::to_string(at.x()));
    QTest::mouseClick(bar, Qt::LeftButton, {}, at);
    runCountAction(std::clamp(model.runs + (pressValue > model.runs ? 2 : -2), 1, MaxRuns));
    return true;
}

bool RandomActionsTest::upDownClick()
{
    platform::UpDown* upDown = form->UpDownDurchlauf;
    if (!usable(upDown))
        return false;
    const bool up = chance(50);
    log(up ? "up-down up" : "up-down down");
    QTest::mouseClick(up ? upDown->upButton() : upDown->downButton(), Qt::LeftButton);
    const int target = model.runs + (up ? 1 : -1);
    // At either end a step changes nothing and runs nothing.
    if (target >= 1 && target <= MaxRuns)
        runCountAction(target);
    return true;
}

bool RandomActionsTest::countItem()
{
    platform::RadioGroup* group = form->RadioGroupCount;
    if (!usable(group))
        return false;
    // The small counts more often, so that many fills stay within the cap.
    static const int items[] = {0, 0, 1, 1, 1, 2, 2, 3, 3, 4, 4, 5};
    const int k = items[below(int(std::size(items)))];
    log("element count item " + std::to_string(k) + " (" + std::to_string(ElementCounts[k]) + ")");
    clickItem(group, k);
    if (k != model.countItem) {
        model.countItem = k;
        model.largeStep = Model::halfToEven(model.runs);
    }
    return true;
}

bool RandomActionsTest::presortItem()
{
    platform::RadioGroup* group = form->RadioGroupPresort;
    if (!usable(group))
        return false;
    const int k = below(group->count());
    log("presort item " + std::to_string(k));
    clickItem(group, k);
    model.presort = k;
    return true;
}

// The tabs whose middle is on screen, not under the arrows that scroll the tab row.
std::vector<int> clickableTabs(const QTabBar& bar)
{
    int right = bar.width();
    for (const QToolButton* arrow : bar.findChildren<QToolButton*>())
        if (arrow->isVisible())
            right = std::min(right, arrow->geometry().left());
    std::vector<int> tabs;
    for (int k = 0; k < bar.count(); ++k) {
        const QPoint middle = bar.tabRect(k).center();
        if (middle.x() >= 0 && middle.x() < right)
            tabs.push_back(k);
    }
    return tabs;
}

bool RandomActionsTest::tabClick()
{
    QTabBar* bar = form->TabControlAlgorithm->tabBar();
    if (!usable(bar))
        return false;
    const std::vector<int> tabs = clickableTabs(*bar);
    if (tabs.empty())
        return false;
    const int k = tabs[below(int(tabs.size()))];
    log("tab " + std::to_string(k));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(k).center());
    model.tab = k;
    return true;
}

bool RandomActionsTest::tabArrowClick()
{
    QTabBar* bar = form->TabControlAlgorithm->tabBar();
    std::vector<QToolButton*> arrows;
    for (QToolButton* arrow : bar->findChildren<QToolButton*>())
        if (usable(arrow))
            arrows.push_back(arrow);
    if (!usable(bar) || arrows.empty())
        return false;
    QToolButton* arrow = arrows[below(int(arrows.size()))];
    log(arrow->arrowType() == Qt::LeftArrow ? "tab row arrow left" : "tab row arrow right");
    // Scrolls the row; the chosen tab stays.
    QTest::mouseClick(arrow, Qt::LeftButton);
    return true;
}

bool RandomActionsTest::fillAllowed() const
{
    // Leaves room for the n log n tabs to sort what is filled.
    return sortWork(3, model.runs, model.elements()) <= WorkCap;
}

bool RandomActionsTest::sortAllowed() const
{
    return sortWork(model.tab, model.runs, model.elements()) <= WorkCap;
}

bool RandomActionsTest::fill()
{
    if (!usable(form->BitBtnFill) || !fillAllowed())
        return false;
    log("fill " + std::to_string(model.runs) + " x " + std::to_string(model.elements()));
    QTest::mouseClick(form->BitBtnFill, Qt::LeftButton);
    modelFill();
    return true;
}

bool RandomActionsTest::sort()
{
    if (!usable(form->ButtonSort) || !sortAllowed())
        return false;
    log("sort on tab " + std::to_string(model.tab));
    QTest::mouseClick(form->ButtonSort, Qt::LeftButton);
    modelSort();
    if ((form->lastSort().implementation == core::Implementation::Textbook) != textbookSort)
        actionFaults.push_back("the sort timed the other implementation");
    return true;
}

// Sorts, and while run `at` is in progress stops the sort with Escape, or with a click on
// "Wiederholen" or its access key, which then starts over once the sort has ended.
bool RandomActionsTest::stopSort()
{
    if (!usable(form->ButtonSort) || !sortAllowed())
        return false;
    const int at = 1 + below(model.runs);
    static const char* const ways[] = {"Escape", "a click on Wiederholen", "Alt+W"};
    const int way = below(3);
    log("sort on tab " + std::to_string(model.tab) + ", stopped by " + ways[way] + " in run " +
        std::to_string(at));
    bool done = false;
    onClockRead = [&] {
        if (done || form->ProgressBarSort->position() != at)
            return;
        done = true;
        // As the window system sends them: to the window, which the runs hold.
        if (way == 0) {
            QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
        } else if (way == 1) {
            testing_support::clickAsTheWindowSystemDoes(*form, form->BitBtnRetry);
        } else {
            QTest::keyClick(form->windowHandle(), Qt::Key_W, Qt::AltModifier);
        }
    };
    QTest::mouseClick(form->ButtonSort, Qt::LeftButton);
    onClockRead = nullptr;
    if (!done)
        actionFaults.push_back("run " + std::to_string(at) + " never started");
    modelSort(at);
    if (form->lastSort().finishedRuns != at)
        actionFaults.push_back("the sort made " + std::to_string(form->lastSort().finishedRuns) +
                               " runs, not " + std::to_string(at));
    // The sorted arrays as the stop left them, before a retry can hide them.
    std::vector<std::string> faults;
    checkSort(faults);
    actionFaults.insert(actionFaults.end(), faults.begin(), faults.end());
    sortedNow = false;
    if (way != 0) {
        // The held click comes once the sort has ended; an access key clicks after a moment.
        if (!QTest::qWaitFor([this] { return form->BitBtnFill->isEnabled(); }))
            actionFaults.push_back("Wiederholen did not start over after the stopped sort");
        modelRetry();
    }
    return true;
}

bool RandomActionsTest::abort()
{
    if (!usable(form->BitBtnEscape))
        return false;
    log("abort");
    QTest::mouseClick(form->BitBtnEscape, Qt::LeftButton);
    modelAbort();
    return true;
}

bool RandomActionsTest::retry()
{
    if (!usable(form->BitBtnRetry))
        return false;
    log("retry");
    QTest::mouseClick(form->BitBtnRetry, Qt::LeftButton);
    modelRetry();
    return true;
}

bool RandomActionsTest::scrollArrow()
{
    QScrollBar* bar = form->ScrollBarArrayNumber;
    if (!usable(bar))
        return false;
    const bool add = chance(50);
    log(add ? "scroll bar arrow right" : "scroll bar arrow left");
    QTest::mouseClick(
        bar, Qt::LeftButton, {},
        scrollPart(*bar, add ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine).center());
    browseTo(std::clamp(model.shown + (add ? 1 : -1), 1, model.runs));
    return true;
}

bool RandomActionsTest::scrollPage()
{
    QScrollBar* bar = form->ScrollBarArrayNumber;
    if (!usable(bar) || bar->maximum() == bar->minimum())
        return false;
    const bool add = chance(50);
    const QRect page =
        scrollPart(*bar, add ? QStyle::SC_ScrollBarAddPage : QStyle::SC_ScrollBarSubPage);
    if (page.isEmpty())
        return false;
    log(add ? "scroll bar page right" : "scroll bar page left");
    const QPoint at(page.left() + below(page.width()), page.center().y());
    QTest::mouseClick(bar, Qt::LeftButton, {}, at);
    browseTo(std::clamp(model.shown + (add ? model.largeStep : -model.largeStep), 1, model.runs));
    return true;
}

bool RandomActionsTest::scrollDrag()
{
    QScrollBar* bar = form->ScrollBarArrayNumber;
    if (!usable(bar))
        return false;
    const QRect thumb = scrollPart(*bar, QStyle::SC_ScrollBarSlider);
    const QPoint press = thumb.center();
    const int offset = press.x() - thumb.x();
    std::ostringstream text;
    text << "scroll bar drag from " << press.x();
    QTest::mousePress(bar, Qt::LeftButton, {}, press);
    const int moves = 1 + below(3);
    QPoint at = press;
    // An empty range takes no press, so nothing moves.
    const bool moving = bar->maximum() > bar->minimum();
    for (int m = 0; m < moves; ++m) {
        at = QPoint(below(bar->width()), press.y());
        text << " to " << at.x();
        QTest::mouseMove(bar, at);
        if (moving)
            browseTo(scrollValueAt(*bar, at.x() - offset));
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
    log(text.str());
    return true;
}

bool RandomActionsTest::tabKey()
{
    QWidget* focus = QApplication::focusWidget();
    log("Tab on " + describe(focus));
    QTest::keyClick(focus ? focus : form.get(), Qt::Key_Tab);
    return true;
}

bool RandomActionsTest::enterKey()
{
    // Without a focused control (a disabled group takes the focus with it) the keys go to the
    // window.
    QWidget* focus = QApplication::focusWidget();
    if (focus == form->BitBtnClose)
        return false;
    // A focused button takes Enter itself; elsewhere it presses the window's default button.
    QPushButton* pressed = qobject_cast<QPushButton*>(focus);
    if (!pressed)
        pressed = usable(form->BitBtnFill) ? form->BitBtnFill : nullptr;
    if (pressed == form->BitBtnFill && !fillAllowed())
        return false;
    if (pressed == form->ButtonSort && !sortAllowed())
        return false;
    log("Enter on " + describe(focus));
    QTest::keyClick(focus ? focus : form.get(), Qt::Key_Return);
    if (pressed == form->BitBtnFill)
        modelFill();
    else if (pressed == form->ButtonSort)
        modelSort();
    else if (pressed == form->BitBtnEscape)
        modelAbort();
    else if (pressed == form->BitBtnRetry)
        modelRetry();
    return true;
}

std::vector<std::vector<std::int32_t>> RandomActionsTest::drawArrays()
{
    // The small counts more often, as for the element count item.
    static const int items[] = {0, 0, 0, 1, 1, 2, 3, 4, 5};
    for (;;) {
        const int n = ElementCounts[items[below(int(std::size(items)))]];
        const int count = 1 + below(chance(90) ? 12 : 300);
        if (sortWork(3, count, n) > WorkCap)
            continue;
        std::vector<std::vector<std::int32_t>> arrays(static_cast<std::size_t>(count));
        for (auto& a : arrays) {
            a.resize(std::size_t(n));
            for (auto& v : a)
                v = chance(2) ? (chance(50) ? INT32_MIN : INT32_MAX)
                              : std::int32_t(below(2 * n + 1)) - n;
        }
        return arrays;
    }
}

// One of the forms the reader takes: separators, a header, CR LF, a byte order mark, one
// number per line for a single array.
std::string RandomActionsTest::arraysText(const std::vector<std::vector<std::int32_t>>& arrays)
{
    static const char* const separators[] = {" ", ",", ";", "\t", ", ", " ; "};
    const char* separator = separators[below(int(std::size(separators)))];
    const bool column = arrays.size() == 1 && chance(30);
    const char* end = chance(30) ? "\r\n" : "\n";
    std::string text = chance(20) ? "\xEF\xBB\xBF" : "";
    if (chance(30))
        text += std::string("Werte") + end;
    for (const auto& a : arrays) {
        for (std::size_t i = 0; i < a.size(); ++i)
            text += std::to_string(a[i]) + (i + 1 == a.size() || column ? end : separator);
        if (chance(10))
            text += end;
    }
    return text;
}

std::pair<std::string, std::string> RandomActionsTest::badText(bool pasted)
{
    static const std::pair<const char*, const char*> bad[] = {
        {"1 2 3 4 5 6 7\n", "hat Felder mit 7 Elementen"},
        {"1 2 3 4 5 6 7 8 9 x\n", "Zeile 1, Spalte 19: erwartet wird eine ganze Zahl"},
        {"1 2 3 4 5 6 7 8 9 10\n1 2 3\n", "Zeile 2, Spalte 6: Zeile 1 hat 10 Zahlen"},
        {"", "ist leer"},
        {"\x89PNG\r\n", "ist kein Text in UTF-8"},
        {"1 2 3 4 5 6 7 8 9 2147483648\n", "liegt außerhalb"},
    };
    const auto& [text, message] = bad[below(int(std::size(bad)))];
    // The clipboard holds Unicode text: bytes that are not UTF-8 arrive as U+FFFD, which is text.
    if (pasted && std::string_view(message) == "ist kein Text in UTF-8")
        return {text, "keine Zahlen"};
    return {text, message};
}

// Gives the window text through a file or the clipboard: arrays it takes, or now and then text
// it refuses with a message.
bool RandomActionsTest::giveText(bool pasted)
{
    if (!usable(form->BitBtnFill))
        return false;
    std::optional<std::vector<std::vector<std::int32_t>>> arrays;
    std::string text;
    if (chance(75)) {
        arrays = drawArrays();
        text = arraysText(*arrays);
    } else {
        std::tie(text, expectedError) = badText(pasted);
    }
    const std::string how = pasted ? "paste " : "load ";
    log(arrays
            ? how + std::to_string(arrays->size()) + " x " + std::to_string(arrays->front().size())
            : how + "bad text: " + expectedError);
    // The settings' handlers list the shown array before the load writes the store.
    if (arrays)
        modelSettingsOf(*arrays);
    if (pasted) {
        QApplication::clipboard()->setText(QString::fromUtf8(text));
        QTest::keyClick(form.get(), Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
    } else {
        nextFile = folder.filePath(QStringLiteral("felder.csv"));
        std::ofstream(nextFile.toStdString(), std::ios::binary | std::ios::trunc) << text;
        QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
    }
    // A reading that took longer than a moment showed its dialog (on a busy machine any
    // reading may), and the offscreen platform hands the activation back to no one.
    regainFocus();
    if (arrays)
        modelLoad(*arrays);
    return true;
}

bool RandomActionsTest::loadFile()
{
    return giveText(false);
}

bool RandomActionsTest::pasteArrays()
{
    return giveText(true);
}

// A reading that nobody feeds (a FIFO without a writer), cancelled from its dialog.
bool RandomActionsTest::cancelLoading()
{
    if (!usable(form->BitBtnFill))
        return false;
    log("load from a FIFO, cancelled with Escape");
    auto* arrays = form->findChild<ArrayActions*>();
    arrays->setDialogDelay(0);
    nextFile = fifo;
    // Escape as soon as the dialog shows, however the timers of the reading fall.
    QTimer escape;
    QObject::connect(&escape, &QTimer::timeout, [&escape] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog && dialog->objectName() == QStringLiteral("LoadingDialog")) {
            escape.stop();
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    });
    escape.start(10);
    QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
    arrays->setDialogDelay(300);
    // A window manager would hand the activation back; the offscreen platform does not.
    QApplication::setActiveWindow(form.get());
    return true;
}

bool RandomActionsTest::setSeed()
{
    nextSeedAnswer = chance(80) ? std::optional<std::uint64_t>(rng() >> below(64)) : std::nullopt;
    log(nextSeedAnswer ? "seed " + std::to_string(*nextSeedAnswer) : "seed dialog cancelled");
    QTest::keyClick(form.get(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    if (nextSeedAnswer)
        nextSeed = *nextSeedAnswer;
    return true;
}

// A right click on the chart, the output area or the list of unsorted arrays: the menu shows
// its entries enabled as the window's state allows, and Escape closes it.
bool RandomActionsTest::contextMenu()
{
    const bool filled = model.phase == Model::Phase::Filled || model.phase == Model::Phase::Sorted;
    const bool onList = chance(40);
    QWidget* target = onList ? form->ListBoxUnsorted->viewport()
                             : (chance(50) ? static_cast<QWidget*>(form->ImageCoordinats)
                                           : static_cast<QWidget*>(form->StaticText4));
    log("context menu on " + describe(onList ? form->ListBoxUnsorted : target));
    const QPoint at(below(target->width()), below(target->height()));
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) {
        actionFaults.push_back("no menu shown");
        return true;
    }
    struct Entry
    {
        const QAction* action;
        bool enabled;
        const char* name;
    };
    std::vector<Entry> entries;
    if (onList) {
        const ArrayActions& a = *arrayActions();
        entries = {{a.loadAction(), !filled, "Felder laden"},
                   {a.pasteAction(), !filled, "Felder einfügen"},
                   {a.saveAction(), filled, "Felder speichern"},
                   {a.seedAction(), true, "Startwert"}};
    } else {
        const WindowActions& w = *windowActions();
        entries = {
            {w.compareAction(), filled, "vergleichen"},
            {w.saveRunsAction(), model.phase == Model::Phase::Sorted, "Laufzeiten speichern"},
            {w.saveChartAction(), true, "Diagramm speichern"},
            {w.textbookSortAction(), true, "Lehrbuch-Implementierung messen"}};
    }
    for (const Entry& e : entries) {
        if (!menu->actions().contains(const_cast<QAction*>(e.action)))
            actionFaults.push_back(std::string("menu lacks ") + e.name);
        else if (e.action->isEnabled() != e.enabled)
            actionFaults.push_back(std::string("menu entry ") + e.name +
                                   (e.enabled ? " disabled" : " enabled"));
    }
    QTest::keyClick(menu, Qt::Key_Escape);
    if (menu->isVisible() || QApplication::activePopupWidget())
        actionFaults.push_back("Escape left the menu open");
    regainFocus();
    return true;
}

void RandomActionsTest::chooseTarget(const std::string& kind)
{
    saveFilter = below(2);
    saveFails = chance(35);
    const QString name = QString::fromStdString(kind);
    if (saveFails && chance(30)) {
        // A folder where the file should be: refused, the folder left as it was.
        saveTarget = folder.filePath(QStringLiteral("ordner"));
        earlier.clear();
        return;
    }
    saveTarget = folder.filePath(name);
    earlier = fileBytes(saveTarget);
    if (saveFails && earlier.isEmpty()) {
        // An earlier file that the failing save must keep.
        QFile file(saveTarget);
        file.open(QIODevice::WriteOnly);
        file.write("frühere Fassung von " + name.toUtf8());
        file.close();
        earlier = fileBytes(saveTarget);
    }
}

void RandomActionsTest::afterSave(const std::function<std::string(const QByteArray&)>& check)
{
    if (saveFails) {
        expectedError = "Die Datei wurde nicht gespeichert";
        if (saveTarget.endsWith(QStringLiteral("ordner"))) {
            if (!QDir(saveTarget).isEmpty())
                actionFaults.push_back("the folder given as the file is no longer empty");
        } else if (fileBytes(saveTarget) != earlier) {
            actionFaults.push_back("a failed save changed the earlier file " +
                                   saveTarget.toStdString());
        }
        const QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& file : left)
            if (file.startsWith(QLatin1Char('.')))
                actionFaults.push_back("a failed save left " + file.toStdString());
        return;
    }
    const std::string fault = check(fileBytes(saveTarget));
    if (!fault.empty())
        actionFaults.push_back(saveTarget.toStdString() + ": " + fault);
}

// What the runs' formats must start with: the CSV's header (with the counts when counted), or
// a workbook's zip signature.
// rows: the runs the file must hold, or none to leave their number unchecked.
std::string runsFileFault(const QByteArray& bytes, bool workbook, bool counted,
                          std::optional<int> rows = std::nullopt)
{
    if (workbook)
        return bytes.startsWith("PK\x03\x04") ? "" : "not a workbook";
    if (!bytes.startsWith("lauf,algorithmus,"))
        return "no runs' header";
    const QByteArray header = bytes.left(bytes.indexOf('\n'));
    if (rows && bytes.count('\n') != 1 + *rows)
        return std::to_string(bytes.count('\n') - 1) + " runs, not " + std::to_string(*rows);
    return header.contains("vergleiche") == counted ? "" : "counts wrongly present or missing";
}

std::string pictureFault(const QByteArray& bytes, bool svg)
{
    return (svg ? bytes.contains("<svg") : bytes.startsWith("\x89PNG")) ? "" : "not the picture";
}

// Saving runs, chart or arrays by their shortcuts, to a good target or one that fails; where
// the entry is not possible now, the shortcut asks for nothing.
bool RandomActionsTest::saveByShortcut()
{
    const bool filled = model.phase == Model::Phase::Filled || model.phase == Model::Phase::Sorted;
    const int which = below(3);
    const bool possible = which == 0 ? model.phase == Model::Phase::Sorted : which == 1 || filled;
    static const char* const kinds[] = {"laufzeiten", "diagramm", "felder"};
    const std::string kind = kinds[which];
    chooseTarget(kind);
    if (which == 2)
        saveFilter = 0;
    log("save " + kind +
        (possible ? (saveFails ? " to a failing target" : " to " + saveTarget.toStdString())
                  : std::string(", not possible now")));
    const std::uint64_t before = arraysHash();
    const int asked = namesAsked;
    {
        // A failing write fails while writing, as on a full disk; a folder fails before.
        std::optional<FileSizeLimit> limit;
        if (saveFails && possible)
            limit.emplace();
        if (which == 0)
            QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        else
            QTest::keyClick(form.get(), which == 1 ? Qt::Key_D : Qt::Key_S,
                            Qt::ControlModifier | Qt::ShiftModifier);
    }
    if (!possible) {
        if (namesAsked != asked)
            actionFaults.push_back("a shortcut not possible now asked for a file name");
        return true;
    }
    if (namesAsked != asked + 1) {
        actionFaults.push_back("the shortcut asked for no file name");
        return true;
    }
    if (arraysHash() != before)
        actionFaults.push_back("saving changed the arrays");
    afterSave([&](const QByteArray& bytes) -> std::string {
        // One row for every run the sort made, and no more.
        if (which == 0)
            return runsFileFault(bytes, saveFilter == 1, false, model.madeRuns);
        if (which == 1)
            return pictureFault(bytes, saveFilter == 1);
        if (!bytes.startsWith("feld,art,"))
            return "no arrays' header";
        const int sortedLines = model.phase == Model::Phase::Sorted ? model.madeRuns : 0;
        if (bytes.count(",sortiert,") != sortedLines)
            return std::to_string(bytes.count(",sortiert,")) + " sorted arrays, not " +
                   std::to_string(sortedLines);
        const auto read = core::parseArrays(std::string_view(bytes.constData(), bytes.size()));
        const auto* data = std::get_if<core::ArrayData>(&read);
        if (!data || data->arrays != model.runs || data->elements != model.elements())
            return "does not read back as the arrays in use";
        for (int r = 1; r <= model.runs; ++r)
            if (!std::equal(data->array(r).begin(), data->array(r).end(),
                            store->UnsortedArrays.array(r)))
                return "array " + std::to_string(r) + " reads back otherwise";
        return "";
    });
    return true;
}

// The comparison dialog, opened by its shortcut: run to its end where that is quick, else (and
// at times anyway) cancelled or closed in the middle, at times with counting switched and run
// again, its runs and chart saved to good or failing targets; the window and its arrays stay
// as they were. Where comparing is not possible now, the shortcut opens nothing.
bool RandomActionsTest::compare()
{
    const bool possible =
        model.phase == Model::Phase::Filled || model.phase == Model::Phase::Sorted;
    if (!possible) {
        log("Ctrl+Shift+V, not possible now");
        QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        if (windowActions()->dialog())
            actionFaults.push_back("the comparison opened without filled arrays");
        return true;
    }
    const std::uint64_t before = arraysHash();
    QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    ComparisonDialog* dialog = windowActions()->dialog();
    if (!dialog) {
        log("Ctrl+Shift+V");
        actionFaults.push_back("the comparison did not open");
        return true;
    }
    const auto button = [dialog](const char* name) {
        return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
    };
    const auto waitForEnd = [&] {
        QSignalSpy ended(dialog, &ComparisonDialog::comparisonEnded);
        if (dialog->isRunning() && !ended.wait(600000))
            actionFaults.push_back("the comparison did not end");
    };
    std::string text = "compare";
    if (dialog->counting() != comparisonCounting)
        actionFaults.push_back("the dialog forgot whether to count");
    if (chance(30)) {
        // Counting can be switched only while nothing runs.
        QTest::mouseClick(button("cancel"), Qt::LeftButton);
        waitForEnd();
        dialog->findChild<QCheckBox*>(QStringLiteral("count"))->click();
        comparisonCounting = !comparisonCounting;
        QTest::mouseClick(button("restart"), Qt::LeftButton);
        text += comparisonCounting ? ", counting on" : ", counting off";
    }
    switchImplementations(dialog, text);
    const bool both = comparisonImplementations == core::ImplementationChoice::Both;
    const std::int64_t work = comparisonWork(model.runs, model.elements()) * (both ? 2 : 1);
    const std::int64_t cap = comparisonCounting ? ComparisonCap / 2 : ComparisonCap;
    int ending = below(4); // 0, 1: to its end; 2: cancelled; 3: closed in the middle
    if (work > cap && ending < 2)
        ending = 2 + below(2);
    if (ending == 3) {
        log(text + ", closed in the middle");
        QTest::mouseClick(button("close"), Qt::LeftButton);
    } else {
        if (ending == 2) {
            // Some runs first, at times.
            if (chance(50))
                QTest::qWait(below(30));
            QTest::mouseClick(button("cancel"), Qt::LeftButton);
            text += ", cancelled";
        }
        waitForEnd();
        const std::size_t all = std::size_t(9 * model.runs * (both ? 2 : 1));
        const std::vector<core::RunRecord>& runs = dialog->records();
        if (ending < 2 ? runs.size() != all : runs.size() > all)
            actionFaults.push_back(std::to_string(runs.size()) + " runs of " + std::to_string(all));
        for (const core::RunRecord& r : runs)
            if (!r.sorted || !r.sameValues) {
                actionFaults.push_back("a compared run failed its check");
                break;
            }
        if (!runs.empty() && chance(40)) {
            const bool chart = chance(30);
            chooseTarget(chart ? "vergleich-bild" : "vergleich");
            text += std::string(", saved its ") + (chart ? "chart" : "runs") +
                    (saveFails ? " to a failing target" : "");
            {
                std::optional<FileSizeLimit> limit;
                if (saveFails)
                    limit.emplace();
                QTest::mouseClick(button(chart ? "saveChart" : "save"), Qt::LeftButton);
            }
            const bool counted = comparisonCounting;
            afterSave([&](const QByteArray& bytes) {
                return chart ? pictureFault(bytes, saveFilter == 1)
                             : runsFileFault(bytes, saveFilter == 1, counted);
            });
        }
        if (chance(10))
            measureGrowth(dialog, text);
        log(text);
        if (chance(50))
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(button("close"), Qt::LeftButton);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (windowActions()->dialog())
        actionFaults.push_back("the comparison did not close");
    regainFocus();
    if (arraysHash() != before)
        actionFaults.push_back("the comparison changed the arrays");
    return true;
}

// ---- implementations and growth ----

// Ctrl+Shift+L ticks "Lehrbuch-Implementierung messen" on or off, whatever the window's state.
bool RandomActionsTest::textbookSortKey()
{
    textbookSort = !textbookSort;
    log(textbookSort ? "Ctrl+Shift+L, textbook on" : "Ctrl+Shift+L, textbook off");
    QTest::keyClick(form.get(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    if (windowActions()->textbookSortAction()->isChecked() != textbookSort)
        actionFaults.push_back("Ctrl+Shift+L did not switch the textbook sort");
    return true;
}

// The dialog remembers its implementation choice; at times another is chosen by its access
// key, which only takes while nothing runs.
void RandomActionsTest::switchImplementations(ComparisonDialog* dialog, std::string& text)
{
    if (dialog->implementations() != comparisonImplementations)
        actionFaults.push_back("the dialog forgot its implementation choice");
    if (!chance(30))
        return;
    QSignalSpy ended(dialog, &ComparisonDialog::comparisonEnded);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
    if (dialog->isRunning() && !ended.wait(600000))
        actionFaults.push_back("the comparison did not end");
    static const std::pair<Qt::Key, const char*> keys[] = {
        {Qt::Key_P, "optimised"}, {Qt::Key_H, "textbook"}, {Qt::Key_B, "both"}};
    const int k = below(3);
    QTest::keyClick(dialog, keys[k].first, Qt::AltModifier);
    comparisonImplementations = core::ImplementationChoice(k);
    // An access key clicks its button a moment later, as the button shows itself pressed.
    if (!QTest::qWaitFor([&] { return dialog->implementations() == comparisonImplementations; }))
        actionFaults.push_back("Alt+key did not choose the implementation");
    text += std::string(", implementation ") + keys[k].second;
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("restart")), Qt::LeftButton);
}

// "Wachstum" on a one-second budget, at times cancelled: every measured run checked, never
// more points than sizes times series; the window's arrays are checked by the caller.
void RandomActionsTest::measureGrowth(ComparisonDialog* dialog, std::string& text)
{
    dialog->setGrowthBudget(1);
    QSignalSpy ended(dialog, &ComparisonDialog::growthEnded);
    QTest::keyClick(dialog, Qt::Key_W, Qt::AltModifier);
    QTest::keyClick(dialog, Qt::Key_M, Qt::AltModifier);
    text += ", growth";
    if (!QTest::qWaitFor([&] { return dialog->isRunning() || ended.count() > 0; }))
        actionFaults.push_back("Alt+M did not start the growth sweep");
    if (chance(40)) {
        QTest::qWait(below(50));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancel")),
                          Qt::LeftButton);
        text += " cancelled";
    }
    if (dialog->isRunning() && !ended.wait(600000))
        actionFaults.push_back("the growth sweep did not end");
    const std::size_t series =
        core::implementationsOf(comparisonImplementations).size() * core::AlgorithmCount;
    if (dialog->growth().points.size() > 6 * series)
        actionFaults.push_back("the growth sweep has too many points");
    for (const core::RunRecord& r : dialog->growth().records)
        if (!r.sorted || !r.sameValues) {
            actionFaults.push_back("a growth run failed its check");
            break;
        }
    QTest::keyClick(dialog, Qt::Key_V, Qt::AltModifier);
}

// ---- end of implementations and growth ----

void RandomActionsTest::regainFocus()
{
    // A window manager would hand the focus back; the offscreen platform leaves it with the
    // closed menu's or dialog's window, which would keep the window's shortcuts from it.
    QApplication::setActiveWindow(form.get());
    form->windowHandle()->requestActivate();
    if (!QTest::qWaitFor([this] { return QGuiApplication::focusWindow() == form->windowHandle(); }))
        actionFaults.push_back("the window did not get the focus back");
}

std::uint64_t RandomActionsTest::arraysHash() const
{
    const std::size_t bytes = sizeof(std::int32_t) * std::size_t(model.elements());
    std::uint64_t hash = 1469598103934665603ull;
    for (const core::ArrayTable* table : {&store->UnsortedArrays, &store->SortedArrays})
        for (int r = 1; r <= model.runs; ++r)
            hash = hash * 1099511628211ull ^
                   qHash(QByteArrayView(reinterpret_cast<const char*>(table->array(r)),
                                        qsizetype(bytes)));
    return hash;
}

// ---- the model ----

// A scroll action on the run count that ends at `runs` (changed or not): the store, the scroll
// bar's maximum and the sort bar's maximum follow, and a shown array beyond the new count is
// pulled back to it, which enables the scroll bar and lists that array.
void RandomActionsTest::runCountAction(int runs)
{
    model.runs = runs;
    if (model.shown > runs) {
        model.scrollEnabled = true;
        browseTo(runs);
    }
}

void RandomActionsTest::browseTo(int position)
{
    if (position == model.shown)
        return;
    model.shown = position;
    model.numberSorted = position;
    relist();
}

void RandomActionsTest::relist()
{
    model.unsortedList = arrayValues(store->UnsortedArrays, model.shown, model.elements());
    // A stopped sort has no sorted list for an array it did not reach.
    if (model.phase == Model::Phase::Sorted && model.shown > model.madeRuns)
        model.sortedList.clear();
    else
        model.sortedList = arrayValues(store->SortedArrays, model.shown, model.elements());
    model.listsChanged = true;
}

// As the user would: the run count and the element count, before "Felder definiert Füllen"
// (modelLoad).
void RandomActionsTest::modelSettingsOf(const std::vector<std::vector<std::int32_t>>& arrays)
{
    runCountAction(int(arrays.size()));
    const int item = int(
        std::find(std::begin(ElementCounts), std::end(ElementCounts), int(arrays.front().size())) -
        std::begin(ElementCounts));
    if (item != model.countItem) {
        model.countItem = item;
        model.largeStep = Model::halfToEven(model.runs);
    }
}

void RandomActionsTest::modelLoad(const std::vector<std::vector<std::int32_t>>& arrays)
{
    modelFill(false);
    loaded = arrays;
    model.loadedInUse = true;
}

// A fill draws from the next seed unless it takes loaded arrays.
void RandomActionsTest::modelFill(bool drawn)
{
    loaded.reset();
    model.loadedInUse = false;
    if (drawn)
        fillSeed = nextSeed++;
    model.phase = Model::Phase::Filled;
    model.scrollEnabled = true;
    model.unsortedList = arrayValues(store->UnsortedArrays, model.shown, model.elements());
    model.listsChanged = true;
    filledNow = true;
}

void RandomActionsTest::modelSort(std::optional<int> madeRuns)
{
    model.phase = Model::Phase::Sorted;
    model.sortedOnce = true;
    model.madeRuns = madeRuns.value_or(model.runs);
    model.numberSorted = model.shown;
    relist();
    sortedNow = true;
}

void RandomActionsTest::modelAbort()
{
    model.phase = Model::Phase::Aborted;
    model.loadedInUse = false;
    model.unsortedList.clear();
    model.listsChanged = true;
    // Abort goes back to the first element count, which is a new choice when it differs.
    if (model.countItem != 0) {
        model.countItem = 0;
        model.largeStep = Model::halfToEven(model.runs);
    }
}

void RandomActionsTest::modelRetry()
{
    model.phase = Model::Phase::Retried;
    model.loadedInUse = false;
    model.scrollEnabled = false;
    model.numberSorted = 1;
    model.unsortedList.clear();
    model.sortedList.clear();
    model.listsChanged = true;
}

// ---- the checks ----

template <class A, class B>
void expectEqual(std::vector<std::string>& faults, const std::string& what, const A& actual,
                 const B& expected)
{
    if (actual == expected)
        return;
    std::ostringstream text;
    text << what << ": is " << actual << ", expected " << expected;
    faults.push_back(text.str());
}

void RandomActionsTest::checkList(std::vector<std::string>& faults, const char* name,
                                  const platform::ListBox& list,
                                  const std::vector<std::int32_t>& expected, bool full)
{
    const int n = int(expected.size());
    if (list.count() != n) {
        expectEqual(faults, std::string(name) + " rows", list.count(), n);
        return;
    }
    // Between listings a look at both ends and the middle tells whether the list was touched.
    std::vector<int> rows;
    if (full) {
        for (int row = 0; row < n; ++row)
            rows.push_back(row);
    } else if (n > 0) {
        rows = {0, n / 2, n - 1};
    }
    for (int row : rows) {
        if (list.value(row) != expected[std::size_t(row)]) {
            expectEqual(faults, std::string(name) + " row " + std::to_string(row), list.value(row),
                        expected[std::size_t(row)]);
            return;
        }
    }
}

std::vector<std::string> RandomActionsTest::check()
{
    std::vector<std::string> faults;
    const TForm1& f = *form;
    const QWidget* const flagged[] = {
        f.RadioGroupPresort, f.RadioGroupCount, f.TrackBarDurchlauf,
        f.UpDownDurchlauf,   f.BitBtnFill,      f.ButtonSort,
        f.BitBtnEscape,      f.BitBtnRetry,     f.ScrollBarArrayNumber};
    const QWidget* const shownFlags[] = {f.ListBoxSorted, f.StaticText27, f.LabelNumberSorted,
                                         f.StaticText14};
    std::string flags;
    for (const QWidget* w : flagged)
        flags += w->isEnabled() ? 'Y' : 'n';
    for (const QWidget* w : shownFlags)
        flags += w->isVisibleTo(&f) ? 'Y' : 'n';
    expectEqual(faults, "state flags", flags, model.flags());

    const int runs = store->ArrayCount;
    const int shown = store->ArrayNumber;
    if (!(1 <= shown && shown <= runs && runs <= MaxRuns))
        faults.push_back("counters out of range: ArrayNumber " + std::to_string(shown) +
                         ", ArrayCount " + std::to_string(runs));
    expectEqual(faults, "ArrayCount", runs, model.runs);
    expectEqual(faults, "ArrayNumber", shown, model.shown);
    expectEqual(faults, "ElementCount", int(store->ElementCount), model.elements());
    expectEqual(faults, "scroll bar position", f.ScrollBarArrayNumber->position(), shown);
    expectEqual(faults, "scroll bar maximum", f.ScrollBarArrayNumber->maximum(), runs);
    expectEqual(faults, "scroll bar large step", f.ScrollBarArrayNumber->largeStep(),
                model.largeStep);
    expectEqual(faults, "track bar position", f.TrackBarDurchlauf->position(), runs);
    expectEqual(faults, "up-down position", int(f.UpDownDurchlauf->position()), runs);
    // The bars end where their labels say.
    expectEqual(faults, "sort bar maximum", f.ProgressBarSort->maximum(), runs);
    expectEqual(faults, "pass bar maximum", f.ProgressBarAussen->maximum(), model.elements() - 1);
    expectEqual(faults, "step bar maximum", f.ProgressBarInnen->maximum(), model.elements() - 1);
    const std::string runsText = std::to_string(runs);
    expectEqual(faults, "EditDurchlauf", f.EditDurchlauf->text().toStdString(), runsText);
    expectEqual(faults, "LabelDurchlauf", f.LabelDurchlauf->caption().toStdString(), runsText);
    expectEqual(faults, "LabelArrayNumber", f.LabelArrayNumber->caption().toStdString(), runsText);
    expectEqual(faults, "LabelNumberUnsort", f.LabelNumberUnsort->caption().toStdString(),
                std::to_string(shown));
    expectEqual(faults, "LabelNumberSorted", f.LabelNumberSorted->caption().toStdString(),
                std::to_string(model.numberSorted));
    const std::string lastIndex = std::to_string(model.elements() - 1);
    expectEqual(faults, "LabelAussen", f.LabelAussen->caption().toStdString(), lastIndex);
    expectEqual(faults, "LabelInnen", f.LabelInnen->caption().toStdString(), lastIndex);
    expectEqual(faults, "element count item", f.RadioGroupCount->itemIndex(), model.countItem);
    expectEqual(faults, "presort item", f.RadioGroupPresort->itemIndex(),
                model.loadedInUse ? -1 : model.presort);
    expectEqual(faults, "tab", f.TabControlAlgorithm->tabIndex(), model.tab);

    checkList(faults, "ListBoxUnsorted", *f.ListBoxUnsorted, model.unsortedList,
              model.listsChanged);
    checkList(faults, "ListBoxSorted", *f.ListBoxSorted, model.sortedList, model.listsChanged);
    model.listsChanged = false;

    if (filledNow)
        checkFill(faults);
    if (sortedNow)
        checkSort(faults);
    filledNow = sortedNow = false;

    faults.insert(faults.end(), actionFaults.begin(), actionFaults.end());
    actionFaults.clear();

    for (const std::string& error : errors)
        if (expectedError.empty() || error.find(expectedError) == std::string::npos)
            faults.push_back("error box: " + error);
    if (!expectedError.empty() && errors.size() != 1)
        faults.push_back("expected one error box with: " + expectedError);
    errors.clear();
    expectedError.clear();
    return faults;
}

// Every array in use is filled in the chosen mode from the seed the model expects, or holds
// what was loaded, and is copied for sorting.
void RandomActionsTest::checkFill(std::vector<std::string>& faults)
{
    const int n = model.elements();
    if (!loaded) {
        scratch->ArrayCount = std::uint16_t(model.runs);
        scratch->ElementCount = std::uint16_t(n);
        core::Random generator(fillSeed);
        core::fillArrays(*scratch, model.presort, generator);
    }
    for (int r = 1; r <= model.runs; ++r) {
        const std::int32_t* a = store->UnsortedArrays.array(r);
        if (std::memcmp(a, store->SortedArrays.array(r), sizeof(std::int32_t) * std::size_t(n)) !=
            0) {
            faults.push_back("array " + std::to_string(r) + " not copied for sorting");
            return;
        }
        const std::int32_t* expected =
            loaded ? (*loaded)[std::size_t(r - 1)].data() : scratch->UnsortedArrays.array(r);
        if (std::memcmp(a, expected, sizeof(std::int32_t) * std::size_t(n)) != 0) {
            faults.push_back("array " + std::to_string(r) +
                             (loaded ? " not as loaded"
                                     : " not as drawn from seed " + std::to_string(fillSeed)));
            return;
        }
        if (loaded)
            continue;
        bool holds = true;
        for (int i = 1; i < n && holds; ++i) {
            switch (model.presort) {
            case 1:
                holds = a[i - 1] <= a[i];
                break;
            case 2:
                holds = a[i - 1] >= a[i];
                break;
            case 3:
                holds = a[i - 1] == a[i];
                break;
            default:
                break;
            }
        }
        if (!holds) {
            faults.push_back("array " + std::to_string(r) + " not filled in presort mode " +
                             std::to_string(model.presort));
            return;
        }
    }
}

// Every array of a run made is ascending and holds the elements it was filled with; those of a
// stopped sort's runs not made are as filled.
void RandomActionsTest::checkSort(std::vector<std::string>& faults)
{
    const int n = model.elements();
    for (int r = 1; r <= model.runs; ++r) {
        std::vector<std::int32_t> expected = arrayValues(store->UnsortedArrays, r, n);
        const bool made = r <= model.madeRuns;
        if (made)
            std::sort(expected.begin(), expected.end());
        if (arrayValues(store->SortedArrays, r, n) != expected) {
            faults.push_back("array " + std::to_string(r) + " of " + std::to_string(model.runs) +
                             " x " + std::to_string(n) +
                             (made ? " not sorted on tab " + std::to_string(model.tab)
                                   : " changed, though its run was not made"));
            return;
        }
    }
}

// ---- "Sortierablauf": its own actions, kept apart from the window's ----

// Opens the dialog by its shortcut or from a menu on either list, the chart or the output area:
// on a copy of the shown array with the selected tab after a fill, on an array of its own
// before; the arrays stay as they were.
bool RandomActionsTest::watchOpen()
{
    if (watchActions()->dialog())
        return false;
    const std::uint64_t before = arraysHash();
    if (chance(50)) {
        log("Ctrl+Shift+A");
        QTest::keyClick(form.get(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    } else {
        QWidget* const targets[] = {form->ListBoxUnsorted->viewport(),
                                    form->ListBoxSorted->viewport(), form->ImageCoordinats,
                                    form->StaticText4};
        QWidget* target = targets[below(4)];
        if (!target->isVisible())
            return false;
        log("Sortierablauf from the menu on " + describe(target->parentWidget()));
        const QPoint at(below(target->width()), below(target->height()));
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->actions().contains(watchActions()->watchAction())) {
            actionFaults.push_back("no menu with \"Sortierablauf ansehen\"");
            if (menu)
                menu->close();
            return true;
        }
        menu->close();
        watchActions()->watchAction()->trigger();
    }
    WatchDialog* dialog = watchActions()->dialog();
    if (!dialog) {
        actionFaults.push_back("Sortierablauf did not open");
        return true;
    }
    const bool filled = model.phase == Model::Phase::Filled || model.phase == Model::Phase::Sorted;
    const std::vector<std::int32_t>& input = dialog->animation().input();
    if (filled && input != arrayValues(store->UnsortedArrays, model.shown, model.elements()))
        actionFaults.push_back("Sortierablauf opened on another array than the shown one");
    if (!filled && input.size() != 100)
        actionFaults.push_back("Sortierablauf before a fill has " + std::to_string(input.size()) +
                               " elements, not its own 100");
    if (filled && int(dialog->animation().algorithm()) != model.tab)
        actionFaults.push_back("Sortierablauf opened with another algorithm than the tab's");
    if (arraysHash() != before)
        actionFaults.push_back("opening Sortierablauf changed the arrays");
    regainFocus();
    return true;
}

// One of the open dialog's controls, its race, or closing it in the middle. A dialog left
// running goes on animating while the window sorts and browses.
bool RandomActionsTest::watchControl()
{
    WatchDialog* dialog = watchActions()->dialog();
    if (!dialog)
        return false;
    const std::uint64_t before = arraysHash();
    const core::AnimationState& s = dialog->animation().state();
    const auto work = [](const core::AnimationState& state) {
        return state.comparisons + state.exchanges;
    };
    const auto click = [dialog](const char* name) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(name)),
                          Qt::LeftButton);
    };
    switch (below(8)) {
    case 0: {
        log("Sortierablauf: Einzelschritt");
        const std::uint64_t done = work(s);
        const bool finished = s.finished;
        if (!finished)
            click("WatchStep");
        if (!finished && !s.finished && work(s) != done + 1)
            actionFaults.push_back("a single step did " + std::to_string(work(s) - done) +
                                   " operations");
        break;
    }
    case 1: {
        log("Sortierablauf: Nächster Durchlauf");
        const std::uint32_t pass = s.pass;
        if (!s.finished) {
            click("WatchNextPass");
            if (!s.finished && s.pass != pass + 1)
                actionFaults.push_back("next pass went from pass " + std::to_string(pass) + " to " +
                                       std::to_string(s.pass));
        }
        break;
    }
    case 2: {
        // The top speed rarely: each of its frames takes 10 ms of the event loop.
        const int position = chance(10) ? watch_speed::Positions : below(45);
        log("Sortierablauf: start at speed " + std::to_string(position));
        dialog->setSpeedPosition(position);
        if (!dialog->running())
            click("WatchStart");
        for (int k = below(4); k > 0; --k)
            dialog->tick();
        break;
    }
    case 3:
        log("Sortierablauf: pause");
        if (dialog->running())
            click("WatchStart");
        if (dialog->running())
            actionFaults.push_back("Sortierablauf runs on after a pause");
        break;
    case 4:
        log("Sortierablauf: Zurücksetzen");
        click("WatchReset");
        if (work(s) != 0 || s.pass != 0 || s.values != dialog->animation().input())
            actionFaults.push_back("Zurücksetzen left the run where it was");
        break;
    case 5: {
        const int algorithm = below(core::AlgorithmCount);
        log("Sortierablauf: algorithm " + std::to_string(algorithm));
        const std::vector<std::int32_t> input = dialog->animation().input();
        dialog->setAlgorithm(core::Algorithm(algorithm));
        if (dialog->animation().input() != input)
            actionFaults.push_back("another algorithm took another array");
        break;
    }
    case 6: {
        log("Sortierablauf: Wettrennen");
        click("WatchRace");
        RaceDialog* race = dialog->race();
        if (!race) {
            actionFaults.push_back("the race did not open");
            break;
        }
        std::vector<core::Algorithm> chosen;
        for (int k = 0; k < core::AlgorithmCount; ++k)
            if (chance(50))
                chosen.push_back(core::Algorithm(k));
        race->setChosen(chosen);
        if (chosen.size() < 2)
            break;
        const std::uint64_t operations = 1 + std::uint64_t(below(2000));
        race->advanceAll(operations);
        for (const auto& run : race->runs())
            if (!run->state().finished && work(run->state()) != operations)
                actionFaults.push_back("a race run did " + std::to_string(work(run->state())) +
                                       " operations of " + std::to_string(operations));
        // Left to run on at times, or closed in the middle.
        if (chance(50))
            race->start();
        else
            race->close();
        break;
    }
    default:
        log("Sortierablauf: closed");
        dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (watchActions()->dialog())
            actionFaults.push_back("Sortierablauf stayed open");
        break;
    }
    if (arraysHash() != before)
        actionFaults.push_back("Sortierablauf changed the arrays");
    regainFocus();
    return true;
}

// ---- end of "Sortierablauf" ----

// ---- the sequence ----

void RandomActionsTest::run(std::uint64_t seed, long long actions)
{
    rng.seed(seed);
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    struct Choice
    {
        int weight;
        bool (RandomActionsTest::*act)();
    };
    static const Choice choices[] = {
        {6, &RandomActionsTest::trackKey},       {2, &RandomActionsTest::trackDrag},
        {1, &RandomActionsTest::trackPageClick}, {3, &RandomActionsTest::upDownClick},
        {3, &RandomActionsTest::countItem},      {2, &RandomActionsTest::presortItem},
        {2, &RandomActionsTest::tabClick},       {1, &RandomActionsTest::tabArrowClick},
        {4, &RandomActionsTest::fill},           {4, &RandomActionsTest::sort},
        {1, &RandomActionsTest::stopSort},       {2, &RandomActionsTest::abort},
        {3, &RandomActionsTest::retry},          {3, &RandomActionsTest::scrollArrow},
        {2, &RandomActionsTest::scrollPage},     {2, &RandomActionsTest::scrollDrag},
        {3, &RandomActionsTest::tabKey},         {2, &RandomActionsTest::enterKey},
        {2, &RandomActionsTest::loadFile},       {1, &RandomActionsTest::pasteArrays},
        {1, &RandomActionsTest::cancelLoading},  {1, &RandomActionsTest::setSeed},
        {1, &RandomActionsTest::contextMenu},    {2, &RandomActionsTest::saveByShortcut},
        {1, &RandomActionsTest::compare},        {1, &RandomActionsTest::textbookSortKey},
        {1, &RandomActionsTest::watchOpen},      {3, &RandomActionsTest::watchControl},
    };
    int totalWeight = 0;
    for (const Choice& c : choices)
        totalWeight += c.weight;

    for (long long step = 1; step <= actions; ++step) {
        // Draw until an action can be taken; the Tab key always can.
        for (;;) {
            int pick = below(totalWeight);
            const Choice* chosen = choices;
            while (pick >= chosen->weight)
                pick -= (chosen++)->weight;
            if ((this->*chosen->act)())
                break;
        }
        // What the event loop would do before the user's next input.
        QCoreApplication::processEvents();

        const std::vector<std::string> faults = check();
        if (!faults.empty()) {
            std::ostringstream report;
            report << "seed " << seed << ", action " << step << ": " << actionLog.back() << '\n';
            for (const std::string& fault : faults)
                report << "  " << fault << '\n';
            report << "last actions:\n";
            const std::size_t first = actionLog.size() > LogShown ? actionLog.size() - LogShown : 0;
            for (std::size_t k = first; k < actionLog.size(); ++k)
                report << "  " << (step - static_cast<long long>(actionLog.size() - 1 - k)) << ": "
                       << actionLog[k] << '\n';
            report << "replay: SORTIERSTATISTIK_SEED=" << seed
                   << " SORTIERSTATISTIK_ACTIONS=" << step;
            ADD_FAILURE() << report.str();
            return;
        }
        if (actionLog.size() > LogShown)
            actionLog.pop_front();
    }
}

TEST_P(RandomActionsTest, EveryActionKeepsTheWindowConsistent)
{
    const long long replaySeed = environmentNumber("SORTIERSTATISTIK_SEED", 0);
    if (replaySeed > 0) {
        if (GetParam() != 0)
            GTEST_SKIP() << "replaying seed " << replaySeed << " in the first sequence";
        run(std::uint64_t(replaySeed),
            environmentNumber("SORTIERSTATISTIK_ACTIONS", DefaultActionsPerSequence));
        return;
    }
    const long long total =
        environmentNumber("SORTIERSTATISTIK_ACTIONS", DefaultActionsPerSequence * Sequences);
    run(std::uint64_t(GetParam() + 1), (total + Sequences - 1) / Sequences);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomActionsTest, ::testing::Range(0, Sequences));

} // namespace

// Random action sequences: a seeded generator drives the shown window with long series of the
// actions a user can take at that moment (track bar keys, drags and clicks, up-down clicks,
// radio items, tabs, fill, sort, abort, retry, scroll bar arrows, pages and drags, Tab and
// Enter; loading good and bad files, cancelling a reading in the middle, pasting, a seed for
// the next fill), always on enabled, visible controls. After every action a model kept by this file
// alone says what the controls, counters, displays and lists must show; after every fill and
// every sort it checks the arrays: drawn ones against a fill from the seed the model expects,
// loaded ones against the file.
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
#include "app/window/array_actions.h"
#include "core/fill.h"
#include "cycle_fixture.h"
#include "platform/error_box.h"
#include "platform/tab_control.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int Sequences = 10;
constexpr long long DefaultActionsPerSequence = 2000;
constexpr std::int64_t WorkCap = 100'000'000;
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
        auto* arrays = form->findChild<ArrayActions*>();
        arrays->setOpenFileNameSource(
            [this](QWidget*, const QString&, const QString&, const QStringList&) {
                return save_file::Choice{nextFile};
            });
        arrays->setSeedSource(
            [this](QWidget*, std::uint64_t, const FillSource*) { return nextSeedAnswer; });
        fifo = folder.filePath(QStringLiteral("fifo"));
        ::mkfifo(fifo.toLocal8Bit().constData(), 0600);
    }
    ~RandomActionsTest() override { platform::setErrorPresenter({}); }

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

    // The model's side of the window's handlers.
    void runCountAction(int runs);
    void browseTo(int position);
    void relist();
    void modelFill(bool drawn = true);
    void modelSort();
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
}

// A fill draws from the next seed unless it takes loaded arrays.
void RandomActionsTest::modelFill(bool drawn)
{
    loaded.reset();
    if (drawn)
        fillSeed = nextSeed++;
    model.phase = Model::Phase::Filled;
    model.scrollEnabled = true;
    model.unsortedList = arrayValues(store->UnsortedArrays, model.shown, model.elements());
    model.listsChanged = true;
    filledNow = true;
}

void RandomActionsTest::modelSort()
{
    model.phase = Model::Phase::Sorted;
    model.sortedOnce = true;
    model.numberSorted = model.shown;
    model.sortedList = arrayValues(store->SortedArrays, model.shown, model.elements());
    model.listsChanged = true;
    sortedNow = true;
}

void RandomActionsTest::modelAbort()
{
    model.phase = Model::Phase::Aborted;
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
    expectEqual(faults, "presort item", f.RadioGroupPresort->itemIndex(), model.presort);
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

// Every array in use is ascending and holds the elements it was filled with.
void RandomActionsTest::checkSort(std::vector<std::string>& faults)
{
    const int n = model.elements();
    for (int r = 1; r <= model.runs; ++r) {
        std::vector<std::int32_t> expected = arrayValues(store->UnsortedArrays, r, n);
        std::sort(expected.begin(), expected.end());
        if (arrayValues(store->SortedArrays, r, n) != expected) {
            faults.push_back("array " + std::to_string(r) + " of " + std::to_string(model.runs) +
                             " x " + std::to_string(n) + " not sorted on tab " +
                             std::to_string(model.tab));
            return;
        }
    }
}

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
        {2, &RandomActionsTest::abort},          {3, &RandomActionsTest::retry},
        {3, &RandomActionsTest::scrollArrow},    {2, &RandomActionsTest::scrollPage},
        {2, &RandomActionsTest::scrollDrag},     {3, &RandomActionsTest::tabKey},
        {2, &RandomActionsTest::enterKey},       {2, &RandomActionsTest::loadFile},
        {1, &RandomActionsTest::pasteArrays},    {1, &RandomActionsTest::cancelLoading},
        {1, &RandomActionsTest::setSeed},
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

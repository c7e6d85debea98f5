#pragma once

// The main window of "Statistik Sortieralgorithmen".
//
// Map of the program:
// - core::ArrayStore holds everything: the arrays as filled (UnsortedArrays) and as sorted
//   (SortedArrays), the counters ElementCount, ArrayCount and ArrayNumber, and the start and
//   end stamps of every sort run. main() creates one store and hands it to the window.
// - TForm1 builds its 71 controls from one layout table, then FormCreate seeds the random
//   generator, applies the store's initial settings, draws the empty chart frame and writes
//   the start time into the status bar.
// - The settings handlers (TrackBarDurchlaufChange, UpDownDurchlaufClick,
//   RadioGroupCountClick) carry the run count and element count into the store. Some run
//   others, nested inside a control's setter: an up-down step sets the track bar, whose handler
//   lowers the array scroll bar's maximum, which may move it and run the browser.
// - BitBtnFillClick switches the controls into the filled state, fills the arrays in use
//   (core::fillArrays, from a seed of the fill's own), lists the shown array and copies the
//   whole table for sorting. fillWith puts the user's own arrays in through the same handler.
// - ButtonSortClick sorts every array in use, one run per array, moving the three progress
//   bars and stamping each run's start and end (core::storeStamp). Escape or a click on
//   "Wiederholen" stops it after the run in progress; the runs made stay.
// - ScrollBarArrayNumberChange is the browser: it shows one array before and after sorting,
//   with the time stamps of its run.
// - BitBtnEscapeClick (abort) and BitBtnRetryClick (retry) lead back to a state in which the
//   arrays can be filled anew.

#include "app/window/last_sort.h"
#include "platform/form.h"
#include "platform/up_down.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace core {
struct ArrayData;
struct ArrayStore;
class Random;
class SortWorkspace;
struct TextLayout;
enum class StampKind;
} // namespace core

namespace platform {
class BitButton;
class DateTimeTexts;
class Image;
class Label;
class ListBox;
class ProgressBar;
class RadioGroup;
class ScrollBar;
class StaticText;
class StatusBar;
class TabControl;
class TrackBar;
} // namespace platform

class TForm1 : public platform::Form
{
    Q_OBJECT
public:
    // What the window works with; tests give their own generator seed, clock and layout.
    struct Services
    {
        core::ArrayStore& store;
        core::Random& random;
        platform::DateTimeTexts& texts;
        // The generator's seed; none means a seed taken from the clock at creation.
        std::optional<std::uint64_t> seed;
    };

    explicit TForm1(Services services, QWidget* parent = nullptr);
    ~TForm1() override;

    // The controls, named as the layout names them.
    QFrame* Panel1 = nullptr;
    platform::StatusBar* StatusBarStat = nullptr;

    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QGroupBox* Statistik = nullptr;
    platform::StaticText* StaticText5 = nullptr;

    platform::TrackBar* TrackBarDurchlauf = nullptr;
    platform::StaticText* StaticText1 = nullptr;
    platform::StaticText* StaticText2 = nullptr;
    platform::StaticText* StaticText3 = nullptr;
    platform::TabControl* TabControlAlgorithm = nullptr;
    QLineEdit* EditDurchlauf = nullptr;
    platform::UpDown* UpDownDurchlauf = nullptr;
    QGroupBox* GroupBox2 = nullptr;

    platform::RadioGroup* RadioGroupPresort = nullptr;
    platform::RadioGroup* RadioGroupCount = nullptr;
    platform::StaticText* StaticText20 = nullptr;
    platform::StaticText* StaticText21 = nullptr;

    QPushButton* ButtonSort = nullptr;
    platform::BitButton* BitBtnEscape = nullptr;
    platform::BitButton* BitBtnRetry = nullptr;
    platform::BitButton* BitBtnClose = nullptr;
    platform::BitButton* BitBtnFill = nullptr;

    platform::Label* LabelArrayNumber = nullptr;
    platform::Image* ImageCoordinats = nullptr;
    platform::Label* LabelNumberSorted = nullptr;
    platform::Label* LabelNumberUnsort = nullptr;
    platform::ListBox* ListBoxUnsorted = nullptr;
    platform::StaticText* StaticText4 = nullptr;
    QLineEdit* EditArrayNumber = nullptr;
    platform::ScrollBar* ScrollBarArrayNumber = nullptr;
    platform::StaticText* StaticText8 = nullptr;
    platform::StaticText* StaticText9 = nullptr;
    platform::ListBox* ListBoxSorted = nullptr;
    platform::StaticText* StaticText14 = nullptr;
    platform::StaticText* StaticText27 = nullptr;
    platform::StaticText* StaticText28 = nullptr;

    QGroupBox* Fortschritt = nullptr;
    QGroupBox* GroupBox4 = nullptr;

    platform::Label* LabelDurchlauf = nullptr;
    platform::Label* LabelAussen = nullptr;
    platform::Label* LabelInnen = nullptr;
    platform::ProgressBar* ProgressBarSort = nullptr;
    platform::StaticText* StaticText6 = nullptr;
    platform::StaticText* StaticText7 = nullptr;
    platform::ProgressBar* ProgressBarAussen = nullptr;
    platform::ProgressBar* ProgressBarInnen = nullptr;
    platform::StaticText* StaticText10 = nullptr;
    platform::StaticText* StaticText11 = nullptr;
    platform::StaticText* StaticText12 = nullptr;
    platform::StaticText* StaticText13 = nullptr;

    QLineEdit* EditMonthBegins = nullptr;
    QLineEdit* EditDayBegins = nullptr;
    QLineEdit* EditHourBegins = nullptr;
    QLineEdit* EditMinuteBegins = nullptr;
    QLineEdit* EditSecondBegins = nullptr;
    QLineEdit* EditMonthEnd = nullptr;
    QLineEdit* EditDayEnd = nullptr;
    QLineEdit* EditHourEnd = nullptr;
    QLineEdit* EditMinuteEnd = nullptr;
    QLineEdit* EditSecondEnd = nullptr;
    platform::StaticText* StaticText15 = nullptr;
    platform::StaticText* StaticText16 = nullptr;
    platform::StaticText* StaticText17 = nullptr;
    platform::StaticText* StaticText18 = nullptr;
    platform::StaticText* StaticText19 = nullptr;
    platform::StaticText* StaticText22 = nullptr;
    platform::StaticText* StaticText23 = nullptr;
    platform::StaticText* StaticText24 = nullptr;
    platform::StaticText* StaticText25 = nullptr;
    platform::StaticText* StaticText26 = nullptr;

    // The handlers. Each takes the control that raised the event, which none of them uses.
    void TrackBarDurchlaufChange(QObject* Sender);
    void UpDownDurchlaufClick(QObject* Sender, platform::UpDown::Button Button);
    void FormCreate(QObject* Sender);
    void RadioGroupCountClick(QObject* Sender);
    void BitBtnFillClick(QObject* Sender);
    void BitBtnRetryClick(QObject* Sender);
    void ButtonSortClick(QObject* Sender);
    void ScrollBarArrayNumberChange(QObject* Sender);
    void BitBtnEscapeClick(QObject* Sender);

    // Every control in the layout's order, for tests and tools that walk the window.
    const QList<QWidget*>& controls() const { return m_controls; }

    // The last sort, for saving its runs, and where the arrays in use came from.
    const LastSort& lastSort() const { return m_lastSort; }

    // The user's own arrays instead of drawn ones, put in exactly as a fill puts them: the run
    // count and the element count follow them as if the user had set them, then "Felder
    // definiert Füllen" is pressed and takes them instead of drawing. Does nothing unless that
    // button is enabled and the arrays have one of elementCounts(). origin names them for
    // FillSource ("Datei beispiel.csv").
    void fillWith(const core::ArrayData& arrays, std::string origin);
    // The element counts the window offers, by item of RadioGroupCount.
    static std::span<const int> elementCounts();
    // The seed the next fill draws from. Every fill seeds the generator afresh, so that the
    // batch runner's --seed repeats it, and the fill after it takes the next seed.
    std::uint64_t nextSeed() const { return m_nextSeed; }
    void setNextSeed(std::uint64_t seed) { m_nextSeed = seed; }
    // Which implementation ButtonSortClick times: the optimised kernels unless the user ticks
    // "Lehrbuch-Implementierung messen".
    void setSortImplementation(core::Implementation implementation)
    {
        m_sortImplementation = implementation;
    }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void applyControlSettings();
    void setUpKeyboardOrder();
    void connectHandlers();
    void setLoopBarMaxima();
    void writeStartText();
    void writeStopText();
    void stamp(core::StampKind kind, int run, const core::TextLayout& layout);
    void showShownArray(bool sorted);
    void showTimeEdits();
    void restorePresortChoice();

    core::ArrayStore& m_store;
    core::Random& m_random;
    platform::DateTimeTexts& m_texts;
    std::optional<std::uint64_t> m_seed;
    std::uint64_t m_nextSeed = 0;
    core::Implementation m_sortImplementation = core::Implementation::Optimised;
    // Set while fillWith has the fill button pressed.
    const core::ArrayData* m_loaded = nullptr;
    std::string m_loadedOrigin;
    std::unique_ptr<core::SortWorkspace> m_workspace; // reserved once for the largest run
    QList<QWidget*> m_controls;
    bool m_sorting = false; // the runs of a sort hold the thread
    LastSort m_lastSort;
    bool m_closeRequested = false; // the window was closed while they did
    bool m_stopRequested = false;  // Escape or "Wiederholen" stops them after the current run
    // The presort item chosen before loaded arrays were put in, which select none.
    int m_presortChoice = 0;
};

// The program's one main window, set when it is created.
extern TForm1* Form1;

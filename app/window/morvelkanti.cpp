#include "app/window/morvelkanti.h"

#include "app/watch/watch_actions.h"
#include "app/window/array_actions.h"
#include "app/window/run_chart.h"
#include "app/window/window_actions.h"
#include "core/arrays/array_store.h"
#include "core/arrays/fill.h"
#include "core/arrays/random.h"
#include "core/files/array_file.h"
#include "core/measuring/time_stamp.h"
#include "core/sorting/sort_algorithms.h"
#include "core/sorting/sort_workspace.h"
#include "platform/bit_button.h"
#include "platform/date_time_texts.h"
#include "platform/error_box.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/input_hold.h"
#include "platform/label.h"
#include "platform/list_box.h"
#include "platform/progress_bar.h"
#include "platform/radio_group.h"
#include "platform/scroll_bar.h"
#include "platform/status_bar.h"
#include "platform/tab_control.h"
#include "platform/track_bar.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabBar>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <span>
#include <type_traits>

TForm1* Form1 = nullptr;

// The window's resources (its icon) live in this static library, and the linker keeps them
// only when something refers to them; tests that create the window get them too.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace {

constexpr QSize ClientSize{1369, 708};
constexpr QPoint WindowPosition{221, 228};

// The layout's fonts. Character heights are pixels; the faces map to free substitutes.
enum class FontKey { Window, F1, F2, F3, F4, F5, F6, F7, F8 };

struct FontSpec
{
    const char* face;
    int pixelHeight;
    bool bold;
    bool italic;
    QRgb colour; // 0 for the window-text colour
};

constexpr QRgb Green = qRgb(0, 128, 0);
constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Maroon = qRgb(128, 0, 0);
constexpr QRgb White = qRgb(255, 255, 255);

FontSpec fontSpec(FontKey key)
{
    switch (key) {
    case FontKey::Window:
        return {"MS Sans Serif", 11, false, false, 0};
    case FontKey::F1:
        return {"Times New Roman", 13, true, true, 0};
    case FontKey::F2:
        return {"Times New Roman", 13, true, true, Green};
    case FontKey::F3:
        return {"Times New Roman", 11, true, true, 0};
    case FontKey::F4:
        return {"Times New Roman", 11, true, true, Red};
    case FontKey::F5:
        return {"Times New Roman", 21, true, true, Green};
    case FontKey::F6:
        return {"Times New Roman", 24, true, true, Maroon};
    case FontKey::F7:
        return {"Courier New", 16, true, false, 0};
    case FontKey::F8:
        return {"MS Sans Serif", 11, false, false, White};
    }
    return {"MS Sans Serif", 11, false, false, 0};
}

// Background colours of the three main group boxes; their children inherit them.
enum class Colour { Inherit, MediumGrey, InfoBackground, SkyBlue };

// One control of the window: how to create it, where it sits and what it says. Parents come
// before their children.
struct Row
{
    QWidget* (*create)(TForm1& form, const Row& row, QWidget* parent);
    const char* name;
    const char* parent; // nullptr: the window's client area
    QRect geometry;
    FontKey font;
    int tab; // position in the container's keyboard order, -1 when not in it
    Colour colour;
    platform::BitButton::Kind kind;
    const char* text;
};
template <class T> T* makeControl(const Row& row, QWidget* parent)
{
    const QString text = QString::fromUtf8(row.text);
    if constexpr (std::is_same_v<T, platform::TabControl>) {
        return new T(text.split(u'|'), parent);
    } else if constexpr (std::is_same_v<T, platform::RadioGroup>) {
        QStringList parts = text.split(u'|');
        const QString caption = parts.takeFirst();
        return new T(caption, parts, parent);
    } else if constexpr (std::is_same_v<T, platform::BitButton>) {
        auto* button = new T(row.kind, parent);
        if (!text.isEmpty())
            button->setText(text);
        return button;
    } else if constexpr (std::is_base_of_v<platform::Label, T> || std::is_same_v<T, QGroupBox> ||
                         std::is_same_v<T, QPushButton>) {
        return new T(text, parent);
    } else if constexpr (std::is_same_v<T, QLineEdit>) {
        auto* edit = new T(parent);
        edit->setText(text);
        return edit;
    } else {
        return new T(parent);
    }
}

template <auto Member> QWidget* createInto(TForm1& form, const Row& row, QWidget* parent)
{
    using T = std::remove_pointer_t<std::remove_cvref_t<decltype(form.*Member)>>;
    T* control = makeControl<T>(row, parent);
    form.*Member = control;
    return control;
}

#define CONTROL(name) &createInto<&TForm1::name>, #name

// The whole window, container by container: one control per line. Columns: the control, its
// container (nullptr: the client area), left, top, width and height in the container, font,
// position in the container's keyboard order (-1: not in it), background, bit-button kind
// (buttons only) and text (radio groups: caption|items; tab control: tabs).
using F = FontKey;
using C = Colour;
using K = platform::BitButton::Kind;

// clang-format off
const Row Layout[] = {
    {CONTROL(Panel1),               nullptr,               {0, 0, 1369, 689},    F::Window, 0,  C::Inherit,        K::Ok,    ""},
    {CONTROL(StatusBarStat),        nullptr,               {0, 689, 1369, 19},   F::Window, -1, C::Inherit,        K::Ok,    ""},

    {CONTROL(GroupBox1),            "Panel1",              {16, 64, 881, 337},   F::Window, 0,  C::MediumGrey,     K::Ok,    "Eingabebereich"},
    {CONTROL(GroupBox3),            "Panel1",              {16, 416, 881, 265},  F::Window, 1,  C::InfoBackground, K::Ok,    "Ausgabeseite"},
    {CONTROL(Statistik),            "Panel1",              {912, 64, 449, 617},  F::Window, 2,  C::SkyBlue,        K::Ok,    "Statistik"},
    {CONTROL(StaticText5),          "Panel1",              {408, 16, 316, 32},   F::F6,     3,  C::Inherit,        K::Ok,    "Statistik für Sortieralgorithmen"},

    {CONTROL(TrackBarDurchlauf),    "GroupBox1",           {8, 56, 777, 45},     F::Window, 0,  C::Inherit,        K::Ok,    ""},
    {CONTROL(StaticText1),          "GroupBox1",           {16, 104, 10, 17},    F::Window, 1,  C::Inherit,        K::Ok,    "1"},
    {CONTROL(StaticText2),          "GroupBox1",           {752, 104, 28, 17},   F::Window, 2,  C::Inherit,        K::Ok,    "1000"},
    {CONTROL(StaticText3),          "GroupBox1",           {16, 24, 160, 28},    F::F5,     3,  C::Inherit,        K::Ok,    "Sortierdurchläufe"},
    {CONTROL(TabControlAlgorithm),  "GroupBox1",           {16, 128, 681, 201},  F::Window, 4,  C::Inherit,        K::Ok,    "Bubble-Sort|Minimax (auch Insertion-)-Sort|Simple-Sort|Shell-Sort|Quick-Sort|Bucket-Sort|Index-Sort|Merge-Sort|Field-Sort"},
    {CONTROL(EditDurchlauf),        "GroupBox1",           {792, 56, 49, 26},    F::F7,     5,  C::Inherit,        K::Ok,    "2"},
    {CONTROL(UpDownDurchlauf),      "GroupBox1",           {840, 56, 16, 24},    F::Window, 6,  C::Inherit,        K::Ok,    ""},
    {CONTROL(GroupBox2),            "GroupBox1",           {704, 144, 161, 185}, F::Window, 7,  C::Inherit,        K::Ok,    "Steuerung"},

    {CONTROL(RadioGroupPresort),    "TabControlAlgorithm", {16, 32, 137, 161},   F::F8,     0,  C::Inherit,        K::Ok,    "Vorsortierung|Zufall|Aufsteigend Sortiert|Absteigend Sortiert|gleiche Elemente"},
    {CONTROL(RadioGroupCount),      "TabControlAlgorithm", {168, 32, 505, 161},  F::F8,     1,  C::Inherit,        K::Ok,    "Anzahl der Elemente|10|100|200|500|1000|10000"},
    {CONTROL(StaticText20),         "TabControlAlgorithm", {232, 168, 433, 18},  F::F4,     2,  C::Inherit,        K::Ok,    "extrem lange Laufzeit (im Bereich von Stunden bis Tagen - je nach Feldanzahl) - sehr genau"},
    {CONTROL(StaticText21),         "TabControlAlgorithm", {232, 144, 335, 18},  F::F4,     3,  C::Inherit,        K::Ok,    "hohe Laufzeit (im Bereich von mehreren Stunden - je nach Feldanzahl)"},

    {CONTROL(ButtonSort),           "GroupBox2",           {8, 24, 145, 25},     F::Window, 0,  C::Inherit,        K::Ok,    "Sortieren"},
    {CONTROL(BitBtnEscape),         "GroupBox2",           {8, 88, 145, 25},     F::Window, 1,  C::Inherit,        K::Abort, ""},
    {CONTROL(BitBtnRetry),          "GroupBox2",           {8, 120, 145, 25},    F::Window, 2,  C::Inherit,        K::Retry, ""},
    {CONTROL(BitBtnClose),          "GroupBox2",           {8, 152, 145, 25},    F::Window, 3,  C::Inherit,        K::Close, ""},
    {CONTROL(BitBtnFill),           "GroupBox2",           {8, 56, 145, 25},     F::Window, 4,  C::Inherit,        K::Ok,    "Felder definiert Füllen"},

    {CONTROL(LabelArrayNumber),     "GroupBox3",           {720, 232, 6, 13},    F::Window, -1, C::Inherit,        K::Ok,    "2"},
    {CONTROL(ImageCoordinats),      "GroupBox3",           {304, 16, 561, 201},  F::Window, -1, C::Inherit,        K::Ok,    ""},
    {CONTROL(LabelNumberSorted),    "GroupBox3",           {272, 208, 7, 16},    F::F1,     -1, C::Inherit,        K::Ok,    "1"},
    {CONTROL(LabelNumberUnsort),    "GroupBox3",           {120, 208, 7, 16},    F::F1,     -1, C::Inherit,        K::Ok,    "1"},
    {CONTROL(ListBoxUnsorted),      "GroupBox3",           {24, 40, 121, 161},   F::Window, 0,  C::Inherit,        K::Ok,    ""},
    {CONTROL(StaticText4),          "GroupBox3",           {16, 16, 147, 20},    F::F2,     1,  C::Inherit,        K::Ok,    "unsortiertes Ausgangsfeld"},
    {CONTROL(EditArrayNumber),      "GroupBox3",           {820, 224, 45, 26},   F::F7,     2,  C::Inherit,        K::Ok,    "1"},
    {CONTROL(ScrollBarArrayNumber), "GroupBox3",           {24, 232, 681, 16},   F::Window, 3,  C::Inherit,        K::Ok,    ""},
    {CONTROL(StaticText8),          "GroupBox3",           {8, 232, 10, 17},     F::Window, 4,  C::Inherit,        K::Ok,    "1"},
    {CONTROL(StaticText9),          "GroupBox3",           {752, 232, 61, 17},   F::Window, 5,  C::Inherit,        K::Ok,    "Feldnummer"},
    {CONTROL(ListBoxSorted),        "GroupBox3",           {176, 40, 121, 161},  F::Window, 6,  C::Inherit,        K::Ok,    ""},
    {CONTROL(StaticText14),         "GroupBox3",           {192, 16, 101, 20},   F::F2,     7,  C::Inherit,        K::Ok,    "sortiertes Zielfeld"},
    {CONTROL(StaticText27),         "GroupBox3",           {192, 208, 45, 18},   F::F3,     8,  C::Inherit,        K::Ok,    "Nummer"},
    {CONTROL(StaticText28),         "GroupBox3",           {32, 208, 45, 18},    F::F3,     9,  C::Inherit,        K::Ok,    "Nummer"},

    {CONTROL(Fortschritt),          "Statistik",           {16, 24, 417, 233},   F::Window, 0,  C::Inherit,        K::Ok,    "Fortschritt"},
    {CONTROL(GroupBox4),            "Statistik",           {16, 272, 417, 329},  F::Window, 1,  C::Inherit,        K::Ok,    "Zeitscheiben"},

    {CONTROL(LabelDurchlauf),       "Fortschritt",         {392, 64, 6, 13},     F::Window, -1, C::Inherit,        K::Ok,    "2"},
    {CONTROL(LabelAussen),          "Fortschritt",         {384, 136, 6, 13},    F::Window, -1, C::Inherit,        K::Ok,    "9"},
    {CONTROL(LabelInnen),           "Fortschritt",         {384, 200, 6, 13},    F::Window, -1, C::Inherit,        K::Ok,    "9"},
    {CONTROL(ProgressBarSort),      "Fortschritt",         {16, 40, 385, 16},    F::Window, 0,  C::Inherit,        K::Ok,    ""},
    {CONTROL(StaticText6),          "Fortschritt",         {152, 16, 75, 20},    F::F1,     1,  C::Inherit,        K::Ok,    "Feldnummer"},
    {CONTROL(StaticText7),          "Fortschritt",         {16, 64, 10, 17},     F::Window, 2,  C::Inherit,        K::Ok,    "0"},
    {CONTROL(ProgressBarAussen),    "Fortschritt",         {16, 112, 385, 16},   F::Window, 3,  C::Inherit,        K::Ok,    ""},
    {CONTROL(ProgressBarInnen),     "Fortschritt",         {16, 176, 385, 16},   F::Window, 4,  C::Inherit,        K::Ok,    ""},
    {CONTROL(StaticText10),         "Fortschritt",         {16, 136, 10, 17},    F::Window, 5,  C::Inherit,        K::Ok,    "0"},
    {CONTROL(StaticText11),         "Fortschritt",         {128, 88, 125, 20},   F::F1,     6,  C::Inherit,        K::Ok,    "äußere Sortierschleife"},
    {CONTROL(StaticText12),         "Fortschritt",         {128, 144, 122, 20},  F::F1,     7,  C::Inherit,        K::Ok,    "innere Sortierschleife"},
    {CONTROL(StaticText13),         "Fortschritt",         {16, 200, 10, 17},    F::Window, 8,  C::Inherit,        K::Ok,    "0"},

    {CONTROL(EditMonthBegins),      "GroupBox4",           {120, 24, 33, 21},    F::Window, 0,  C::Inherit,        K::Ok,    ""},
    {CONTROL(StaticText15),         "GroupBox4",           {32, 24, 85, 20},     F::F1,     1,  C::Inherit,        K::Ok,    "Anfangsmonat"},
    {CONTROL(EditDayBegins),        "GroupBox4",           {120, 48, 33, 21},    F::Window, 2,  C::Inherit,        K::Ok,    ""},
    {CONTROL(StaticText16),         "GroupBox4",           {48, 48, 68, 20},     F::F1,     3,  C::Inherit,        K::Ok,    "Anfangstag"},
    {CONTROL(EditHourBegins),       "GroupBox4",           {120, 72, 33, 21},    F::Window, 4,  C::Inherit,        K::Ok,    ""},
    {CONTROL(StaticText17),         "GroupBox4",           {32, 72, 86, 20},     F::F1,     5,  C::Inherit,        K::Ok,    "Anfangsstunde"},
    {CONTROL(EditMinuteBegins),     "GroupBox4",           {120, 96, 33, 21},    F::Window, 6,  C::Inherit,        K::Ok,    ""},
    {CONTROL(StaticText18),         "GroupBox4",           {32, 96, 88, 20},     F::F1,     7,  C::Inherit,        K::Ok,    "Anfangsminute"},
    {CONTROL(EditSecondBegins),     "GroupBox4",           {120, 120, 33, 21},   F::Window, 8,  C::Inherit,        K::Ok,    ""},
    {CONTROL(StaticText19),         "GroupBox4",           {16, 120, 102, 20},   F::F1,     9,  C::Inherit,        K::Ok,    "Anfangssekunden"},
    {CONTROL(EditMonthEnd),         "GroupBox4",           {352, 24, 33, 21},    F::Window, 10, C::Inherit,        K::Ok,    ""},
    {CONTROL(EditDayEnd),           "GroupBox4",           {352, 48, 33, 21},    F::Window, 11, C::Inherit,        K::Ok,    ""},
    {CONTROL(EditHourEnd),          "GroupBox4",           {352, 72, 33, 21},    F::Window, 12, C::Inherit,        K::Ok,    ""},
    {CONTROL(EditMinuteEnd),        "GroupBox4",           {352, 96, 33, 21},    F::Window, 13, C::Inherit,        K::Ok,    ""},
    {CONTROL(EditSecondEnd),        "GroupBox4",           {352, 120, 33, 21},   F::Window, 14, C::Inherit,        K::Ok,    ""},
    {CONTROL(StaticText22),         "GroupBox4",           {280, 24, 62, 20},    F::F1,     15, C::Inherit,        K::Ok,    "Endmonat"},
    {CONTROL(StaticText23),         "GroupBox4",           {296, 48, 45, 20},    F::F1,     16, C::Inherit,        K::Ok,    "Endtag"},
    {CONTROL(StaticText24),         "GroupBox4",           {280, 72, 63, 20},    F::F1,     17, C::Inherit,        K::Ok,    "Endstunde"},
    {CONTROL(StaticText25),         "GroupBox4",           {280, 96, 65, 20},    F::F1,     18, C::Inherit,        K::Ok,    "Endminute"},
    {CONTROL(StaticText26),         "GroupBox4",           {264, 120, 79, 20},   F::F1,     19, C::Inherit,        K::Ok,    "Endsekunden"},
};
// clang-format on

#undef CONTROL

// The element counts the element-count group offers, by item index.
constexpr int ElementCounts[] = {10, 100, 200, 500, 1000, 10000};

// The ten time edits and the store tables they show, start stamp first.
struct TimeField
{
    QLineEdit* TForm1::*edit;
    core::TimeTable core::ArrayStore::*table;
};

const TimeField TimeFields[] = {
    {&TForm1::EditMonthBegins, &core::ArrayStore::MonthBegins},
    {&TForm1::EditDayBegins, &core::ArrayStore::DayBegins},
    {&TForm1::EditHourBegins, &core::ArrayStore::HourBegins},
    {&TForm1::EditMinuteBegins, &core::ArrayStore::MinuteBegins},
    {&TForm1::EditSecondBegins, &core::ArrayStore::SecondBegins},
    {&TForm1::EditMonthEnd, &core::ArrayStore::MonthEnd},
    {&TForm1::EditDayEnd, &core::ArrayStore::DayEnd},
    {&TForm1::EditHourEnd, &core::ArrayStore::HourEnd},
    {&TForm1::EditMinuteEnd, &core::ArrayStore::MinuteEnd},
    {&TForm1::EditSecondEnd, &core::ArrayStore::SecondEnd},
};

void applyFont(QWidget* control, FontKey key)
{
    const FontSpec spec = fontSpec(key);
    control->setFont(platform::layoutFont(QString::fromLatin1(spec.face), spec.pixelHeight,
                                          spec.bold, spec.italic));
    if (spec.colour != 0) {
        QPalette palette = control->palette();
        palette.setColor(QPalette::WindowText, QColor(spec.colour));
        palette.setColor(QPalette::ButtonText, QColor(spec.colour));
        control->setPalette(palette);
    }
}

void applyColour(QWidget* control, Colour colour)
{
    QColor background;
    switch (colour) {
    case Colour::Inherit:
        return;
    case Colour::MediumGrey:
        background = QColor(160, 160, 164);
        break;
    case Colour::InfoBackground:
        background = control->palette().color(QPalette::ToolTipBase);
        break;
    case Colour::SkyBlue:
        background = QColor(166, 202, 240);
        break;
    }
    // The background only: buttons, scroll bars and progress bars keep the system's 3-D face
    // colour, as the platform draws them.
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, background);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

// Runs a handler as the message loop would: an error that escapes it ends that handler only
// and is shown in the error box.
template <class Handler> void runHandler(QWidget* window, Handler&& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        platform::showErrorBox(window, QString::fromUtf8(error.what()));
    }
}

QString number(long long value)
{
    return QString::number(value);
}

// Turns the run sort's notifications into the positions of the pass and step bars, and keeps
// the window alive while the runs hold the thread.
//
// Passes and steps only record their numbers: nothing can paint a bar between two polls (the
// window handles pending events only there), so handing the bars the current pass and the
// last step of the latest pass with steps just before each poll and at the end of a run shows
// exactly what setting them at every notification would, and keeps the loops that announce
// passes, often many at once, free of the bars' arithmetic.
class SortProgress
{
public:
    SortProgress(platform::ProgressBar& passBar, platform::ProgressBar& stepBar,
                 platform::InputHold& hold)
        : m_passBar(passBar), m_stepBar(stepBar), m_hold(hold)
    {
        m_clock.start();
    }

    void pass(std::uint32_t p)
    {
        takeLastStep();
        m_pass = p;
        if (++m_passesSincePoll >= m_passesPerPoll)
            poll();
    }

    void step(std::uint32_t i) { m_lastStep = i; }
    // Steps first..last done at once: the bar cares only where the pass has got to.
    void steps(std::uint32_t /*first*/, std::uint32_t last) { m_lastStep = last; }

    // Hands the bars the pass and the last step taken; called at the end of a run.
    void flushStep()
    {
        takeLastStep();
        show();
    }

private:
    // How often the window polls: about every millisecond, whatever a pass takes (a few
    // nanoseconds for Quick-Sort's short ranges, microseconds for Bubble-Sort's), so that
    // reading the clocks and handing the bars their positions cost the runs nothing
    // measurable, and a repaint that is due waits a millisecond at most.
    static constexpr qint64 FewestNsPerPoll = 500'000;
    static constexpr qint64 MostNsPerPoll = 2'000'000;
    static constexpr unsigned MostPassesPerPoll = 4096;

    void poll()
    {
        m_passesSincePoll = 0;
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 sinceLastPoll = now - m_lastPoll;
        m_lastPoll = now;
        if (sinceLastPoll < FewestNsPerPoll && m_passesPerPoll < MostPassesPerPoll)
            m_passesPerPoll *= 2;
        else if (sinceLastPoll > MostNsPerPoll && m_passesPerPoll > 1)
            m_passesPerPoll /= 2;
        show();
        m_hold.poll();
    }

    // A pass without steps leaves the step bar where the pass before it left it.
    void takeLastStep()
    {
        if (m_lastStep != 0) {
            m_shownStep = m_lastStep;
            m_lastStep = 0;
        }
    }

    void show()
    {
        if (m_pass != 0)
            m_passBar.setPosition(static_cast<int>(m_pass));
        if (m_shownStep != 0)
            m_stepBar.setPosition(static_cast<int>(m_shownStep));
    }

    platform::ProgressBar& m_passBar;
    platform::ProgressBar& m_stepBar;
    platform::InputHold& m_hold;
    // The window's runs have at most MaxElements passes and steps, which its bars show.
    std::uint32_t m_pass = 0;
    std::uint32_t m_lastStep = 0;
    std::uint32_t m_shownStep = 0;
    unsigned m_passesSincePoll = 0;
    unsigned m_passesPerPoll = 64;
    QElapsedTimer m_clock;
    qint64 m_lastPoll = 0;
};

// One untimed sort of a copy of array 1 before run 1, so that run 1 is measured like the
// others: through the same progress path as the runs, whose code is as cold as the caches
// before it, but onto bars that are never shown, and with no stamps. The copy is sorted in
// array 1's place in SortedArrays, which is then filled again.
void warmUp(core::ArrayStore& store, core::SortWorkspace& workspace, platform::InputHold& hold,
            core::Algorithm algorithm, int elements, core::Implementation implementation)
{
    platform::ProgressBar passBar;
    platform::ProgressBar stepBar;
    SortProgress progress(passBar, stepBar, hold);
    std::int32_t* copy = store.SortedArrays.array(1);
    std::copy_n(store.UnsortedArrays.array(1), elements, copy);
    core::sortRun(algorithm, copy, elements, workspace, progress, implementation);
    progress.flushStep();
    std::copy_n(store.UnsortedArrays.array(1), elements, copy);
}

} // namespace

TForm1::TForm1(Services services, QWidget* parent)
    : platform::Form(ClientSize, parent), m_store(services.store), m_random(services.random),
      m_texts(services.texts), m_seed(services.seed),
      m_workspace(std::make_unique<core::SortWorkspace>())
{
    initResources();
    Form1 = this;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Statistik Sortieralgorithmen"));
    setWindowIcon(QIcon(QStringLiteral(":/sortierstatistik/icon.xpm")));
    applyFont(this, FontKey::Window);
    setGeometry(QRect(WindowPosition, ClientSize));

    createControls();
    applyControlSettings();
    setUpKeyboardOrder();
    connectHandlers();

    FormCreate(this);

    // The context menu and shortcuts: comparing all algorithms, saving runs and chart.
    m_lastSort.clocks.resize(core::MaxArrays);
    auto* windowActions = new WindowActions({.window = this,
                                             .chart = ImageCoordinats,
                                             .chartArea = GroupBox3,
                                             .fill = BitBtnFill,
                                             .sort = ButtonSort,
                                             .abortAndRetry = {BitBtnEscape, BitBtnRetry},
                                             .lastSort = &m_lastSort,
                                             .setSortImplementation =
                                                 [this](core::Implementation implementation) {
                                                     setSortImplementation(implementation);
                                                 }},
                                            m_store);
    // The user's own arrays, the seed, on "unsortiertes Ausgangsfeld".
    auto* arrayActions = new ArrayActions(
        {.window = this,
         .list = ListBoxUnsorted,
         .fill = BitBtnFill,
         .sort = ButtonSort,
         .abortAndRetry = {BitBtnEscape, BitBtnRetry},
         .lastSort = &m_lastSort,
         .fillWith = [this](const core::ArrayData& arrays,
                            std::string origin) { fillWith(arrays, std::move(origin)); },
         .elementCounts = ElementCounts,
         .nextSeed = [this] { return m_nextSeed; },
         .setNextSeed =
             [this](std::uint64_t seed) {
                 m_nextSeed = seed;
             }},
        m_store);
    // The animated run, "Sortierablauf", on every menu of the window and the sorted list.
    new WatchActions({.window = this,
                      .menus = {windowActions->menu(), arrayActions->menu()},
                      .sortedList = ListBoxSorted,
                      .fill = BitBtnFill,
                      .tabs = TabControlAlgorithm,
                      .arrayNumber = ScrollBarArrayNumber},
                     m_store);
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::createControls()
{
    QHash<QString, QWidget*> byName;
    for (const Row& row : Layout) {
        QWidget* parent = row.parent ? byName.value(QString::fromLatin1(row.parent)) : clientArea();
        QWidget* control = row.create(*this, row, parent);
        const QString name = QString::fromLatin1(row.name);
        control->setObjectName(name);
        control->setGeometry(row.geometry);
        if (row.font != FontKey::Window)
            applyFont(control, row.font);
        applyColour(control, row.colour);
        byName.insert(name, control);
        m_controls.append(control);
    }
    setBottomWidget(StatusBarStat);
}

void TForm1::applyControlSettings()
{
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);

    TrackBarDurchlauf->setRange(1, 1000);
    TrackBarDurchlauf->setPosition(2);

    EditDurchlauf->setEnabled(false);
    UpDownDurchlauf->setRange(1, 1000);
    UpDownDurchlauf->setPosition(2);

    TabControlAlgorithm->setTabIndex(0);
    RadioGroupPresort->setItemIndex(0);
    RadioGroupCount->setItemIndex(0);

    for (QPushButton* button :
         {static_cast<QPushButton*>(ButtonSort), static_cast<QPushButton*>(BitBtnEscape),
          static_cast<QPushButton*>(BitBtnRetry), static_cast<QPushButton*>(BitBtnClose),
          static_cast<QPushButton*>(BitBtnFill)})
        button->setAutoDefault(true);
    ButtonSort->setEnabled(false);
    BitBtnEscape->setEnabled(false);
    BitBtnRetry->setEnabled(false);
    setDefaultButton(BitBtnFill);

    LabelNumberSorted->setVisible(false);
    ListBoxSorted->setVisible(false);
    StaticText14->setVisible(false);
    StaticText27->setVisible(false);
    ListBoxUnsorted->setItemHeight(13);
    ListBoxSorted->setItemHeight(13);

    EditArrayNumber->setEnabled(false);
    // "1000" in its font is wider than the laid-out 41 pixels leave inside the frame: the edit
    // is 4 pixels wider, to the left so that it still ends under the chart, and keeps 1 pixel
    // of Qt's 2 between frame and text.
    EditArrayNumber->setTextMargins(-1, 0, -1, 0);
    ScrollBarArrayNumber->setRange(1, 2);
    ScrollBarArrayNumber->setPosition(1);
    ScrollBarArrayNumber->setLargeStep(1);

    for (platform::ProgressBar* bar : {ProgressBarSort, ProgressBarAussen, ProgressBarInnen}) {
        bar->setMinimum(0);
        bar->setMaximum(2);
        bar->setPosition(0);
    }

    StatusBarStat->setFirstPanelWidth(350);
}

void TForm1::setUpKeyboardOrder()
{
    // Depth first through the containers, each in the order of its keyboard column.
    QHash<QWidget*, QList<const Row*>> children;
    QHash<QString, QWidget*> byName;
    for (qsizetype k = 0; k < m_controls.size(); ++k)
        byName.insert(m_controls[k]->objectName(), m_controls[k]);
    QList<const Row*> topLevel;
    for (const Row& row : Layout) {
        if (row.tab < 0)
            continue;
        if (row.parent)
            children[byName.value(QString::fromLatin1(row.parent))].append(&row);
        else
            topLevel.append(&row);
    }
    const auto byTab = [](const Row* a, const Row* b) {
        return a->tab < b->tab;
    };

    QList<QWidget*> order;
    const auto visit = [&](auto&& self, const QList<const Row*>& rows) -> void {
        QList<const Row*> sorted = rows;
        std::stable_sort(sorted.begin(), sorted.end(), byTab);
        for (const Row* row : sorted) {
            QWidget* control = byName.value(QString::fromLatin1(row->name));
            if (auto* tabs = qobject_cast<platform::TabControl*>(control)) {
                order.append(tabs->tabBar());
            } else if (auto* group = qobject_cast<platform::RadioGroup*>(control)) {
                for (int k = 0; k < group->count(); ++k)
                    order.append(group->item(k));
            } else if (control->focusPolicy() & Qt::TabFocus) {
                order.append(control);
            }
            self(self, children.value(control));
        }
    };
    visit(visit, topLevel);

    for (qsizetype k = 1; k < order.size(); ++k)
        QWidget::setTabOrder(order[k - 1], order[k]);
    TrackBarDurchlauf->setFocus(Qt::OtherFocusReason);
}

void TForm1::connectHandlers()
{
    connect(TrackBarDurchlauf, &platform::TrackBar::changed, this,
            [this] { runHandler(this, [this] { TrackBarDurchlaufChange(TrackBarDurchlauf); }); });
    connect(UpDownDurchlauf, &platform::UpDown::clicked, this,
            [this](platform::UpDown::Button button) {
                runHandler(this, [&] { UpDownDurchlaufClick(UpDownDurchlauf, button); });
            });
    connect(RadioGroupCount, &platform::RadioGroup::clicked, this,
            [this] { runHandler(this, [this] { RadioGroupCountClick(RadioGroupCount); }); });
    connect(BitBtnFill, &QPushButton::clicked, this,
            [this] { runHandler(this, [this] { BitBtnFillClick(BitBtnFill); }); });
    connect(ButtonSort, &QPushButton::clicked, this,
            [this] { runHandler(this, [this] { ButtonSortClick(ButtonSort); }); });
    connect(BitBtnEscape, &QPushButton::clicked, this,
            [this] { runHandler(this, [this] { BitBtnEscapeClick(BitBtnEscape); }); });
    connect(BitBtnRetry, &QPushButton::clicked, this,
            [this] { runHandler(this, [this] { BitBtnRetryClick(BitBtnRetry); }); });
    connect(ScrollBarArrayNumber, &platform::ScrollBar::changed, this, [this] {
        runHandler(this, [this] { ScrollBarArrayNumberChange(ScrollBarArrayNumber); });
    });
}

void TForm1::FormCreate(QObject* /*Sender*/)
{
    m_nextSeed = m_seed.value_or(core::Random::seedFromClock());
    m_random.seed(m_nextSeed);
    m_store.applyInitialSettings();
    setLoopBarMaxima();

    platform::Canvas& canvas = ImageCoordinats->canvas();
    canvas.setPenColor(QColor(255, 0, 0));
    canvas.textOut(50, 180, QStringLiteral("Nummer des Durchlaufes"));
    canvas.moveTo(15, 10);
    canvas.lineTo(15, 165);
    canvas.lineTo(550, 165);

    StatusBarStat->setPanelText(0, QStringLiteral("   Programmstart:         Zeit: ") +
                                       m_texts.timeText());
}

void TForm1::TrackBarDurchlaufChange(QObject* /*Sender*/)
{
    const int runs = TrackBarDurchlauf->position();
    m_store.ArrayCount = static_cast<std::uint16_t>(runs);
    // May pull the scroll bar down and run the browser before it returns.
    ScrollBarArrayNumber->setMaximum(runs);
    ProgressBarSort->setMaximum(runs);
    EditDurchlauf->setText(number(runs));
    UpDownDurchlauf->setPosition(static_cast<qint16>(runs));
    LabelArrayNumber->setCaption(number(runs));
    LabelDurchlauf->setCaption(number(runs));
}

void TForm1::UpDownDurchlaufClick(QObject* /*Sender*/, platform::UpDown::Button /*Button*/)
{
    const int runs = UpDownDurchlauf->position();
    EditDurchlauf->setText(number(runs));
    // Runs TrackBarDurchlaufChange in full when the value differs.
    TrackBarDurchlauf->setPosition(runs);
    LabelArrayNumber->setCaption(number(TrackBarDurchlauf->position()));
    LabelDurchlauf->setCaption(number(TrackBarDurchlauf->position()));
}

void TForm1::RadioGroupCountClick(QObject* /*Sender*/)
{
    const int choice = RadioGroupCount->itemIndex();
    if (choice >= 0 && choice < int(std::size(ElementCounts))) {
        const int count = ElementCounts[choice];
        m_store.ElementCount = static_cast<std::uint16_t>(count);
        LabelAussen->setCaption(number(count - 1));
        LabelInnen->setCaption(number(count - 1));
        setLoopBarMaxima();
    }
    // Half the run count, an exact half going to the even neighbour (1 gives 0, 3 gives 2).
    const double half = TrackBarDurchlauf->position() / 2.0;
    ScrollBarArrayNumber->setLargeStep(static_cast<int>(std::nearbyint(half)));
}

void TForm1::BitBtnFillClick(QObject* /*Sender*/)
{
    RadioGroupPresort->setEnabled(false);
    RadioGroupCount->setEnabled(false);
    ButtonSort->setEnabled(true);
    TrackBarDurchlauf->setEnabled(false);
    UpDownDurchlauf->setEnabled(false);
    BitBtnEscape->setEnabled(true);
    BitBtnRetry->setEnabled(true);
    BitBtnFill->setEnabled(false);
    ScrollBarArrayNumber->setEnabled(true);

    if (m_loaded) {
        m_lastSort.fill = {core::Loaded, 0, m_loadedOrigin};
        core::writeUnsorted(*m_loaded, m_store);
        // No presort item describes the user's own arrays: none is selected while they are in
        // use, and the group says where they came from. The choice comes back when the group
        // is enabled again.
        m_presortChoice = RadioGroupPresort->itemIndex();
        RadioGroupPresort->setItemIndex(-1);
        RadioGroupPresort->setToolTip(QStringLiteral("Die Felder sind %1.")
                                          .arg(QString::fromStdString(m_lastSort.fill.caption())));
    } else {
        const int presort = RadioGroupPresort->itemIndex();
        m_lastSort.fill = {static_cast<core::PresortMode>(std::max(presort, 0)), m_nextSeed, {}};
        // A seed of its own for every fill, so that the batch runner's --seed repeats any of
        // them.
        m_random.seed(m_nextSeed++);
        core::fillArrays(m_store, presort, m_random);
    }
    showShownArray(false);
    m_store.copyUnsortedToSorted();
}

std::span<const int> TForm1::elementCounts()
{
    return ElementCounts;
}

void TForm1::fillWith(const core::ArrayData& arrays, std::string origin)
{
    const auto* item =
        std::find(std::begin(ElementCounts), std::end(ElementCounts), arrays.elements);
    if (!BitBtnFill->isEnabled() || item == std::end(ElementCounts) || arrays.arrays < 1 ||
        arrays.arrays > core::MaxArrays)
        return;
    // As the user would: the run count, the element count, then the fill button, so that every
    // handler and everything that follows the fill button sees a fill.
    TrackBarDurchlauf->setPosition(arrays.arrays);
    RadioGroupCount->setItemIndex(static_cast<int>(item - std::begin(ElementCounts)));
    const QScopedValueRollback loading(m_loaded, &arrays);
    m_loadedOrigin = std::move(origin);
    BitBtnFill->click();
}

void TForm1::ButtonSortClick(QObject* /*Sender*/)
{
    StaticText14->setVisible(true);
    StaticText27->setVisible(true);
    LabelNumberSorted->setVisible(true);
    ListBoxSorted->setVisible(true);
    ButtonSort->setEnabled(false);
    BitBtnEscape->setEnabled(false);

    writeStartText();
    const int tab = TabControlAlgorithm->tabIndex();
    m_lastSort.tab = tab;
    m_lastSort.elements = m_store.ElementCount;
    m_lastSort.runs = 0;
    m_lastSort.finishedRuns = 0;
    m_lastSort.implementation = m_sortImplementation;
    m_stopRequested = false;
    if (tab >= 0 && tab < core::AlgorithmCount) {
        const auto algorithm = static_cast<core::Algorithm>(tab);
        // Repaints go on while the runs hold the thread; clicks and keys wait for the end.
        platform::InputHold hold;
        // Closing the window does not wait: the runs end after the one in progress, as they do
        // for the window manager's close request.
        hold.clickAtOnce(BitBtnClose);
        // Nor does Escape, which stops the sort after the run in progress and keeps the runs
        // made; "Wiederholen" stops it so too, and is then clicked with the rest of the input.
        hold.keyAtOnce(this, Qt::Key_Escape, [this] { m_stopRequested = true; });
        hold.noticeClick(BitBtnRetry, [this] { m_stopRequested = true; });
        const QScopedValueRollback sorting(m_sorting, true);
        const std::uint16_t runs = m_store.ArrayCount;
        m_lastSort.runs = runs;
        const int elements = m_store.ElementCount;
        SortProgress progress(*ProgressBarAussen, *ProgressBarInnen, hold);
        // How the clock's texts are laid out, for reading them back in every stamp.
        const platform::DateTimeLayout& shown = m_texts.layout();
        const core::TextLayout layout{shown.datePattern.toStdString(),
                                      shown.timePattern.toStdString(), shown.amText.toStdString(),
                                      shown.pmText.toStdString()};
        warmUp(m_store, *m_workspace, hold, algorithm, elements, m_sortImplementation);
        for (std::uint16_t run = 1; run <= runs; ++run) {
            hold.poll();
            if (m_closeRequested) {
                // The window is gone: end at once and let the program finish.
                hold.dropHeldInput();
                return;
            }
            if (m_stopRequested)
                break;
            ProgressBarSort->setPosition(run);
            stamp(core::StampKind::Begin, run, layout);
            m_lastSort.clocks[run - 1].start = std::chrono::system_clock::now();
            // The run's own time: the algorithm with its notifications, without the repaints
            // that happen to fall into it.
            const std::int64_t pumpedBefore = hold.pumpedNanoseconds();
            const auto started = std::chrono::steady_clock::now();
            core::sortRun(algorithm, m_store.SortedArrays.array(run), elements, *m_workspace,
                          progress, m_sortImplementation);
            progress.flushStep();
            const auto finished = std::chrono::steady_clock::now();
            m_store.RunDurations(run) =
                std::chrono::duration_cast<std::chrono::nanoseconds>(finished - started).count() -
                (hold.pumpedNanoseconds() - pumpedBefore);
            m_lastSort.clocks[run - 1].end = std::chrono::system_clock::now();
            m_lastSort.finishedRuns = run;
            stamp(core::StampKind::End, run, layout);
        }
        m_lastSort.charted = true;
        run_chart::draw(ImageCoordinats->canvas(), run_chart::ofLastSort(m_lastSort, m_store));
    }
    writeStopText();
    showShownArray(true);
    LabelNumberSorted->setCaption(number(m_store.ArrayNumber));
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // A close request that arrives while the runs hold the thread ends them after the current
    // run; the window closes now.
    if (m_sorting)
        m_closeRequested = true;
    platform::Form::closeEvent(event);
}

void TForm1::ScrollBarArrayNumberChange(QObject* /*Sender*/)
{
    m_store.ArrayNumber = static_cast<std::uint16_t>(ScrollBarArrayNumber->position());
    const QString shown = number(m_store.ArrayNumber);
    LabelNumberSorted->setCaption(shown);
    LabelNumberUnsort->setCaption(shown);
    showShownArray(false);
    showShownArray(true);
    EditArrayNumber->setText(number(ScrollBarArrayNumber->position()));
    showTimeEdits();
}

void TForm1::BitBtnEscapeClick(QObject* /*Sender*/)
{
    ButtonSort->setEnabled(false);
    BitBtnEscape->setEnabled(false);
    BitBtnFill->setEnabled(true);
    RadioGroupPresort->setEnabled(true);
    restorePresortChoice();
    RadioGroupCount->setEnabled(true);
    TrackBarDurchlauf->setEnabled(false);
    UpDownDurchlauf->setEnabled(false);
    ListBoxUnsorted->clear();
    // Runs RadioGroupCountClick when another element count was chosen.
    RadioGroupCount->setItemIndex(0);
}

void TForm1::BitBtnRetryClick(QObject* /*Sender*/)
{
    // From here on the window shows no sort's results.
    m_lastSort.charted = false;
    RadioGroupPresort->setEnabled(true);
    restorePresortChoice();
    RadioGroupCount->setEnabled(true);
    TrackBarDurchlauf->setEnabled(true);
    UpDownDurchlauf->setEnabled(true);
    BitBtnRetry->setEnabled(false);
    ButtonSort->setEnabled(false);
    BitBtnFill->setEnabled(true);
    BitBtnEscape->setEnabled(false);
    ScrollBarArrayNumber->setEnabled(false);
    ScrollBarArrayNumber->setMaximum(TrackBarDurchlauf->position());
    ProgressBarSort->setMaximum(TrackBarDurchlauf->position());
    ProgressBarSort->setPosition(0);
    setLoopBarMaxima();
    ProgressBarAussen->setPosition(0);
    ProgressBarInnen->setPosition(0);
    ListBoxUnsorted->clear();
    ListBoxSorted->clear();
    ListBoxSorted->setVisible(false);
    StaticText27->setVisible(false);
    LabelNumberSorted->setVisible(false);
    LabelNumberSorted->setCaption(QStringLiteral("1"));
    StatusBarStat->setPanelText(1, QStringLiteral("   letzter Programmstopp nicht verfügbar"));
    run_chart::clear(ImageCoordinats->canvas());
}

// The presort item chosen before loaded arrays took its place, once the group takes choices
// again.
void TForm1::restorePresortChoice()
{
    if (RadioGroupPresort->itemIndex() < 0)
        RadioGroupPresort->setItemIndex(m_presortChoice);
    RadioGroupPresort->setToolTip(QString());
}

// The pass and step bars end where the labels beside them say, at ElementCount - 1.
void TForm1::setLoopBarMaxima()
{
    const int last = m_store.ElementCount - 1;
    ProgressBarAussen->setMaximum(last);
    ProgressBarInnen->setMaximum(last);
}

void TForm1::writeStartText()
{
    m_store.DateBegins = m_texts.dateText().toStdString();
    m_store.TimeBegins = m_texts.timeText().toStdString();
    StatusBarStat->setPanelText(
        0, QStringLiteral("   Programmstart    ") + QString::fromStdString(m_store.DateBegins) +
               QStringLiteral("  um ") + QString::fromStdString(m_store.TimeBegins) +
               QStringLiteral(" Uhr"));
}

void TForm1::writeStopText()
{
    m_store.DateEnd = m_texts.dateText().toStdString();
    m_store.TimeEnd = m_texts.timeText().toStdString();
    QString text = QStringLiteral("   letzter Programmstopp    ") +
                   QString::fromStdString(m_store.DateEnd) + QStringLiteral("  um ") +
                   QString::fromStdString(m_store.TimeEnd) + QStringLiteral(" Uhr");
    if (m_lastSort.stopped())
        text += QStringLiteral(" – abgebrochen nach %1 von %2 Läufen")
                    .arg(m_lastSort.finishedRuns)
                    .arg(m_lastSort.runs);
    StatusBarStat->setPanelText(1, text);
}

// Stamps the start or end of a run: the date is read before the time, each from the clock of
// its own, and month, day, hour, minute and second go into the run's entries and the edits.
void TForm1::stamp(core::StampKind kind, int run, const core::TextLayout& layout)
{
    std::string date = m_texts.dateText().toStdString();
    std::string time = m_texts.timeText().toStdString();
    core::storeStamp(m_store, kind, run, std::move(date), std::move(time), layout);

    const auto fields = kind == core::StampKind::Begin ? std::span(TimeFields).first(5)
                                                       : std::span(TimeFields).last(5);
    for (const TimeField& field : fields) {
        // Runs within one second stamp the same texts, and setting the text an edit shows
        // already would only lay it out again, every run.
        QLineEdit* edit = this->*field.edit;
        const QString text = number((m_store.*field.table)(run));
        if (edit->text() != text)
            edit->setText(text);
    }
}

// Lists elements 1..ElementCount of the shown array, as filled or as sorted. A stopped sort
// sorted no array after its last run: those have no sorted list.
void TForm1::showShownArray(bool sorted)
{
    const core::ArrayTable& table = sorted ? m_store.SortedArrays : m_store.UnsortedArrays;
    platform::ListBox* list = sorted ? ListBoxSorted : ListBoxUnsorted;
    if (sorted && m_lastSort.notSorted(m_store.ArrayNumber)) {
        list->clear();
        return;
    }
    list->assign(
        std::span<const std::int32_t>(table.array(m_store.ArrayNumber), m_store.ElementCount));
}

// The time stamps of the shown array's run; none for a run that a stopped sort did not make,
// whose entries still hold the times of some earlier sort.
void TForm1::showTimeEdits()
{
    const bool made = !m_lastSort.notSorted(m_store.ArrayNumber);
    for (const TimeField& field : TimeFields)
        (this->*field.edit)
            ->setText(made ? number((m_store.*field.table)(m_store.ArrayNumber)) : QString());
}

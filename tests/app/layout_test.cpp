// The window against its layout: every control's kind, container, place, text, font and
// flags, then the settings that only some kinds have.
#include "platform/bit_button.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/list_box.h"
#include "platform/progress_bar.h"
#include "platform/radio_group.h"
#include "platform/scroll_bar.h"
#include "platform/status_bar.h"
#include "platform/tab_control.h"
#include "platform/track_bar.h"
#include "platform/up_down.h"
#include "window_fixture.h"

#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing_support::WindowFixture;

// One control's expected font and text colour; family, size, bold and italic are checked only when
// family is non-null, and the colour only when it is non-zero.
struct ExpectedFont
{
    const char* family;
    // Compared with QFont::pixelSize of the control's own font, so this is the size the control
    // asked for in pixels; a font sized in points gives -1 there and fails.
    int pixelSize;
    bool bold;
    bool italic;
    // qRgb sets the alpha byte to 0xFF, so even black would be non-zero here; only the literal 0
    // skips the comparison with the palette's WindowText colour.
    QRgb colour; // 0: not checked (window text)
};

// Null family and zero colour together switch every font check off for the row that uses it.
const ExpectedFont StatusFont{nullptr, 0, false, false, 0}; // the system's status-bar font
// W is the plain window font of most rows; F8 is the same face in white, used only by the two
// radio groups.
const ExpectedFont W{"Liberation Sans", 11, false, false, 0};
// F1 to F6 are bold italic serif and differ only in pixel size and colour; F7 is the bold
// monospaced face of the two edits.
const ExpectedFont F1{"Liberation Serif", 13, true, true, 0};
const ExpectedFont F2{"Liberation Serif", 13, true, true, qRgb(0, 128, 0)};
const ExpectedFont F3{"Liberation Serif", 11, true, true, 0};
const ExpectedFont F4{"Liberation Serif", 11, true, true, qRgb(255, 0, 0)};
const ExpectedFont F5{"Liberation Serif", 21, true, true, qRgb(0, 128, 0)};
const ExpectedFont F6{"Liberation Serif", 24, true, true, qRgb(128, 0, 0)};
const ExpectedFont F7{"Liberation Mono", 16, true, false, 0};
const ExpectedFont F8{"Liberation Sans", 11, false, false, qRgb(255, 255, 255)};

// One row of the layout: a control found by object name and everything the first test compares for
// it.
struct Expected
{
    const char* name;
    // Compared as a string with metaObject()->className(), namespace included, so a subclass of
    // the expected kind fails the row.
    const char* className;
    // The object name of the parent widget, or empty for a control that sits directly in the
    // client area or the window.
    const char* parent;
    // Relative to the parent widget, as QWidget::geometry gives it.
    QRect geometry;
    ExpectedFont font;
    bool enabled;
    // Checked with isVisibleTo(form), so a hidden row holds before and after the window is shown.
    bool visible;
    // In the form shownText builds: several captions joined by "|", written as UTF-8.
    const char* text;
};

// Short names for the class names that repeat through the table, so each row fits on one line.
constexpr const char* Panel = "QFrame";
constexpr const char* Group = "QGroupBox";
constexpr const char* Static = "platform::StaticText";
constexpr const char* Lbl = "platform::Label";
constexpr const char* Edit = "QLineEdit";
constexpr const char* Bit = "platform::BitButton";

// clang-format off
const Expected Controls[] = {
    {"Panel1",               Panel,                   "",                    {0, 0, 1369, 689},    W,          true,  true,  ""},
    {"StatusBarStat",        "platform::StatusBar",   "",                    {0, 689, 1369, 19},   StatusFont, true,  true,  ""},
    {"GroupBox1",            Group,                   "Panel1",              {16, 64, 881, 337},   W,          true,  true,  "Eingabebereich"},
    {"GroupBox3",            Group,                   "Panel1",              {16, 416, 881, 265},  W,          true,  true,  "Ausgabeseite"},
    {"Statistik",            Group,                   "Panel1",              {912, 64, 449, 617},  W,          true,  true,  "Statistik"},
    {"StaticText5",          Static,                  "Panel1",              {408, 16, 316, 32},   F6,         true,  true,  "Statistik für Sortieralgorithmen"},
    {"TrackBarDurchlauf",    "platform::TrackBar",    "GroupBox1",           {8, 56, 777, 45},     W,          true,  true,  ""},
    {"StaticText1",          Static,                  "GroupBox1",           {16, 104, 10, 17},    W,          true,  true,  "1"},
    {"StaticText2",          Static,                  "GroupBox1",           {752, 104, 28, 17},   W,          true,  true,  "1000"},
    {"StaticText3",          Static,                  "GroupBox1",           {16, 24, 160, 28},    F5,         true,  true,  "Sortierdurchläufe"},
    {"TabControlAlgorithm",  "platform::TabControl",  "GroupBox1",           {16, 128, 681, 201},  W,          true,  true,  "Bubble-Sort|Minimax (auch Insertion-)-Sort|Simple-Sort|Shell-Sort|Quick-Sort|Bucket-Sort|Index-Sort|Merge-Sort|Field-Sort"},
    {"EditDurchlauf",        Edit,                    "GroupBox1",           {792, 56, 49, 26},    F7,         false, true,  "2"},
    {"UpDownDurchlauf",      "platform::UpDown",      "GroupBox1",           {840, 56, 16, 24},    W,          true,  true,  ""},
    {"GroupBox2",            Group,                   "GroupBox1",           {704, 144, 161, 185}, W,          true,  true,  "Steuerung"},
    {"RadioGroupPresort",    "platform::RadioGroup",  "TabControlAlgorithm", {16, 32, 137, 161},   F8,         true,  true,  "Vorsortierung|Zufall|Aufsteigend Sortiert|Absteigend Sortiert|gleiche Elemente"},
    {"RadioGroupCount",      "platform::RadioGroup",  "TabControlAlgorithm", {168, 32, 505, 161},  F8,         true,  true,  "Anzahl der Elemente|10|100|200|500|1000|10000"},
    {"StaticText20",         Static,                  "TabControlAlgorithm", {232, 168, 433, 18},  F4,         true,  true,  "extrem lange Laufzeit (im Bereich von Stunden bis Tagen - je nach Feldanzahl) - sehr genau"},
    {"StaticText21",         Static,                  "TabControlAlgorithm", {232, 144, 335, 18},  F4,         true,  true,  "hohe Laufzeit (im Bereich von mehreren Stunden - je nach Feldanzahl)"},
    {"ButtonSort",           "QPushButton",           "GroupBox2",           {8, 24, 145, 25},     W,          false, true,  "Sortieren"},
    {"BitBtnEscape",         Bit,                     "GroupBox2",           {8, 88, 145, 25},     W,          false, true,  "Abbrechen"},
    {"BitBtnRetry",          Bit,                     "GroupBox2",           {8, 120, 145, 25},    W,          false, true,  "&Wiederholen"},
    {"BitBtnClose",          Bit,                     "GroupBox2",           {8, 152, 145, 25},    W,          true,  true,  "S&chließen"},
    {"BitBtnFill",           Bit,                     "GroupBox2",           {8, 56, 145, 25},     W,          true,  true,  "Felder definiert Füllen"},
    {"LabelArrayNumber",     Lbl,                     "GroupBox3",           {720, 232, 6, 13},    W,          true,  true,  "2"},
    {"ImageCoordinats",      "platform::Image",       "GroupBox3",           {304, 16, 561, 201},  W,          true,  true,  ""},
    {"LabelNumberSorted",    Lbl,                     "GroupBox3",           {272, 208, 7, 16},    F1,         true,  false, "1"},
    {"LabelNumberUnsort",    Lbl,                     "GroupBox3",           {120, 208, 7, 16},    F1,         true,  true,  "1"},
    {"ListBoxUnsorted",      "platform::ListBox",     "GroupBox3",           {24, 40, 121, 161},   W,          true,  true,  ""},
    {"StaticText4",          Static,                  "GroupBox3",           {16, 16, 147, 20},    F2,         true,  true,  "unsortiertes Ausgangsfeld"},
    {"EditArrayNumber",      Edit,                    "GroupBox3",           {820, 224, 45, 26},   F7,         false, true,  "1"},
    {"ScrollBarArrayNumber", "platform::ScrollBar",   "GroupBox3",           {24, 232, 681, 16},   W,          true,  true,  ""},
    {"StaticText8",          Static,                  "GroupBox3",           {8, 232, 10, 17},     W,          true,  true,  "1"},
    {"StaticText9",          Static,                  "GroupBox3",           {752, 232, 61, 17},   W,          true,  true,  "Feldnummer"},
    {"ListBoxSorted",        "platform::ListBox",     "GroupBox3",           {176, 40, 121, 161},  W,          true,  false, ""},
    {"StaticText14",         Static,                  "GroupBox3",           {192, 16, 101, 20},   F2,         true,  false, "sortiertes Zielfeld"},
    {"StaticText27",         Static,                  "GroupBox3",           {192, 208, 45, 18},   F3,         true,  false, "Nummer"},
    {"StaticText28",         Static,                  "GroupBox3",           {32, 208, 45, 18},    F3,         true,  true,  "Nummer"},
    {"Fortschritt",          Group,                   "Statistik",           {16, 24, 417, 233},   W,          true,  true,  "Fortschritt"},
    {"GroupBox4",            Group,                   "Statistik",           {16, 272, 417, 329},  W,          true,  true,  "Zeitscheiben"},
    {"LabelDurchlauf",       Lbl,                     "Fortschritt",         {392, 64, 6, 13},     W,          true,  true,  "2"},
    {"LabelAussen",          Lbl,                     "Fortschritt",         {384, 136, 6, 13},    W,          true,  true,  "9"},
    {"LabelInnen",           Lbl,                     "Fortschritt",         {384, 200, 6, 13},    W,          true,  true,  "9"},
    {"ProgressBarSort",      "platform::ProgressBar", "Fortschritt",         {16, 40, 385, 16},    W,          true,  true,  ""},
    {"StaticText6",          Static,                  "Fortschritt",         {152, 16, 75, 20},    F1,         true,  true,  "Feldnummer"},
    {"StaticText7",          Static,                  "Fortschritt",         {16, 64, 10, 17},     W,          true,  true,  "0"},
    {"ProgressBarAussen",    "platform::ProgressBar", "Fortschritt",         {16, 112, 385, 16},   W,          true,  true,  ""},
    {"ProgressBarInnen",     "platform::ProgressBar", "Fortschritt",         {16, 176, 385, 16},   W,          true,  true,  ""},
    {"StaticText10",         Static,                  "Fortschritt",         {16, 136, 10, 17},    W,          true,  true,  "0"},
    {"StaticText11",         Static,                  "Fortschritt",         {128, 88, 125, 20},   F1,         true,  true,  "äußere Sortierschleife"},
    {"StaticText12",         Static,                  "Fortschritt",         {128, 144, 122, 20},  F1,         true,  true,  "innere Sortierschleife"},
    {"StaticText13",         Static,                  "Fortschritt",         {16, 200, 10, 17},    W,          true,  true,  "0"},
    {"EditMonthBegins",      Edit,                    "GroupBox4",           {120, 24, 33, 21},    W,          true,  true,  ""},
    {"EditDayBegins",        Edit,                    "GroupBox4",           {120, 48, 33, 21},    W,          true,  true,  ""},
    {"EditHourBegins",       Edit,                    "GroupBox4",           {120, 72, 33, 21},    W,          true,  true,  ""},
    {"EditMinuteBegins",     Edit,                    "GroupBox4",           {120, 96, 33, 21},    W,          true,  true,  ""},
    {"EditSecondBegins",     Edit,                    "GroupBox4",           {120, 120, 33, 21},   W,          true,  true,  ""},
    {"EditMonthEnd",         Edit,                    "GroupBox4",           {352, 24, 33, 21},    W,          true,  true,  ""},
    {"EditDayEnd",           Edit,                    "GroupBox4",           {352, 48, 33, 21},    W,          true,  true,  ""},
    {"EditHourEnd",          Edit,                    "GroupBox4",           {352, 72, 33, 21},    W,          true,  true,  ""},
    {"EditMinuteEnd",        Edit,                    "GroupBox4",           {352, 96, 33, 21},    W,          true,  true,  ""},
    {"EditSecondEnd",        Edit,                    "GroupBox4",           {352, 120, 33, 21},   W,          true,  true,  ""},
    {"StaticText15",         Static,                  "GroupBox4",           {32, 24, 85, 20},     F1,         true,  true,  "Anfangsmonat"},
    {"StaticText16",         Static,                  "GroupBox4",           {48, 48, 68, 20},     F1,         true,  true,  "Anfangstag"},
    {"StaticText17",         Static,                  "GroupBox4",           {32, 72, 86, 20},     F1,         true,  true,  "Anfangsstunde"},
    {"StaticText18",         Static,                  "GroupBox4",           {32, 96, 88, 20},     F1,         true,  true,  "Anfangsminute"},
    {"StaticText19",         Static,                  "GroupBox4",           {16, 120, 102, 20},   F1,         true,  true,  "Anfangssekunden"},
    {"StaticText22",         Static,                  "GroupBox4",           {280, 24, 62, 20},    F1,         true,  true,  "Endmonat"},
    {"StaticText23",         Static,                  "GroupBox4",           {296, 48, 45, 20},    F1,         true,  true,  "Endtag"},
    {"StaticText24",         Static,                  "GroupBox4",           {280, 72, 63, 20},    F1,         true,  true,  "Endstunde"},
    {"StaticText25",         Static,                  "GroupBox4",           {280, 96, 65, 20},    F1,         true,  true,  "Endminute"},
    {"StaticText26",         Static,                  "GroupBox4",           {264, 120, 79, 20},   F1,         true,  true,  "Endsekunden"},
};
// clang-format on

// The text a control shows, in one form for every kind: captions joined with "|".
QString shownText(QWidget* control)
{
    // The first kind that matches decides the text, so the two platform kinds with several
    // captions are tried before the single-caption kinds below.
    if (auto* tabs = qobject_cast<platform::TabControl*>(control)) {
        // Only the tab captions, e.g. nine names from "Bubble-Sort" to "Field-Sort" joined by "|".
        QStringList captions;
        for (int k = 0; k < tabs->tabBar()->count(); ++k)
            captions << tabs->tabBar()->tabText(k);
        return captions.join(u'|');
    }
    if (auto* group = qobject_cast<platform::RadioGroup*>(control)) {
        // The caption first, then each item, e.g. "Anzahl der Elemente|10|100|200|500|1000|10000".
        QStringList parts{group->title()};
        for (int k = 0; k < group->count(); ++k)
            parts << group->item(k)->text();
        return parts.join(u'|');
    }
    if (auto* group = qobject_cast<QGroupBox*>(control))
        return group->title();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    // Track bars, scroll bars, list boxes and the other kinds the casts above miss give an empty
    // text, which is what their rows expect.
    return {};
}

// Adds nothing to the fixture; every test reads form and store from WindowFixture.
class LayoutTest : public WindowFixture
{
};

TEST_F(LayoutTest, EveryControlStandsAsLaidOut)
{
    // The count is compared first, so a control added to or dropped from the window fails even
    // when every row below still matches by name.
    ASSERT_EQ(form->controls().size(), qsizetype(std::size(Controls)));
    for (const Expected& expected : Controls) {
        SCOPED_TRACE(expected.name);
        // findChild searches all descendants, so a row's name is found at any depth; the parent is
        // checked separately.
        auto* control = form->findChild<QWidget*>(QString::fromLatin1(expected.name));
        ASSERT_NE(control, nullptr);
        EXPECT_STREQ(control->metaObject()->className(), expected.className);
        // The window's client area: the part that scrolls, or the bottom edge below it.
        const bool inClientArea =
            control->parentWidget() == form->clientArea() || control->parentWidget() == form.get();
        // The client area and the window both map to the empty parent name, so a row does not say
        // which of the two holds it.
        const QString parent = inClientArea ? QString() : control->parentWidget()->objectName();
        EXPECT_EQ(parent, QString::fromLatin1(expected.parent));
        EXPECT_EQ(control->geometry(), expected.geometry);
        EXPECT_EQ(shownText(control), QString::fromUtf8(expected.text));

        // QFontInfo reports the font actually resolved, so the family check fails where the named
        // face is not installed and a substitute is used.
        const QFontInfo font(control->font());
        if (expected.font.family) {
            EXPECT_EQ(font.family(), QString::fromLatin1(expected.font.family));
            EXPECT_EQ(control->font().pixelSize(), expected.font.pixelSize);
            EXPECT_EQ(font.bold(), expected.font.bold);
            EXPECT_EQ(font.italic(), expected.font.italic);
        }
        // The window-text colour of the control's palette, the one its text is drawn in.
        if (expected.font.colour != 0) {
            EXPECT_EQ(control->palette().color(QPalette::WindowText).rgb(), expected.font.colour);
        }

        EXPECT_EQ(control->isEnabled(), expected.enabled);
        // Visibility relative to the window, true for a control that would show once the window is
        // shown.
        EXPECT_EQ(control->isVisibleTo(form.get()), expected.visible);
    }
}

// Resizing moves and resizes nothing but the status bar, which spans the window's bottom edge
// at every size and scroll position; a window smaller than the client area scrolls the rest.
TEST_F(LayoutTest, StatusBarStaysOnTheBottomEdge)
{
    // Shown and exposed first, so that resizing lays the window out and the scroll bars really
    // appear or vanish.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // The window's own size, 689 of panel plus 19 of status bar high, then one larger and one
    // smaller in both directions.
    const QSize sizes[] = {{1369, 708}, {1600, 800}, {800, 400}};
    for (const QSize size : sizes) {
        SCOPED_TRACE(size.width());
        form->resize(size);
        QApplication::processEvents();
        // Of the three sizes only 800 by 400 is narrower than the panel, so only it shows the
        // vertical scroll bar.
        const bool scrolls = size.width() < 1369;
        EXPECT_EQ(form->scrollArea()->verticalScrollBar()->isVisible(), scrolls);
        // Each bar is pushed to its end; mapped into the window, the status bar must still fill
        // the bottom 19 rows, e.g. QRect(0, 381, 800, 19) at 800 by 400.
        for (QScrollBar* bar :
             {form->scrollArea()->verticalScrollBar(), form->scrollArea()->horizontalScrollBar()}) {
            bar->setValue(bar->maximum());
            QApplication::processEvents();
            EXPECT_EQ(QRect(form->StatusBarStat->mapTo(form.get(), QPoint(0, 0)),
                            form->StatusBarStat->size()),
                      QRect(0, size.height() - 19, size.width(), 19));
            // Scrolling moves the client area, not the panel inside it, so the panel's geometry
            // within its parent never changes.
            EXPECT_EQ(form->Panel1->geometry(), QRect(0, 0, 1369, 689));
            // Put back to 0 so the other bar is checked with this one at rest.
            bar->setValue(0);
        }
    }
}

// The columns of an image area that hold anything but the background colour: first, last and
// how many.
struct Ink
{
    // -1 while no column has ink; first and last stay -1 for an area that is all background.
    int first = -1;
    int last = -1;
    // Counts inked columns only, so it can be smaller than last - first + 1 where the text has
    // gaps between glyphs.
    int columns = 0;
};

// Walks the columns left to right and stops scanning a column at its first pixel that differs from
// the background.
Ink inkIn(const QImage& image, const QRect& area, QRgb background)
{
    Ink ink;
    for (int x = area.left(); x <= area.right(); ++x) {
        bool inked = false;
        for (int y = area.top(); y <= area.bottom() && !inked; ++y)
            inked = (image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF);
        if (!inked)
            continue;
        if (ink.first < 0)
            ink.first = x;
        ink.last = x;
        ++ink.columns;
    }
    return ink;
}

// The text as the font draws it with nothing around it.
Ink inkOf(const QString& text, const QFont& font)
{
    // A white 200 by 40 image with the text's baseline at 30 and its start at 20, room enough for
    // the short numbers measured here.
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Starting at 20 keeps ink that a glyph draws left of its origin inside the image and counted.
    painter.drawText(20, 30, text);
    painter.end();
    return inkIn(image, image.rect(), qRgb(255, 255, 255));
}

// Every number a label or an edit can show is readable in full at its widest: the run count
// 1000, the last element index 9999, array number 1000 and two-digit stamp fields. A label
// must be as wide as its text and end inside its container's frame; an edit must show all of
// its text's ink inside its frame, clear of the frame.
TEST_F(LayoutTest, EveryNumberIsReadableInFullAtItsWidest)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Run count 1000, shown by LabelDurchlauf and EditDurchlauf.
    form->TrackBarDurchlauf->setPosition(1000);
    // Item 5 of 10, 100, 200, 500, 1000, 10000 is 10000 elements, so the loop labels end at index
    // 9999.
    form->RadioGroupCount->setItemIndex(5);
    core::TimeTable* const tables[] = {
        &store->MonthBegins,  &store->DayBegins, &store->HourBegins, &store->MinuteBegins,
        &store->SecondBegins, &store->MonthEnd,  &store->DayEnd,     &store->HourEnd,
        &store->MinuteEnd,    &store->SecondEnd};
    // One two-digit value per table, in the order of the tables above: month, day, hour, minute
    // and second of the begin, then of the end.
    const int widest[] = {12, 28, 23, 58, 59, 12, 31, 20, 59, 48};
    for (int t = 0; t < 10; ++t)
        (*tables[t])(1000) = widest[t];
    form->ScrollBarArrayNumber->setPosition(1000);
    // Hidden in the layout, shown here so its width is checked with the others.
    form->LabelNumberSorted->show();
    // Lets the controls take their new texts and sizes before they are measured.
    QApplication::processEvents();

    for (platform::Label* label :
         {form->LabelDurchlauf, form->LabelArrayNumber, form->LabelAussen, form->LabelInnen,
          form->LabelNumberUnsort, form->LabelNumberSorted}) {
        SCOPED_TRACE(label->objectName().toStdString());
        // The run count and array number read 1000, the loop labels 9999, so the widest text is in
        // place before the width checks.
        EXPECT_THAT(label->caption(), testing::AnyOf(QString("1000"), QString("9999")));
        // At least as wide as the font's advance for the caption, so no digit is cut at the right.
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->caption()));
        // The label's last column must lie inside its parent's contents rectangle, not on or
        // beyond the group's frame.
        EXPECT_LE(label->geometry().right(), label->parentWidget()->contentsRect().right());
    }

    for (QLineEdit* edit :
         {form->EditDurchlauf, form->EditArrayNumber, form->EditMonthBegins, form->EditDayBegins,
          form->EditHourBegins, form->EditMinuteBegins, form->EditSecondBegins, form->EditMonthEnd,
          form->EditDayEnd, form->EditHourEnd, form->EditMinuteEnd, form->EditSecondEnd}) {
        SCOPED_TRACE(edit->objectName().toStdString() + " " + edit->text().toStdString());
        const QImage image = edit->grab().toImage();
        // The style's frame width, taken off every side to get the area the text may use.
        const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
        const QRect inside = edit->rect().adjusted(frame, frame, -frame, -frame);
        // The background is read from the inside's top-left pixel, which the text never reaches in
        // a one-line edit.
        const Ink shown = inkIn(image, inside, image.pixel(inside.topLeft()));
        const Ink whole = inkOf(edit->text(), edit->font());
        // Strictly inside, so ink touching the first column of the inside counts as touching the
        // frame.
        EXPECT_GT(shown.first, inside.left()) << "clear of the frame on the left";
        EXPECT_LT(shown.last, inside.right()) << "clear of the frame on the right";
        // The shown span may be one column short of the span drawn alone; e.g. drawn ink from
        // column 20 to 49 needs at least 28 between the edit's first and last inked columns.
        EXPECT_GE(shown.last - shown.first, whole.last - whole.first - 1) << "all of the text";
    }
}

// The colour most of a control's pixels have on screen.
QRgb mainColour(QWidget* window, QWidget* control)
{
    // Grabs the window over the control's rectangle, so what the control and its children paint
    // there is counted together.
    const QImage image =
        window->grab(QRect(control->mapTo(window, QPoint(0, 0)), control->size())).toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) & 0xFFFFFF];
    // max_element compares a QHash's values, here the counts, and key() gives the colour with the
    // most pixels.
    return std::max_element(counts.begin(), counts.end()).key();
}

// Labels, static texts, radio groups and the track bar take their container's colour; buttons,
// the scroll bars and the progress bars keep the system's 3-D face colour, as the platform
// draws them.
TEST_F(LayoutTest, GroupColoursReachTheControlsThatTakeThem)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Alpha is masked off every expected colour, as mainColour masks it off every pixel.
    const QRgb grey = qRgb(160, 160, 164) & 0xFFFFFF;
    const QRgb sky = qRgb(166, 202, 240) & 0xFFFFFF;
    // The window's tooltip-background colour, taken from its palette at run time.
    const QRgb info = form->palette().color(QPalette::ToolTipBase).rgb() & 0xFFFFFF;
    // The application palette's button colour, the face the platform draws its buttons and bars
    // in.
    const QRgb face = QApplication::palette().color(QPalette::Button).rgb() & 0xFFFFFF;
    const struct
    {
        QWidget* control;
        QRgb colour;
    } cases[] = {
        {form->TrackBarDurchlauf, grey},
        {form->RadioGroupCount, grey},
        {form->StaticText2, grey},
        {form->LabelArrayNumber, info},
        {form->StaticText9, info},
        {form->LabelInnen, sky},
        {form->StaticText26, sky},
        {form->BitBtnFill, face},
        {form->BitBtnEscape, face},
        {form->ButtonSort, face},
        {form->UpDownDurchlauf, face},
        {form->TabControlAlgorithm->tabBar()->findChild<QToolButton*>("ScrollLeftButton"), face},
        {form->ScrollBarArrayNumber, face},
        {form->ProgressBarSort, face},
        {form->ProgressBarInnen, face},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        // Compared as "#rrggbb" names, so a failure prints both colours readably.
        EXPECT_EQ(QColor(mainColour(form.get(), c.control)).name(), QColor(c.colour).name());
    }
}

TEST_F(LayoutTest, KindSettings)
{
    EXPECT_EQ(form->TrackBarDurchlauf->minimum(), 1);
    EXPECT_EQ(form->TrackBarDurchlauf->maximum(), 1000);
    EXPECT_EQ(form->TrackBarDurchlauf->position(), 2);
    // Page step 2 and tick interval 1 match the run count the window starts with.
    EXPECT_EQ(form->TrackBarDurchlauf->pageStep(), 2);
    EXPECT_EQ(form->TrackBarDurchlauf->singleStep(), 1);
    EXPECT_EQ(form->TrackBarDurchlauf->tickInterval(), 1);
    EXPECT_NE(form->TrackBarDurchlauf->tickPosition(), QSlider::NoTicks);

    EXPECT_EQ(form->UpDownDurchlauf->minimum(), 1);
    EXPECT_EQ(form->UpDownDurchlauf->maximum(), 1000);
    EXPECT_EQ(form->UpDownDurchlauf->position(), 2);

    EXPECT_EQ(form->ScrollBarArrayNumber->minimum(), 1);
    // Runs from array 1 to 2, the start run count, moving one array per large step.
    EXPECT_EQ(form->ScrollBarArrayNumber->maximum(), 2);
    EXPECT_EQ(form->ScrollBarArrayNumber->position(), 1);
    EXPECT_EQ(form->ScrollBarArrayNumber->largeStep(), 1);
    EXPECT_EQ(form->ScrollBarArrayNumber->pageStep(), 0);
    EXPECT_EQ(form->ScrollBarArrayNumber->orientation(), Qt::Horizontal);

    // The bars end where their labels say: the run count 2, and 9 for 10 elements.
    const std::pair<platform::ProgressBar*, int> bars[] = {
        {form->ProgressBarSort, 2}, {form->ProgressBarAussen, 9}, {form->ProgressBarInnen, 9}};
    for (const auto& [bar, maximum] : bars) {
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), maximum);
        EXPECT_EQ(bar->position(), 0);
    }

    for (platform::ListBox* list : {form->ListBoxUnsorted, form->ListBoxSorted}) {
        // Both lists start empty with 13-pixel rows.
        EXPECT_EQ(list->itemHeight(), 13);
        EXPECT_EQ(list->count(), 0);
    }

    EXPECT_EQ(form->TabControlAlgorithm->tabIndex(), 0);
    EXPECT_EQ(form->RadioGroupPresort->itemIndex(), 0);
    EXPECT_EQ(form->RadioGroupCount->itemIndex(), 0);

    EXPECT_EQ(form->BitBtnFill->kind(), platform::BitButton::Kind::Ok);
    EXPECT_EQ(form->BitBtnEscape->kind(), platform::BitButton::Kind::Abort);
    EXPECT_EQ(form->BitBtnRetry->kind(), platform::BitButton::Kind::Retry);
    EXPECT_EQ(form->BitBtnClose->kind(), platform::BitButton::Kind::Close);
    // BitBtnFill is the default button, the one Enter presses when the focused control passes it
    // on.
    EXPECT_EQ(form->defaultButton(), form->BitBtnFill);
    EXPECT_EQ(form->BitBtnFill->iconSize(), QSize(18, 18));

    EXPECT_EQ(form->StatusBarStat->panelCount(), 2);
    // Two panels, the first 350 pixels wide; the second's width is left unchecked.
    EXPECT_EQ(form->StatusBarStat->panel(0)->width(), 350);
}

// Item k of a group stands at top k * (u div n) + (u mod n) div 2 + h + 1 with u the height
// left below the caption line: 35 high from 15 for four items, 23 high from 16 for six.
TEST_F(LayoutTest, RadioItemsStandInOneColumn)
{
    const struct
    {
        platform::RadioGroup* group;
        int firstTop;
        int itemHeight;
    } cases[] = {{form->RadioGroupPresort, 15, 35}, {form->RadioGroupCount, 16, 23}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group->objectName().toStdString());
        // Each item stands at x 8 and is 10 pixels narrower than its group; e.g. count item 2 has
        // top 16 + 2 * 23 = 62.
        for (int k = 0; k < c.group->count(); ++k)
            EXPECT_EQ(c.group->item(k)->geometry(),
                      QRect(8, c.firstTop + k * c.itemHeight, c.group->width() - 10, c.itemHeight));
    }
    // "1000" and "10000" stand beside the two warnings.
    EXPECT_EQ(form->RadioGroupCount->y() + form->RadioGroupCount->item(4)->y(), 140);
    // Item 4 at 32 + 16 + 4 * 23 = 140 and item 5 at 32 + 16 + 5 * 23 = 163, near StaticText21 at
    // 144 and StaticText20 at 168.
    EXPECT_EQ(form->RadioGroupCount->y() + form->RadioGroupCount->item(5)->y(), 163);
}

} // namespace

// The passive and composite controls: radio group, progress bar, list box, labels, bit
// buttons, tab control and status bar.
#include "platform/bit_button.h"
#include "platform/fonts.h"
#include "platform/label.h"
#include "platform/list_box.h"
#include "platform/progress_bar.h"
#include "platform/radio_group.h"
#include "platform/status_bar.h"
#include "platform/tab_control.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSizeGrip>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <vector>

namespace {

// --- Radio group -------------------------------------------------------------------------

const QStringList fourItems = {"eins", "zwei", "drei", "vier"};

TEST(RadioGroup, LineHeightOfTheLayoutFontIs13)
{
    // Rounding ascent and descent up, as the layout's platform did; Qt's nearest rounding
    // would give 12 and shift every item.
    EXPECT_EQ(platform::lineHeight(platform::layoutFont("MS Sans Serif", 11)), 13);
}

// One placement case: group size, item count, and the item height and first top the formula gives.
// For FourItems, u = 161 − 18 = 143, so items are 143 / 4 = 35 high and the first top is 3 / 2 +
// 14 = 15. SixItems gives 23 high, from 5 / 2 + 14 = 16.
struct PlacementCase
{
    const char* name;
    int width;
    int height;
    int items;
    int itemHeight;
    int firstTop;
};

class RadioGroupPlacementTest : public testing::TestWithParam<PlacementCase>
{
};

// Every item stands 8 pixels in, is 10 pixels narrower than the group, and sits directly below the
// one before.
TEST_P(RadioGroupPlacementTest, ItemsStandWhereTheFormulaPutsThem)
{
    const PlacementCase& c = GetParam();
    QStringList items;
    for (int k = 0; k < c.items; ++k)
        items << QString::number(k);
    platform::RadioGroup group("Gruppe", items);
    group.setFont(platform::layoutFont("MS Sans Serif", 11));
    group.resize(c.width, c.height);
    group.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&group));
    for (int k = 0; k < c.items; ++k)
        EXPECT_EQ(group.item(k)->geometry(),
                  QRect(8, c.firstTop + k * c.itemHeight, c.width - 10, c.itemHeight))
            << "item " << k;
}

// u = height - 13 - 5; items u / n high from (u % n) / 2 + 14.
INSTANTIATE_TEST_SUITE_P(Layouts, RadioGroupPlacementTest,
                         testing::Values(PlacementCase{"FourItems", 137, 161, 4, 35, 15},
                                         PlacementCase{"SixItems", 505, 161, 6, 23, 16},
                                         PlacementCase{"OneItem", 100, 60, 1, 42, 14}),
                         [](const auto& info) { return std::string(info.param.name); });

// Placement is worked out again on a resize and on a font change. A font change replaces the 13 of
// the formula with the new font's line height.
TEST(RadioGroup, PlacesItemsAgainOnResizeAndFontChange)
{
    platform::RadioGroup group("Gruppe", fourItems);
    group.setFont(platform::layoutFont("MS Sans Serif", 11));
    group.resize(137, 161);
    group.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&group));
    group.resize(237, 201);
    // u = 201 - 13 - 5 = 183: 45 high, from 1 + 14.
    EXPECT_EQ(group.item(1)->geometry(), QRect(8, 15 + 45, 227, 45));

    group.setFont(platform::layoutFont("MS Sans Serif", 22));
    const int h = platform::lineHeight(group.font());
    // A font with the same line height would leave the positions unchanged and prove nothing.
    ASSERT_NE(h, 13);
    const int u = 201 - h - 5;
    // Item 1's top is one item height, u / 4, below the first top (u % 4) / 2 + h + 1. That first
    // top is the formula's 14 when h is 13.
    EXPECT_EQ(group.item(1)->geometry().top(), u / 4 + (u % 4) / 2 + h + 1);
}

// start is selected before the handler is connected and set is passed to setItemIndex. expected is
// the resulting index and expectedRuns the number of clicked signals.
struct SelectCase
{
    const char* name;
    int start;
    int set;
    int expected;
    int expectedRuns;
};

class RadioGroupSelectTest : public testing::TestWithParam<SelectCase>
{
};

// setItemIndex emits clicked only when the index differs after clamping. With four items, 99
// clamps to 3 and emits from 1 but not from 3. Values below 0 clamp to -1, no selection.
TEST_P(RadioGroupSelectTest, SettingTheIndexBehavesLikeTheUsersChoice)
{
    const SelectCase& c = GetParam();
    platform::RadioGroup group("Gruppe", fourItems);
    group.setItemIndex(c.start);
    std::vector<int> seen;
    // The handler records itemIndex at signal time, so it shows whether the new selection is
    // already in place.
    QObject::connect(&group, &platform::RadioGroup::clicked, &group,
                     [&] { seen.push_back(group.itemIndex()); });

    group.setItemIndex(c.set);

    EXPECT_EQ(group.itemIndex(), c.expected);
    ASSERT_EQ(int(seen.size()), c.expectedRuns);
    if (!seen.empty()) {
        EXPECT_EQ(seen[0], c.expected) << "the handler sees the new selection";
    }
    // Exactly the expected item is checked, and no item when expected is -1.
    for (int k = 0; k < group.count(); ++k)
        EXPECT_EQ(group.item(k)->isChecked(), k == c.expected) << "item " << k;
}

INSTANTIATE_TEST_SUITE_P(SetItemIndex, RadioGroupSelectTest,
                         testing::Values(SelectCase{"SelectFromNone", -1, 2, 2, 1},
                                         SelectCase{"SelectOther", 1, 3, 3, 1},
                                         SelectCase{"Same", 2, 2, 2, 0},
                                         SelectCase{"NoneFromSelected", 2, -1, -1, 1},
                                         SelectCase{"NoneFromNone", -1, -1, -1, 0},
                                         SelectCase{"AboveClampsToLast", 1, 99, 3, 1},
                                         SelectCase{"AboveAtLast", 3, 99, 3, 0},
                                         SelectCase{"BelowClampsToNone", 1, -7, -1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RadioGroup, UserClickRunsOnlyForAnotherItem)
{
    platform::RadioGroup group("Gruppe", fourItems);
    group.resize(137, 161);
    group.setItemIndex(0);
    group.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&group));
    // The spy starts after setItemIndex(0), so only the two mouse clicks are counted.
    QSignalSpy spy(&group, &platform::RadioGroup::clicked);

    QTest::mouseClick(group.item(2), Qt::LeftButton, {}, QPoint(6, group.item(2)->height() / 2));
    EXPECT_EQ(group.itemIndex(), 2);
    EXPECT_EQ(spy.count(), 1);

    QTest::mouseClick(group.item(2), Qt::LeftButton, {}, QPoint(6, group.item(2)->height() / 2));
    EXPECT_EQ(group.itemIndex(), 2);
    EXPECT_EQ(spy.count(), 1) << "choosing the selected item again runs nothing";
}

// --- Progress bar ------------------------------------------------------------------------

struct ShownCase
{
    // position is kept as set; shown is position limited to minimum..maximum. So 65535 on 0..10
    // shows 10, and 5 on 20..100 shows 20.
    const char* name;
    int minimum;
    int maximum;
    int position;
    int shown;
};

class ProgressBarShownTest : public testing::TestWithParam<ShownCase>
{
};

TEST_P(ProgressBarShownTest, KeepsThePositionAndShowsItLimitedToTheRange)
{
    const ShownCase& c = GetParam();
    platform::ProgressBar bar;
    bar.setMinimum(c.minimum);
    bar.setMaximum(c.maximum);
    bar.setPosition(c.position);
    EXPECT_EQ(bar.position(), c.position);
    EXPECT_EQ(bar.shownPosition(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Positions, ProgressBarShownTest,
                         testing::Values(ShownCase{"Inside", 0, 100, 40, 40},
                                         ShownCase{"AboveMaximum", 0, 100, 150, 100},
                                         ShownCase{"FarAbove", 0, 10, 65535, 10},
                                         ShownCase{"BelowMinimum", 20, 100, 5, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int count = 0;

protected:
    // Returns false so the paint still reaches the bar; the filter only counts.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

class ProgressBarPaintTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // 204 wide: 200 pixels of blocks between bevel and gap.
        bar.resize(204, 20);
        bar.setMaximum(1000);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        // Installed after the bar is exposed and settled, so its first paints are not counted.
        bar.installEventFilter(&counter);
        settle();
    }

    // Zeroes the count, applies the change and lets the resulting updates paint before reading the
    // count.
    int paintsAfter(auto change)
    {
        counter.count = 0;
        change();
        settle();
        return counter.count;
    }

    // Three rounds of event processing, so that queued updates get painted before counting.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    platform::ProgressBar bar;
    PaintCounter counter;
};

// With 200 pixels for 0..1000, each pixel is 5 units: 2 fills 0.4 pixels, and 6 still fills one.
// Positions above the maximum are shown as the maximum, so 1500, 3000 and 1000 all fill 200. A
// maximum of 4000 shows 1000 as 50 pixels. Lowering it to 500 clamps to full, and a minimum of 100
// and position 500 keep it full. Then 300 fills (300 − 100) / 400, half.
TEST_F(ProgressBarPaintTest, RepaintsOnlyWhenTheFilledWidthChanges)
{
    EXPECT_EQ(paintsAfter([&] { bar.setPosition(2); }), 0) << "0.4 pixels: still empty";
    EXPECT_GT(paintsAfter([&] { bar.setPosition(5); }), 0) << "one pixel filled";
    EXPECT_EQ(paintsAfter([&] { bar.setPosition(6); }), 0) << "still one pixel";
    EXPECT_GT(paintsAfter([&] { bar.setPosition(1500); }), 0) << "full";
    EXPECT_EQ(paintsAfter([&] { bar.setPosition(3000); }), 0) << "full stays full";
    EXPECT_EQ(paintsAfter([&] { bar.setPosition(1000); }), 0) << "the maximum is full too";
    EXPECT_GT(paintsAfter([&] { bar.setMaximum(4000); }), 0) << "a quarter now";
    EXPECT_EQ(bar.shownPosition(), 1000);
    EXPECT_GT(paintsAfter([&] { bar.setMaximum(500); }), 0) << "full again";
    EXPECT_EQ(paintsAfter([&] { bar.setMinimum(100); }), 0) << "full whatever the minimum";
    EXPECT_EQ(paintsAfter([&] { bar.setPosition(500); }), 0);
    EXPECT_GT(paintsAfter([&] { bar.setPosition(300); }), 0) << "half of 100..500";
}

// --- List box ----------------------------------------------------------------------------

TEST(ListBox, KeepsInsertionOrderAndWritesDecimalTexts)
{
    platform::ListBox list;
    // The int32 extremes and a repeated 3 check the decimal texts, and that duplicates stay
    // separate rows.
    const std::vector<std::int32_t> values = {3, -7, 0, INT32_MAX, INT32_MIN, 3};
    for (const std::int32_t v : values)
        list.append(v);

    ASSERT_EQ(list.count(), int(values.size()));
    ASSERT_EQ(list.model()->rowCount(), int(values.size()));
    const QStringList texts = {"3", "-7", "0", "2147483647", "-2147483648", "3"};
    for (int row = 0; row < list.count(); ++row) {
        EXPECT_EQ(list.value(row), values[std::size_t(row)]);
        EXPECT_EQ(list.itemText(row), texts[row]);
        EXPECT_EQ(list.model()->index(row, 0).data().toString(), texts[row]) << "row " << row;
    }
}

TEST(ListBox, AssignReplacesAndClearEmpties)
{
    platform::ListBox list;
    list.append(99);
    list.append(98);
    // assign must replace all rows with exactly one model reset.
    QSignalSpy resets(list.model(), &QAbstractItemModel::modelReset);

    const std::vector<std::int32_t> values = {-1, -2, -3};
    list.assign(values);
    EXPECT_EQ(resets.count(), 1);
    ASSERT_EQ(list.model()->rowCount(), 3);
    EXPECT_EQ(list.itemText(0), "-1");
    EXPECT_EQ(list.itemText(2), "-3");

    // After clear, append starts again from row 0.
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.model()->rowCount(), 0);
    list.append(5);
    EXPECT_EQ(list.itemText(0), "5");
}

TEST(ListBox, RowsHaveTheItemHeight)
{
    platform::ListBox list;
    list.resize(120, 200);
    const std::vector<std::int32_t> values(50, 1);
    list.assign(values);
    // The item height is set after assign and must still apply to every row, so row 3 starts 48
    // pixels below row 0.
    list.setItemHeight(16);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QApplication::processEvents();
    EXPECT_EQ(list.visualRect(list.model()->index(0, 0)).height(), 16);
    EXPECT_EQ(list.visualRect(list.model()->index(3, 0)).top(),
              list.visualRect(list.model()->index(0, 0)).top() + 3 * 16);
    EXPECT_EQ(list.selectionMode(), QAbstractItemView::SingleSelection);
}

// --- Labels ------------------------------------------------------------------------------

TEST(Label, NewCaptionResizesToFitKeepingTheTopLeft)
{
    QWidget window;
    auto* label = new platform::Label("2", &window);
    label->setFont(platform::layoutFont("MS Sans Serif", 11));
    // The starting box is too small for "1000", so setCaption must grow it while leaving the
    // position at 40, 30.
    label->setGeometry(40, 30, 6, 13);

    label->setCaption("1000");

    EXPECT_EQ(label->caption(), "1000");
    EXPECT_EQ(label->pos(), QPoint(40, 30));
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance("1000"));
    EXPECT_GE(label->height(), label->fontMetrics().height());
}

// In a box taller than its text, the text stands at the top left, not centred.
TEST(StaticText, DrawsItsTextAtTheTopLeftOfItsBox)
{
    platform::StaticText text("Feldnummer");
    text.setFont(platform::layoutFont("MS Sans Serif", 11));
    text.resize(120, 40);
    // The bottom-right pixel is taken as the background, and any other colour belongs to the text.
    // The text's top-left bound must lie within 3 and 2 pixels of the corner.
    const QImage image = text.grab().toImage();
    const QRgb ground = image.pixel(image.width() - 1, image.height() - 1);
    int top = image.height();
    int left = image.width();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != ground) {
                top = std::min(top, y);
                left = std::min(left, x);
            }
    EXPECT_LE(top, 3);
    EXPECT_LE(left, 2);
}

// A caption that would run into the container's frame moves the label left just far enough;
// a shorter one takes it back to its place.
TEST(Label, StaysInsideTheFrameOfItsContainer)
{
    QGroupBox group("Fortschritt");
    group.resize(417, 233);
    auto* label = new platform::Label("2", &group);
    label->setFont(platform::layoutFont("MS Sans Serif", 11));
    label->setGeometry(392, 64, 6, 13);
    // The inner right edge of the group's frame. The assertion ensures the frame really narrows
    // the group; otherwise a label flush with the group's edge would prove nothing.
    const int frameInside = group.contentsRect().right();
    ASSERT_LT(frameInside, 416);

    // At x 392, "1000" would cross the frame, so the label's right edge is put on frameInside and
    // only x changes.
    label->setCaption("1000");
    EXPECT_EQ(label->geometry().right(), frameInside);
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance("1000"));
    EXPECT_EQ(label->y(), 64);

    // Once the caption fits again, the label returns to the x it was placed at.
    label->setCaption("99");
    EXPECT_EQ(label->pos(), QPoint(392, 64));
    // Setting the same caption twice must not shift the label further left.
    label->setCaption("1000");
    label->setCaption("1000");
    EXPECT_EQ(label->geometry().right(), frameInside) << "the same caption again moves nothing";
}

TEST(StaticText, NeverTakesTheFocus)
{
    platform::StaticText text("Hinweis");
    EXPECT_EQ(text.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(text.caption(), "Hinweis");
}

// --- Bit buttons -------------------------------------------------------------------------

struct KindCase
{
    const char* name;
    platform::BitButton::Kind kind;
    const char* caption;
};

class BitButtonTest : public testing::TestWithParam<KindCase>
{
};

// Each kind has a fixed caption, where & marks the access key. It also has an 18 by 18 picture and
// has autoDefault set.
TEST_P(BitButtonTest, CaptionAndPictureOfTheKind)
{
    const KindCase& c = GetParam();
    platform::BitButton button(c.kind);
    EXPECT_EQ(button.text(), QString::fromUtf8(c.caption));
    EXPECT_EQ(platform::BitButton::kindCaption(c.kind), QString::fromUtf8(c.caption));
    EXPECT_EQ(button.iconSize(), QSize(18, 18));
    EXPECT_FALSE(button.icon().isNull());
    EXPECT_TRUE(button.autoDefault()) << "Enter on the focused button presses it";

    // The picture's corner is transparent and more than 10 pixels are fully opaque. None of the
    // opaque pixels keeps the olive colour 128, 128, 0.
    const QImage picture = platform::BitButton::kindPicture(c.kind).toImage();
    ASSERT_EQ(picture.size(), QSize(18, 18));
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << "the ground is transparent";
    int drawn = 0;
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 18; ++x)
            if (qAlpha(picture.pixel(x, y)) == 255) {
                ++drawn;
                EXPECT_NE(picture.pixelColor(x, y), QColor(128, 128, 0)) << "no olive left";
            }
    EXPECT_GT(drawn, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BitButtonTest,
    testing::Values(KindCase{"Ok", platform::BitButton::Kind::Ok, "OK"},
                    KindCase{"Abort", platform::BitButton::Kind::Abort, "Abbrechen"},
                    KindCase{"Retry", platform::BitButton::Kind::Retry, "&Wiederholen"},
                    KindCase{"Close", platform::BitButton::Kind::Close, "S&chließen"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the Close kind closes its window: the OK click leaves it visible.
TEST(BitButton, CloseButtonClosesItsWindow)
{
    QWidget window;
    window.resize(200, 100);
    auto* close = new platform::BitButton(platform::BitButton::Kind::Close, &window);
    auto* ok = new platform::BitButton(platform::BitButton::Kind::Ok, &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    ok->click();
    EXPECT_TRUE(window.isVisible()) << "only the Close kind closes";
    close->click();
    EXPECT_FALSE(window.isVisible());
}

TEST(BitButton, AccessKeyPressesTheButton)
{
    QWidget window;
    window.resize(200, 100);
    auto* retry = new platform::BitButton(platform::BitButton::Kind::Retry, &window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy spy(retry, &QPushButton::clicked);
    // Alt+W reaches the Retry button through the & before the W in its caption.
    QTest::keyClick(&window, Qt::Key_W, Qt::AltModifier);
    // A mnemonic presses the button visibly, so the click comes a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() == 1; }, 2000));
}

// --- Tab control -------------------------------------------------------------------------

TEST(TabControl, ChangingTheTabKeepsTheBodyAsItIs)
{
    platform::TabControl tabs({"Arrays", "Elemente", "Zeit"});
    tabs.resize(400, 200);
    auto* shown = new QLabel("sichtbar", &tabs);
    shown->setGeometry(10, 40, 100, 20);
    auto* hidden = new QLabel("verborgen", &tabs);
    hidden->setGeometry(10, 70, 100, 20);
    hidden->hide();
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));

    // The direct children before any tab change. Every change must keep the same list of children,
    // with the same parents, geometry and visibility.
    const QList<QWidget*> before = tabs.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const int index : {2, 1, 0}) {
        tabs.setTabIndex(index);
        EXPECT_EQ(tabs.tabIndex(), index);
        EXPECT_EQ(tabs.findChildren<QWidget*>(Qt::FindDirectChildrenOnly), before);
        EXPECT_EQ(shown->parentWidget(), &tabs);
        EXPECT_EQ(shown->geometry(), QRect(10, 40, 100, 20));
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(hidden->geometry(), QRect(10, 70, 100, 20));
        EXPECT_FALSE(hidden->isVisible());
    }
    // The tab bar sits at the control's top-left and holds one tab per caption.
    EXPECT_EQ(tabs.tabBar()->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(tabs.tabBar()->count(), 3);
}

// The row's scroll arrows are raised buttons with their whole frame, enabled or not: the
// disabled left arrow's frame is the enabled right arrow's, only the glyph is greyed.
TEST(TabControl, ScrollArrowsKeepTheirFrameWhenDisabled)
{
    // Five captions in 200 pixels overflow the row, so the scroll arrows appear, and at the start
    // the left one is disabled.
    platform::TabControl tabs(
        {"Bubble-Sort", "Minimax", "Simple-Sort", "Shell-Sort", "Quick-Sort"});
    tabs.resize(200, 100);
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    QToolButton* left = tabs.tabBar()->findChild<QToolButton*>("ScrollLeftButton");
    QToolButton* right = tabs.tabBar()->findChild<QToolButton*>("ScrollRightButton");
    ASSERT_TRUE(left && right);
    ASSERT_TRUE(left->isVisible() && right->isVisible());
    ASSERT_FALSE(left->isEnabled()) << "the row starts at the first tab";
    ASSERT_EQ(left->size(), right->size());

    const QImage leftImage = left->grab().toImage();
    const QImage rightImage = right->grab().toImage();
    // Collects the outer two rows and columns of pixels, the frame, so that only the glyph inside
    // is left out of the comparison.
    const auto frame = [](const QImage& image) {
        QList<QRgb> ring;
        for (int x = 0; x < image.width(); ++x)
            ring << image.pixel(x, 0) << image.pixel(x, 1) << image.pixel(x, image.height() - 2)
                 << image.pixel(x, image.height() - 1);
        for (int y = 0; y < image.height(); ++y)
            ring << image.pixel(0, y) << image.pixel(1, y) << image.pixel(image.width() - 2, y)
                 << image.pixel(image.width() - 1, y);
        return ring;
    };
    EXPECT_EQ(frame(leftImage), frame(rightImage));
    EXPECT_NE(leftImage, rightImage) << "the glyphs differ";
}

// --- Status bar --------------------------------------------------------------------------

TEST(StatusBar, PanelsSpanTheBarWithTheGripAtTheRightEnd)
{
    platform::StatusBar bar;
    bar.resize(800, 19);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    bar.setPanelText(0, "Sortierung läuft");
    bar.setPanelText(1, "100 Arrays");
    EXPECT_EQ(bar.panelText(0), "Sortierung läuft");
    EXPECT_EQ(bar.panelText(1), "100 Arrays");

    auto* grip = bar.findChild<QSizeGrip*>();
    ASSERT_NE(grip, nullptr);
    // At both widths, panel 0 keeps x 0 and a width of 350, the grip ends at the right edge, and
    // panel 1 fills the space up to the grip.
    for (const int width : {800, 1200}) {
        bar.resize(width, 19);
        EXPECT_EQ(grip->geometry().right(), width - 1);
        EXPECT_EQ(bar.panel(0)->x(), 0);
        EXPECT_EQ(bar.panel(0)->width(), 350);
        EXPECT_EQ(bar.panel(1)->x(), 350);
        EXPECT_EQ(bar.panel(1)->geometry().right(), grip->x() - 1) << width;
    }
    // Panel 0 is drawn as a sunken panel, and panel 1's text is left-aligned.
    EXPECT_EQ(bar.panel(0)->frameStyle(), QFrame::Panel | QFrame::Sunken);
    EXPECT_TRUE(bar.panel(1)->alignment() & Qt::AlignLeft);
}

} // namespace

/*
 * Checks how date and time texts, written by a layout's patterns, become month, day, hour, minute
 * and second. digitFilter is tested on its own first. readStampFields is then run over many
 * layouts, including quoted literals, designators glued to the hour, and multi-byte designators.
 * storeStamp keeps the reduced texts and fills one run's entry in the ArrayStore tables. Bad input
 * has to throw ConversionError naming the offending piece, and storeStamp must keep whatever it
 * wrote before the throw.
 */
#include "core/measuring/time_stamp.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using core::ConversionError;
using core::StampFields;
using core::TextLayout;

// One digitFilter case: the text, the number k of leading positions the filter walks, and the text
// expected afterwards.
struct FilterCase
{
    std::string text;
    int k;
    std::string expected;
};

class DigitFilterTest : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(DigitFilterTest, RemovesNonDigitsAtExaminedPositionsOnly)
{
    std::string text = GetParam().text;
    // The filter walks positions 1 to k. A removal pulls the next character into the current
    // position without examining it. In "9:05:07 AM" the blank is removed at position 6 and the A
    // slides there and stays; at 7 the M is removed, giving "90507A".
    core::digitFilter(text, GetParam().k);
    EXPECT_EQ(text, GetParam().expected);
}

// The empty text and a k of 0 come back unchanged. In the multi-byte case the first character is
// removed at position 1, and the second slides into that position and stays.
INSTANTIATE_TEST_SUITE_P(
    Texts, DigitFilterTest,
    ::testing::Values(FilterCase{"13.12.2024", 10, "13122024"},
                      // The A moves into an already examined position and stays.
                      FilterCase{"9:05:07 AM", 8, "90507A"},
                      FilterCase{"10:05:07 PM", 8, "100507P"},
                      // Multi-byte characters count as one position each.
                      FilterCase{"\xEC\x98\xA4\xED\x9B\x84 9:07:04", 8,
                                 "\xED\x9B\x84"
                                 "90704"},
                      FilterCase{"5.03.24 \xD0\xB3.", 10, "50324\xD0\xB3"}, FilterCase{"", 8, ""},
                      FilterCase{"a1", 0, "a1"}));

// One layout case. errorPiece is set only when readStampFields must throw, and then holds the
// exact piece the ConversionError names. expected is compared only when errorPiece is empty.
struct StampCase
{
    const char* name;
    TextLayout layout;
    std::string date;
    std::string time;
    StampFields expected; // when no error
    std::optional<std::string> errorPiece;
};

// Builds a TextLayout from the date and time patterns and the two designator texts, which default
// to AM and PM.
TextLayout layout(std::string date, std::string time, std::string am = "AM", std::string pm = "PM")
{
    return {std::move(date), std::move(time), std::move(am), std::move(pm)};
}

class ReadStampFieldsTest : public ::testing::TestWithParam<StampCase>
{
};

TEST_P(ReadStampFieldsTest, ReadsTheFieldsByTheLayout)
{
    const StampCase& c = GetParam();
    // The error has to carry the piece, and a message that quotes the piece in single quotes.
    if (c.errorPiece) {
        try {
            core::readStampFields(c.date, c.time, c.layout);
            FAIL() << "no ConversionError";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.piece(), *c.errorPiece);
            EXPECT_EQ(std::string(error.what()),
                      "'" + *c.errorPiece + "' ist kein g\xC3\xBCltiger Integerwert");
        }
        return;
    }
    // StampFields holds no year, so only these five fields are compared, even where a pattern has
    // a year.
    const StampFields f = core::readStampFields(c.date, c.time, c.layout);
    EXPECT_EQ(f.month, c.expected.month);
    EXPECT_EQ(f.day, c.expected.day);
    EXPECT_EQ(f.hour, c.expected.hour);
    EXPECT_EQ(f.minute, c.expected.minute);
    EXPECT_EQ(f.second, c.expected.second);
}

const std::string Korean = "yy. M. d.";
// Fields in the order month, day, hour, minute, second, so Dec13At21 is 13 December at 21:07:04.
const StampFields Dec13At21{12, 13, 21, 7, 4};
const StampFields Mar5At9{3, 5, 9, 7, 4};

// The hour is kept as written whatever the designator says: 9 PM gives 9 and 12 AM gives 12.
// Quoted text and letters without meaning in a pattern must match literally. The month is read
// before the day, so "x/y/24" names "x". A pattern without seconds, or an empty time, names the
// empty piece.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ReadStampFieldsTest,
    ::testing::Values(
        StampCase{"UsShort", layout("M/d/yy", "h:mm:ss AP"), "3/5/24", "9:07:04 PM", Mar5At9, {}},
        StampCase{"HourAsShownAtMidnight",
                  layout("M/d/yy", "h:mm:ss AP"),
                  "3/5/24",
                  "12:05:09 AM",
                  {3, 5, 12, 5, 9},
                  {}},
        StampCase{"HourAsShownAfterNoon",
                  layout("MM/dd/yy", "hh:mm:ss AP"),
                  "12/13/24",
                  "10:05:07 pm",
                  {12, 13, 10, 5, 7},
                  {}},
        StampCase{"German",
                  layout("dd.MM.yy", "HH:mm:ss"),
                  "13.12.24",
                  "00:05:09",
                  {12, 13, 0, 5, 9},
                  {}},
        StampCase{
            "YearFirst", layout("yyyy/MM/dd", "H.mm.ss"), "2024/12/13", "21.07.04", Dec13At21, {}},
        StampCase{
            "KoreanBefore",
            layout(Korean, "AP h:mm:ss", "\xEC\x98\xA4\xEC\xA0\x84", "\xEC\x98\xA4\xED\x9B\x84"),
            "24. 12. 13.",
            "\xEC\x98\xA4\xED\x9B\x84 9:07:04",
            {12, 13, 9, 7, 4},
            {}},
        StampCase{"HungarianStyle",
                  layout("yyyy. MM. dd.", "HH 'h' mm 'h' ss"),
                  "2024. 03. 05.",
                  "21 h 07 h 04",
                  {3, 5, 21, 7, 4},
                  {}},
        StampCase{"QuotedCyrillic",
                  layout("d.MM.yy '\xD0\xB3'.", "HH:mm:ss"),
                  "5.03.24 \xD0\xB3.",
                  "09:07:04",
                  Mar5At9,
                  {}},
        StampCase{
            "ChineseDesignatorGlued",
            layout("yyyy/M/d", "APh:mm:ss", "\xE4\xB8\x8A\xE5\x8D\x88", "\xE4\xB8\x8B\xE5\x8D\x88"),
            "2024/3/5",
            "\xE4\xB8\x8B\xE5\x8D\x88"
            "9:07:04",
            Mar5At9,
            {}},
        StampCase{"UnknownLetterIsLiteral",
                  layout("yyyy/MM/dd", "Bh:mm:ss"),
                  "2024/03/05",
                  "B9:07:04",
                  Mar5At9,
                  {}},
        StampCase{"DayFirstLongYear",
                  layout("dd/MM/yyyy", "hh:mm:ss AP"),
                  "05/03/2024",
                  "09:07:04 PM",
                  Mar5At9,
                  {}},
        StampCase{"Iso", layout("yyyy-MM-dd", "HH:mm:ss"), "2024-12-13", "21:07:04", Dec13At21, {}},
        StampCase{"FieldsWithoutSeparators",
                  layout("yyyyMMdd", "HHmmss"),
                  "20241213",
                  "210704",
                  Dec13At21,
                  {}},
        StampCase{
            "LettersGluedToSecond", layout("M/d/yy", "h:mm:ss"), "3/5/24", "9:05:7A", {}, "7A"},
        StampCase{"EmptyTime", layout("M/d/yy", "h:mm:ss"), "3/5/24", "", {}, ""},
        StampCase{"BadMonthComesFirst", layout("M/d/yy", "h:mm:ss"), "x/y/24", "", {}, "x"},
        StampCase{"FieldMissingFromPattern", layout("M/d/yy", "h:mm"), "3/5/24", "9:07", {}, ""},
        StampCase{"TooLargeForAnInteger",
                  layout("M/d/yy", "h:mm:ss"),
                  "3/5/24",
                  "9:07:99999999999",
                  {},
                  "99999999999"}),
    [](const ::testing::TestParamInfo<StampCase>& info) { return std::string(info.param.name); });

// Each test gets a new ArrayStore, whose tables read 0 at runs never stamped.
class StoreStampTest : public ::testing::Test
{
protected:
    std::unique_ptr<core::ArrayStore> store = std::make_unique<core::ArrayStore>();
    const TextLayout us = layout("M/d/yyyy", "h:mm:ss AP");
};

TEST_F(StoreStampTest, BeginAndEndGoToTheirOwnTextsAndTablesAtTheRun)
{
    // Begin and End write to separate texts and tables at the same run, 7. The texts match
    // digitFilter with 10 positions for the date and 8 for the time, so "9:07:04 PM" becomes
    // "90704P".
    core::storeStamp(*store, core::StampKind::Begin, 7, "3/5/2024", "9:07:04 PM", us);
    core::storeStamp(*store, core::StampKind::End, 7, "12/13/2024", "10:05:09 AM", us);

    EXPECT_EQ(store->DateBegins, "352024");
    EXPECT_EQ(store->TimeBegins, "90704P");
    EXPECT_EQ(store->DateEnd, "12132024");
    EXPECT_EQ(store->TimeEnd, "100509A");
    const std::vector<int> begins{store->MonthBegins(7), store->DayBegins(7), store->HourBegins(7),
                                  store->MinuteBegins(7), store->SecondBegins(7)};
    const std::vector<int> ends{store->MonthEnd(7), store->DayEnd(7), store->HourEnd(7),
                                store->MinuteEnd(7), store->SecondEnd(7)};
    EXPECT_EQ(begins, (std::vector<int>{3, 5, 9, 7, 4}));
    EXPECT_EQ(ends, (std::vector<int>{12, 13, 10, 5, 9}));
    // Runs 6 and 8 stay 0, because only the given run's entry is written.
    EXPECT_EQ(store->MonthBegins(6), 0);
    EXPECT_EQ(store->MonthBegins(8), 0);
}

TEST_F(StoreStampTest, BadFieldKeepsEarlierFieldsAndTextsAndLeavesTheRest)
{
    // A sentinel second shows that the field which fails to convert is not overwritten.
    store->SecondEnd(2) = 42;
    try {
        core::storeStamp(*store, core::StampKind::End, 2, "3/5/2024", "9:05:7A",
                         layout("M/d/yyyy", "h:mm:ss"));
        FAIL() << "no ConversionError";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.piece(), "7A");
    }
    // The texts and the four fields read before the bad second are already stored when the error
    // is thrown; "9:05:7A" reduces to "9057".
    EXPECT_EQ(store->DateEnd, "352024");
    EXPECT_EQ(store->TimeEnd, "9057");
    EXPECT_EQ(store->MonthEnd(2), 3);
    EXPECT_EQ(store->DayEnd(2), 5);
    EXPECT_EQ(store->HourEnd(2), 9);
    EXPECT_EQ(store->MinuteEnd(2), 5);
    EXPECT_EQ(store->SecondEnd(2), 42);
}

} // namespace

// Date and time texts: the layouts real locales give, and their texts with ASCII digits.
#include "platform/date_time_texts.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// The days and months of March 5 have one digit, so d and M come out differently from dd and MM.
// December 13 has two digits, so it shows the full width either way.
const QDate march(2024, 3, 5);
const QDate december(2024, 12, 13);
const QTime evening(21, 7, 4);
// Hour 0 shows how a twelve-hour layout maps midnight to 12 and how H or HH writes 0.
const QTime midnight(0, 5, 9);

// Expected UTF-8 texts for one locale: both dates and both times, in the order of the constants
// above.
struct LocaleCase
{
    const char* locale; // "C" for the C locale
    const char* marchText;
    const char* decemberText;
    const char* eveningText;
    const char* midnightText;
};

// The name "C" selects QLocale::c(). Any other name is parsed as a locale name.
QLocale localeOf(const char* name)
{
    return qstrcmp(name, "C") == 0 ? QLocale::c() : QLocale(QString::fromLatin1(name));
}

class LocaleTextTest : public testing::TestWithParam<LocaleCase>
{
};

TEST_P(LocaleTextTest, TextsAsTheLocaleWritesThem)
{
    const LocaleCase& c = GetParam();
    // A single layout from the locale drives both formatDate and formatTime, so each row tests the
    // date and time patterns together.
    const platform::DateTimeLayout layout = platform::layoutForLocale(localeOf(c.locale));
    EXPECT_EQ(platform::formatDate(march, layout), QString::fromUtf8(c.marchText));
    EXPECT_EQ(platform::formatDate(december, layout), QString::fromUtf8(c.decemberText));
    EXPECT_EQ(platform::formatTime(evening, layout), QString::fromUtf8(c.eveningText));
    EXPECT_EQ(platform::formatTime(midnight, layout), QString::fromUtf8(c.midnightText));
}

// Each instance is named after its locale string. For en_US, midnight 0:05:09 comes out as
// "12:05:09 AM" because twelve-hour hours map 0 to 12. For fr_CA, "21 h 07 h 04" repeats the
// hour-minute literal before the seconds.
INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleTextTest,
    testing::Values(
        LocaleCase{"en_US", "3/5/24", "12/13/24", "9:07:04 PM", "12:05:09 AM"},
        LocaleCase{"en_GB", "05/03/2024", "13/12/2024", "21:07:04", "00:05:09"},
        LocaleCase{"de_DE", "05.03.24", "13.12.24", "21:07:04", "00:05:09"},
        LocaleCase{"ja_JP", "2024/03/05", "2024/12/13", "21:07:04", "0:05:09"},
        LocaleCase{"ko_KR", "24. 3. 5.", "24. 12. 13.", "오후 9:07:04", "오전 12:05:09"},
        LocaleCase{"zh_HK", "5/3/2024", "13/12/2024", "下午9:07:04", "上午12:05:09"},
        LocaleCase{"hu_HU", "2024. 03. 05.", "2024. 12. 13.", "21:07:04", "0:05:09"},
        LocaleCase{"fi_FI", "5.3.2024", "13.12.2024", "21.07.04", "0.05.09"},
        LocaleCase{"fr_CA", "2024-03-05", "2024-12-13", "21 h 07 h 04", "00 h 05 h 09"},
        LocaleCase{"gu_IN", "5/3/24", "13/12/24", "09:07:04 PM", "12:05:09 AM"},
        // The short date format is "d.MM.yy 'г'.": the literal suffix belongs to the date.
        LocaleCase{"bg_BG", "5.03.24 г.", "13.12.24 г.", "21:07:04", "0:05:09"},
        LocaleCase{"C", "03/05/24", "12/13/24", "21:07:04", "00:05:09"}),
    [](const auto& info) { return std::string(info.param.locale); });

// A locale name and the long time pattern its layout must carry.
struct PatternCase
{
    const char* locale;
    const char* timePattern;
};

class LocaleLayoutTest : public testing::TestWithParam<PatternCase>
{
};

// Seconds are added to each locale's short time format, keeping its separators, literals and
// designator position. For example, ko_KR puts "AP" first, and ee_GH keeps the quoted 'ga' between
// the designator and the hour.
TEST_P(LocaleLayoutTest, LongTimeIsBuiltFromTheShortTimeFormat)
{
    const platform::DateTimeLayout layout = platform::layoutForLocale(localeOf(GetParam().locale));
    EXPECT_EQ(layout.timePattern, QString::fromUtf8(GetParam().timePattern));
}

// zh_TW's "h:mm:ss" has no designator, so by the HourWithoutDesignatorIs24 case below its hour is
// written in 24-hour form.
INSTANTIATE_TEST_SUITE_P(
    Shapes, LocaleLayoutTest,
    testing::Values(PatternCase{"en_US", "h:mm:ss AP"}, PatternCase{"ko_KR", "AP h:mm:ss"},
                    PatternCase{"zh_HK", "APh:mm:ss"}, PatternCase{"ee_GH", "AP 'ga' h:mm:ss"},
                    PatternCase{"fr_CA", "HH 'h' mm 'h' ss"}, PatternCase{"bg_BG", "H:mm:ss"},
                    PatternCase{"yo_NG", "H:mm:ss"}, PatternCase{"kn_IN", "hh:mm:ss AP"},
                    PatternCase{"zh_TW", "h:mm:ss"}, PatternCase{"C", "HH:mm:ss"}),
    [](const auto& info) { return std::string(info.param.locale); });

// The layout holds the texts as the "AP" pattern shows them (the locale writes them in lower
// case), so the stamp reader finds them byte for byte.
TEST(LayoutForLocale, TakesTheDesignatorTextsOfTheLocale)
{
    const platform::DateTimeLayout layout = platform::layoutForLocale(QLocale("sq_AL"));
    // sq_AL provides upper-case designator texts, and the layout must hold them exactly.
    EXPECT_EQ(layout.amText, "E PARADITES");
    EXPECT_EQ(layout.pmText, "E PASDITES");
    // At 21:07:04 formatTime picks the PM text.
    EXPECT_EQ(platform::formatTime(evening, layout), "9:07:04 E PASDITES");
}

TEST(FormatDateTime, WritesAsciiDigitsWhateverTheLocale)
{
    // These locales write digits in their own scripts, and the texts must still use ASCII digits.
    for (const char* name : {"ar_EG", "fa_IR", "mr_IN", "bn_BD"}) {
        const platform::DateTimeLayout layout = platform::layoutForLocale(QLocale(name));
        const QString text =
            platform::formatDate(december, layout) + platform::formatTime(evening, layout);
        for (const QChar c : text)
            EXPECT_FALSE(c.isDigit() && c.unicode() > 127) << name << ": " << text.toStdString();
        // "13" is the day and "07" the minutes, so the digits are still present after conversion,
        // not just missing.
        EXPECT_TRUE(text.contains("13")) << name;
        EXPECT_TRUE(text.contains("07")) << name;
    }
}

// A test name, a time pattern, the time to format, and the expected text.
struct FormatCase
{
    const char* name;
    const char* pattern;
    QTime time;
    const char* expected;
};

class FormatTimeTest : public testing::TestWithParam<FormatCase>
{
};

TEST_P(FormatTimeTest, PatternLetters)
{
    const FormatCase& c = GetParam();
    // Fields in order are date pattern, time pattern, AM text, PM text. "Vm" is the AM text and
    // "Nm" the PM text, which lets each case show whether AP, ap or A changed their case.
    const platform::DateTimeLayout layout{"", QString::fromUtf8(c.pattern), "Vm", "Nm"};
    EXPECT_EQ(platform::formatTime(c.time, layout), QString::fromUtf8(c.expected));
}

// At noon, 12:00:01 is PM and stays hour 12. In the EscapedQuote case, "HH" gives 09, then the
// quoted part turns each '' into a quote around h, and the '' outside quotes gives one more quote.
// The result is "09'h' '".
INSTANTIATE_TEST_SUITE_P(
    Letters, FormatTimeTest,
    testing::Values(FormatCase{"TwelveHourNoon", "h:mm:ss AP", QTime(12, 0, 1), "12:00:01 NM"},
                    FormatCase{"LowerDesignator", "hh:mm ap", QTime(13, 5, 0), "01:05 nm"},
                    FormatCase{"SingleLetterDesignator", "h A", QTime(1, 0, 0), "1 VM"},
                    FormatCase{"HourWithoutDesignatorIs24", "h:m:s", QTime(13, 5, 9), "13:5:9"},
                    FormatCase{"QuotedLetters", "H 'Uhr' mm", QTime(9, 5, 0), "9 Uhr 05"},
                    FormatCase{"EscapedQuote", "HH'''h''' ''", QTime(9, 5, 0), "09'h' '"},
                    FormatCase{"UnknownLetterIsLiteral", "BH:mm", QTime(21, 7, 0), "B21:07"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormatDate, YearRuns)
{
    // y and yyyy both write the full year, yy only its last two digits, and d and M have no
    // padding.
    const platform::DateTimeLayout layout{"y|yy|yyyy|d.M.|dd.MM.", "", "", ""};
    EXPECT_EQ(platform::formatDate(QDate(2007, 1, 2), layout), "2007|07|2007|2.1.|02.01.");
}

TEST(DateTimeTexts, EachTextReadsTheClockOnce)
{
    // Counts how many times the clock callable runs.
    int readings = 0;
    const QDateTime instant(december, evening);
    // DateTimeTexts holds a clock callable and a layout and formats whatever the clock returns at
    // the moment of each call.
    platform::DateTimeTexts texts(
        [&] {
            ++readings;
            return instant;
        },
        platform::layoutForLocale(QLocale("de_DE")));
    EXPECT_EQ(texts.dateText(), "13.12.24");
    EXPECT_EQ(readings, 1);
    EXPECT_EQ(texts.timeText(), "21:07:04");
    // The second text reads the clock again rather than reusing the first reading.
    EXPECT_EQ(readings, 2);
}

// Qt reads the locale settings once per process, so the system layout is read by a child:
// this test program started again with another environment and the probe below.
TEST(SystemLayoutProbe, DISABLED_Print)
{
    // The patterns are wrapped in LAYOUT<...|...> so the parent can find them within the test
    // framework's output.
    const platform::DateTimeLayout layout = platform::systemLayout();
    std::printf("LAYOUT<%s|%s>\n", qPrintable(layout.datePattern), qPrintable(layout.timePattern));
}

// Runs the probe in a child process whose environment has only the given locale settings and
// returns the "date|time" patterns it prints.
QString systemLayoutWith(const QStringList& settings)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removes every locale variable first, so inherited settings cannot decide the outcome.
    for (const char* name : {"LC_ALL", "LC_TIME", "LC_MESSAGES", "LANG", "LANGUAGE"})
        environment.remove(QString::fromLatin1(name));
    for (const QString& setting : settings)
        environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
    // The offscreen platform lets the child start without a display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess child;
    child.setProcessEnvironment(environment);
    // Restarts this same test binary and runs only the disabled probe.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=SystemLayoutProbe.*"});
    if (!child.waitForFinished(30000))
        return "timeout";
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    const qsizetype from = out.indexOf("LAYOUT<");
    // Skips the 7 characters of "LAYOUT<" and ends at the next '>'. For example,
    // "LAYOUT<dd.MM.yy|HH:mm:ss>" yields "dd.MM.yy|HH:mm:ss". Without the marker the whole output
    // is returned, so a failure shows it.
    return from < 0 ? out : out.mid(from + 7, out.indexOf('>', from) - from - 7);
}

struct SystemCase
{
    const char* name;
    QStringList settings;
    const char* layout;
};

class SystemLayoutTest : public testing::TestWithParam<SystemCase>
{
};

TEST_P(SystemLayoutTest, FollowsLcAllThenLcTimeThenLang)
{
    EXPECT_EQ(systemLayoutWith(GetParam().settings), QString::fromUtf8(GetParam().layout));
}

// With nothing set, or with C, C.UTF-8 or POSIX, the C layout is used. LC_ALL outranks LC_TIME and
// LANG, and LC_TIME outranks LANG. This holds even when LC_ALL=POSIX and LANG is German.
INSTANTIATE_TEST_SUITE_P(
    Environment, SystemLayoutTest,
    testing::Values(
        SystemCase{"Nothing", {}, "MM/dd/yy|HH:mm:ss"},
        SystemCase{"LangC", {"LANG=C"}, "MM/dd/yy|HH:mm:ss"},
        SystemCase{"LangCUtf8", {"LANG=C.UTF-8"}, "MM/dd/yy|HH:mm:ss"},
        SystemCase{"LcAllPosix", {"LC_ALL=POSIX", "LANG=de_DE.UTF-8"}, "MM/dd/yy|HH:mm:ss"},
        SystemCase{"Lang", {"LANG=en_US.UTF-8"}, "M/d/yy|h:mm:ss AP"},
        SystemCase{
            "LcTimeOverLang", {"LANG=en_US.UTF-8", "LC_TIME=de_DE.UTF-8"}, "dd.MM.yy|HH:mm:ss"},
        SystemCase{
            "LcAllOverLcTime", {"LC_ALL=fi_FI.UTF-8", "LC_TIME=de_DE.UTF-8"}, "d.M.yyyy|H.mm.ss"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

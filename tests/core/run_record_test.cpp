// How runs are written: CSV fields, durations in microseconds and ISO 8601 local stamps.
#include "core/measuring/run_record.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <utility>

namespace {

TEST(FieldFormatTest, QuotesOnlyWhereRfc4180AsksAndKeepsAPointAsDecimalSeparator)
{
    // Each pair is the input text and the field expected; a comma, a double quote or a line break
    // makes the field quoted, and an inner quote is doubled.
    const std::pair<const char*, const char*> fields[] = {
        {"bubble", "bubble"},
        {"a,b", "\"a,b\""},
        {"sag \"ja\"", "\"sag \"\"ja\"\"\""},
        {"zwei\nZeilen", "\"zwei\nZeilen\""},
    };
    for (const auto& [text, field] : fields)
        EXPECT_EQ(core::csvField(text), field);

    // Integer nanoseconds become microseconds with exactly three decimals, so 123456789 ns gives
    // 123456.789.
    const std::pair<std::int64_t, const char*> durations[] = {
        {0, "0.000"}, {7, "0.007"}, {999, "0.999"}, {1000, "1.000"}, {123456789, "123456.789"}};
    for (const auto& [nanoseconds, text] : durations)
        EXPECT_EQ(core::microseconds(nanoseconds), text);
    // A fractional input is rounded at the third decimal: 1.2345678 µs shows as 1.235.
    EXPECT_EQ(core::microseconds(1234.5678), "1.235");
}

// Local time with milliseconds and the offset that applied at that moment, in winter and in
// summer.
TEST(FieldFormatTest, StampsAreIsoLocalTimeWithMillisecondsAndOffset)
{
    const char* previous = std::getenv("TZ");
    // The old value is copied before setenv, which may invalidate the pointer getenv returned; it
    // is restored at the end so later tests keep the process's zone.
    const std::string saved = previous ? previous : "";
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
    using namespace std::chrono;
    const sys_days winter = 2026y / December / 17;
    const sys_days summer = 2026y / July / 1;
    EXPECT_EQ(core::isoLocalTime(winter + 8h + 5min + 7s + 123ms), "2026-12-17T09:05:07.123+01:00");
    // Midnight UTC plus 23:59:59 falls in summer time at +02:00, so the local stamp rolls over to
    // the next day.
    EXPECT_EQ(core::isoLocalTime(summer + 23h + 59min + 59s + 4ms),
              "2026-07-02T01:59:59.004+02:00");
    if (previous)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

} // namespace

// Every locale Qt knows: the texts the program writes for a sort run's stamp read back as the
// month, day, hour as shown, minute and second they were written from.
#include "core/measuring/time_stamp.h"
#include "platform/date_time_texts.h"

#include <QList>
#include <QLocale>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

struct Instant
{
    QTime time;
    int twelveHourShown; // the hour a 12-hour clock shows
};

// Midnight and noon show 12 on a 12-hour clock; the evening shows the same digit as the
// morning, so a reading that mixes up the clocks is caught both ways.
const Instant instants[] = {
    {QTime(0, 5, 9), 12},
    {QTime(9, 7, 4), 9},
    {QTime(12, 0, 0), 12},
    {QTime(21, 7, 4), 9},
};
const QDate dates[] = {QDate(2024, 3, 5), QDate(2024, 12, 13)};

// Whether the pattern has a designator (AP, ap, A, a) outside quoted text.
bool isTwelveHour(const QString& pattern)
{
    bool inQuotes = false;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('\''))
            inQuotes = !inQuotes; // a doubled quote toggles twice and changes nothing
        else if (!inQuotes && (c == QLatin1Char('a') || c == QLatin1Char('A')))
            return true;
    }
    return false;
}

core::TextLayout textLayout(const platform::DateTimeLayout& layout)
{
    return {layout.datePattern.toStdString(), layout.timePattern.toStdString(),
            layout.amText.toStdString(), layout.pmText.toStdString()};
}

// Language, script and territory: name() alone does not tell sr_Cyrl_RS from sr_Latn_RS.
QString localeName(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return QStringLiteral("C");
    return QLocale::languageToCode(locale.language()) + '_' +
           QLocale::scriptToCode(locale.script()) + '_' +
           QLocale::territoryToCode(locale.territory());
}

QString fieldsText(const core::StampFields& fields)
{
    return QStringLiteral("month %1 day %2 hour %3 minute %4 second %5")
        .arg(fields.month)
        .arg(fields.day)
        .arg(fields.hour)
        .arg(fields.minute)
        .arg(fields.second);
}

TEST(EveryLocale, StampReadsBackWhatTheTextsShow)
{
    QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    locales.append(QLocale::c());
    ASSERT_GT(locales.size(), 500); // the test is only as good as the list it walks

    QStringList failures;
    for (const QLocale& locale : locales) {
        const platform::DateTimeLayout layout = platform::layoutForLocale(locale);
        const core::TextLayout text = textLayout(layout);
        const bool twelveHour = isTwelveHour(layout.timePattern);
        for (const QDate& date : dates) {
            for (const Instant& instant : instants) {
                const QString dateText = platform::formatDate(date, layout);
                const QString timeText = platform::formatTime(instant.time, layout);
                const core::StampFields expected{date.month(), date.day(),
                                                 twelveHour ? instant.twelveHourShown
                                                            : instant.time.hour(),
                                                 instant.time.minute(), instant.time.second()};
                QString read;
                try {
                    const core::StampFields fields =
                        core::readStampFields(dateText.toStdString(), timeText.toStdString(), text);
                    if (fieldsText(fields) == fieldsText(expected))
                        continue;
                    read = fieldsText(fields);
                } catch (const core::ConversionError& error) {
                    read = QStringLiteral("ConversionError on '%1'")
                               .arg(QString::fromStdString(error.piece()));
                }
                failures << QStringLiteral("%1 [%2 | %3] \"%4\" \"%5\": read %6, want %7")
                                .arg(localeName(locale), layout.datePattern, layout.timePattern,
                                     dateText, timeText, read, fieldsText(expected));
            }
        }
    }
    EXPECT_TRUE(failures.isEmpty())
        << failures.size() << " of " << locales.size() * std::size(dates) * std::size(instants)
        << " stamps read wrong:\n"
        << failures.join('\n').toStdString();
}

} // namespace

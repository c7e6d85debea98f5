#include "platform/date_time_texts.h"

#include <QList>
#include <optional>

namespace platform {

namespace {

// One piece of a Qt date/time pattern: a field (a run of one letter, or AP/ap/A/a), a quoted
// literal or a run of other characters. raw keeps the piece as written in the pattern, text
// is what a literal piece stands for.
struct Token
{
    enum class Kind { Field, Quoted, Other };
    Kind kind;
    QString raw;
    QString text;
};

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

QList<Token> tokenize(const QString& pattern)
{
    QList<Token> tokens;
    int i = 0;
    const int n = int(pattern.size());
    while (i < n) {
        const QChar c = pattern.at(i);
        int end = i + 1;
        Token::Kind kind = Token::Kind::Other;
        QString text;
        if (c == QLatin1Char('\'') && end < n && pattern.at(end) == QLatin1Char('\'')) {
            // '' outside quotes is a quote character.
            kind = Token::Kind::Quoted;
            text = QStringLiteral("'");
            ++end;
        } else if (c == QLatin1Char('\'')) {
            kind = Token::Kind::Quoted;
            // '' inside quotes is an escaped quote; an unclosed quote runs to the end.
            while (end < n) {
                if (pattern.at(end) == QLatin1Char('\'')) {
                    if (end + 1 < n && pattern.at(end + 1) == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        end += 2;
                        continue;
                    }
                    ++end;
                    break;
                }
                text += pattern.at(end);
                ++end;
            }
        } else if (isAsciiLetter(c)) {
            kind = Token::Kind::Field;
            if ((c == QLatin1Char('A') || c == QLatin1Char('a')) && end < n &&
                pattern.at(end).toLower() == QLatin1Char('p'))
                ++end;
            else if (c != QLatin1Char('A') && c != QLatin1Char('a'))
                while (end < n && pattern.at(end) == c)
                    ++end;
        } else {
            while (end < n && pattern.at(end) != QLatin1Char('\'') &&
                   !isAsciiLetter(pattern.at(end)))
                ++end;
        }
        const QString raw = pattern.mid(i, end - i);
        tokens.append({kind, raw, kind == Token::Kind::Other ? raw : text});
        i = end;
    }
    return tokens;
}

bool isDesignator(const Token& token)
{
    return token.kind == Token::Kind::Field && token.raw.at(0).toLower() == QLatin1Char('a');
}

bool isField(const Token& token, char letter)
{
    return token.kind == Token::Kind::Field && token.raw.at(0) == QLatin1Char(letter);
}

bool isHour(const Token& token)
{
    return (isField(token, 'h') || isField(token, 'H')) && token.raw.size() <= 2;
}

bool isTimeField(const Token& token)
{
    return isHour(token) || isField(token, 'm') || isField(token, 's');
}

// The text a run of literal tokens stands for.
QString literalText(const QList<Token>& tokens, qsizetype from, qsizetype to)
{
    QString text;
    for (qsizetype k = from; k < to; ++k)
        text += tokens.at(k).kind == Token::Kind::Field ? tokens.at(k).raw : tokens.at(k).text;
    return text;
}

// Literal text in pattern form: letters quoted, quotes doubled, everything else as it is.
QString quoted(const QString& literal)
{
    QString pattern;
    bool open = false;
    for (const QChar c : literal) {
        const bool quote = c == QLatin1Char('\'');
        const bool letter = c.isLetter();
        if (letter && !open) {
            pattern += QLatin1Char('\'');
            open = true;
        } else if (!letter && open) {
            pattern += QLatin1Char('\'');
            open = false;
        }
        pattern += quote ? QStringLiteral("''") : QString(c);
    }
    if (open)
        pattern += QLatin1Char('\'');
    return pattern;
}

QString buildTimePattern(const QString& shortTime)
{
    const QList<Token> tokens = tokenize(shortTime);
    qsizetype hour = -1;
    for (qsizetype k = 0; k < tokens.size() && hour < 0; ++k)
        if (isHour(tokens.at(k)))
            hour = k;
    if (hour < 0)
        return QStringLiteral("HH:mm:ss");

    qsizetype minute = -1;
    for (qsizetype k = hour + 1; k < tokens.size() && minute < 0; ++k)
        if (isField(tokens.at(k), 'm'))
            minute = k;
    const QString separator =
        minute < 0 ? QStringLiteral(":") : literalText(tokens, hour + 1, minute);

    qsizetype designator = -1;
    for (qsizetype k = 0; k < tokens.size() && designator < 0; ++k)
        if (isDesignator(tokens.at(k)))
            designator = k;

    const QString clock = tokens.at(hour).raw + quoted(separator) + QStringLiteral("mm") +
                          quoted(separator) + QStringLiteral("ss");
    if (designator < 0)
        return clock;
    const QString ap = tokens.at(designator).raw;
    if (designator < hour) {
        // The glue runs from the designator to the first time field after it.
        qsizetype next = designator + 1;
        while (next < tokens.size() && !isTimeField(tokens.at(next)))
            ++next;
        return ap + quoted(literalText(tokens, designator + 1, next)) + clock;
    }
    qsizetype previous = designator - 1;
    while (previous > hour && !isTimeField(tokens.at(previous)))
        --previous;
    return clock + quoted(literalText(tokens, previous + 1, designator)) + ap;
}

// A designator text as its pattern letter shows it: AP and A upper-case the text, ap and a
// lower-case it, by Unicode's rules.
QString shownDesignator(const QString& text, QChar letter)
{
    return letter == QLatin1Char('A') ? text.toUpper() : text.toLower();
}

QString padded(int value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

bool hasDesignator(const QList<Token>& tokens)
{
    for (const Token& token : tokens)
        if (isDesignator(token))
            return true;
    return false;
}

// Writes the date and time fields the pattern names, with ASCII digits; letters without a
// meaning here are written as they stand.
QString format(const QString& pattern, const std::optional<QDate>& date,
               const std::optional<QTime>& time, const DateTimeLayout& layout)
{
    const QList<Token> tokens = tokenize(pattern);
    const bool twelveHour = hasDesignator(tokens);
    QString text;
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        const Token& token = tokens.at(k);
        if (token.kind != Token::Kind::Field) {
            text += token.text;
            continue;
        }
        const QChar letter = token.raw.at(0);
        const int width = int(token.raw.size());
        const int pad = width >= 2 ? 2 : 1;
        if (date && letter == QLatin1Char('d')) {
            text += padded(date->day(), pad);
        } else if (date && letter == QLatin1Char('M')) {
            text += padded(date->month(), pad);
        } else if (date && letter == QLatin1Char('y')) {
            if (width == 2)
                text += padded(date->year() % 100, 2);
            else
                text += padded(date->year(), width >= 4 ? 4 : 1);
        } else if (time && letter == QLatin1Char('h')) {
            int hour = time->hour();
            if (twelveHour) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            text += padded(hour, pad);
        } else if (time && letter == QLatin1Char('H')) {
            text += padded(time->hour(), pad);
        } else if (time && letter == QLatin1Char('m')) {
            text += padded(time->minute(), pad);
        } else if (time && letter == QLatin1Char('s')) {
            text += padded(time->second(), pad);
        } else if (time && isDesignator(token)) {
            text += shownDesignator(time->hour() < 12 ? layout.amText : layout.pmText, letter);
        } else {
            text += token.raw;
        }
    }
    return text;
}

} // namespace

DateTimeLayout layoutForLocale(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return {QStringLiteral("MM/dd/yy"), QStringLiteral("HH:mm:ss"), QStringLiteral("AM"),
                QStringLiteral("PM")};
    DateTimeLayout layout{locale.dateFormat(QLocale::ShortFormat),
                          buildTimePattern(locale.timeFormat(QLocale::ShortFormat)),
                          locale.amText(), locale.pmText()};
    // The layout carries the designator texts as the time text shows them. The stamp reader
    // knows no case but ASCII's: told "ŋdi", it does not find the "ŊDI" that an AP pattern
    // writes, and where the designator comes first (ee_GH "AP 'ga' h:mm:ss") it then reads
    // the designator as the hour. Cased already, the texts match byte for byte, and writing
    // them through the pattern again leaves them as they are.
    for (const Token& token : tokenize(layout.timePattern)) {
        if (isDesignator(token)) {
            layout.amText = shownDesignator(layout.amText, token.raw.at(0));
            layout.pmText = shownDesignator(layout.pmText, token.raw.at(0));
            break;
        }
    }
    return layout;
}

DateTimeLayout systemLayout()
{
    // Qt takes the formats from the first of these that is set; C and POSIX name no locale
    // of their own, so the program's fixed layout applies.
    QString setting;
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        setting = qEnvironmentVariable(name);
        if (!setting.isEmpty())
            break;
    }
    if (setting.isEmpty() || setting == QLatin1String("C") || setting == QLatin1String("POSIX") ||
        setting.startsWith(QLatin1String("C.")))
        return layoutForLocale(QLocale::c());
    return layoutForLocale(QLocale::system());
}

QString formatDate(const QDate& date, const DateTimeLayout& layout)
{
    return format(layout.datePattern, date, std::nullopt, layout);
}

QString formatTime(const QTime& time, const DateTimeLayout& layout)
{
    return format(layout.timePattern, std::nullopt, time, layout);
}

DateTimeTexts::DateTimeTexts() : DateTimeTexts(&QDateTime::currentDateTime, systemLayout())
{}

DateTimeTexts::DateTimeTexts(Clock clock, DateTimeLayout layout)
    : m_clock(std::move(clock)), m_layout(std::move(layout))
{}

QString DateTimeTexts::dateText() const
{
    return formatDate(m_clock().date(), m_layout);
}

QString DateTimeTexts::timeText() const
{
    return formatTime(m_clock().time(), m_layout);
}

} // namespace platform

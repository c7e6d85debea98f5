#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <functional>

namespace platform {

// How the date and time texts are written, in Qt's pattern letters (d dd M MM yy yyyy, h hh
// H HH m mm s ss, AP ap; text in single quotes is literal, other characters are literal).
struct DateTimeLayout
{
    QString datePattern; // the short date layout, e.g. "dd.MM.yy"
    QString timePattern; // the long time layout, e.g. "HH:mm:ss" or "h:mm:ss AP"
    QString amText;      // morning designator, e.g. "AM"
    QString pmText;      // afternoon designator

    friend bool operator==(const DateTimeLayout&, const DateTimeLayout&) = default;
};

// The program's layouts for a locale: its short date format, and a long time built from its
// short time format (hour as the locale writes it, two-digit minutes and seconds, its time
// separator, its designator before or after the time), and its designator texts in the case
// the time text shows them (upper case for AP). The C/POSIX locale gets "MM/dd/yy" and
// "HH:mm:ss".
DateTimeLayout layoutForLocale(const QLocale& locale);
// The layout of the user's settings (LC_ALL, else LC_TIME, else LANG).
DateTimeLayout systemLayout();

// The texts of a date and a time in a layout, always with ASCII digits.
QString formatDate(const QDate& date, const DateTimeLayout& layout);
QString formatTime(const QTime& time, const DateTimeLayout& layout);

// Local date and time texts of the clock, each a reading of the clock of its own. Tests give
// a clock and a layout of their own.
class DateTimeTexts
{
public:
    using Clock = std::function<QDateTime()>;

    DateTimeTexts(); // the system clock and systemLayout()
    DateTimeTexts(Clock clock, DateTimeLayout layout);

    const DateTimeLayout& layout() const { return m_layout; }
    void setLayout(const DateTimeLayout& layout) { m_layout = layout; }
    void setClock(Clock clock) { m_clock = std::move(clock); }

    QString dateText() const;
    QString timeText() const;

private:
    Clock m_clock;
    DateTimeLayout m_layout;
};

} // namespace platform

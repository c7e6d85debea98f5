#pragma once

#include <QLocale>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>

// Numbers as a German reader expects them, whatever the system's language: decimal comma,
// full stops between thousands.
namespace german_numbers {

inline const QLocale& locale()
{
    static const QLocale german(QLocale::German, QLocale::Germany);
    return german;
}

// Three significant digits, with at most maxDecimals decimals: 258, 12,3, 0,0512.
inline QString significant(double value, int maxDecimals)
{
    const int decimals =
        value > 0 ? std::clamp(2 - int(std::floor(std::log10(value))), 0, maxDecimals) : 0;
    return locale().toString(value, 'f', decimals);
}

// A duration in nanoseconds as milliseconds, without the unit; short runs keep their digits.
inline QString milliseconds(double nanoseconds)
{
    return significant(nanoseconds / 1e6, 6);
}

inline QString integer(std::uint64_t value)
{
    return locale().toString(static_cast<qulonglong>(value));
}

} // namespace german_numbers

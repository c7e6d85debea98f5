/*
 * Writes numbers and durations the German way, with a dot between groups of three digits and a
 * comma before the decimals. The duration functions pick a unit first and build on germanNumber.
 */
#include "core/german_text.h"

#include "core/run_record.h"

#include <array>
#include <cmath>

namespace core {

// Formats the absolute value, inserts a dot wherever the remaining digit count is a multiple of
// three, and swaps the point for a comma: 1234567.891 with 2 decimals gives "1.234.567,89". The
// minus is added only when a nonzero digit remains, so -0.001 gives "0,00".
std::string germanNumber(double value, int decimals)
{
    const std::string digits = fixedNumber(std::abs(value), decimals);
    const std::size_t point = digits.find('.');
    const std::string whole = digits.substr(0, point);
    std::string out = value < 0 && digits.find_first_not_of("0.") != std::string::npos ? "-" : "";
    for (std::size_t k = 0; k < whole.size(); ++k) {
        if (k > 0 && (whole.size() - k) % 3 == 0)
            out += '.';
        out += whole[k];
    }
    if (point != std::string::npos)
        out += "," + digits.substr(point + 1);
    return out;
}

// Only text with a comma loses trailing zeros, so "100" stays, "1,50" becomes "1,5" and "2,00"
// becomes "2".
std::string trimmedNumber(std::string text)
{
    if (text.find(',') == std::string::npos)
        return text;
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == ',')
        text.pop_back();
    return text;
}

// The 0.9995 factor moves values that would round up to 1000 of a smaller unit into the larger
// one: 999.6 ns becomes 1,00 µs.
DurationUnit durationUnit(double nanoseconds)
{
    static constexpr std::array<DurationUnit, 4> Units = {
        {{1e9, "s"}, {1e6, "ms"}, {1e3, "µs"}, {1, "ns"}}};
    for (const DurationUnit& unit : Units)
        if (nanoseconds >= unit.nanoseconds * 0.9995)
            return unit;
    return Units.back();
}

std::string durationText(double nanoseconds)
{
    const DurationUnit unit = durationUnit(nanoseconds);
    const double value = nanoseconds / unit.nanoseconds;
    // Three significant digits: 1,23, 12,3 or 123.
    const int decimals = value < 9.995 ? 2 : value < 99.95 ? 1 : 0;
    return germanNumber(value, decimals) + "\u00a0" + unit.name;
}

std::string durationTick(double nanoseconds, DurationUnit unit)
{
    return trimmedNumber(germanNumber(nanoseconds / unit.nanoseconds, 2)) + "\u00a0" + unit.name;
}

} // namespace core

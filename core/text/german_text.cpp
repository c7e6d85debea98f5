/*
 * Formats numbers and durations in German style without depending on the locale. fixedNumber
 * supplies a digit string with a '.' point, and germanNumber regroups it with '.' thousands
 * separators and a ',' decimal comma. The duration functions choose a unit and a number of
 * decimals and then pass the value through germanNumber. estimateText uses durationText below a
 * minute and roughText's two-unit form above it.
 */
#include "core/text/german_text.h"

#include "core/text/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace core {

namespace {

// Two units, the smaller left out when it is 0: "3 h 20 min", "2 d".
std::string roughText(double nanoseconds)
{
    // Builds one unit pair. The number and its unit are joined by a no-break space, the two pairs
    // by a plain space, and the minor pair is dropped when it is 0.
    const auto both = [](std::int64_t major, const char* majorUnit, std::int64_t minor,
                         const char* minorUnit) {
        std::string text = std::to_string(major);
        text += "\u00a0";
        text += majorUnit;
        if (minor > 0) {
            text += ' ';
            text += std::to_string(minor);
            text += "\u00a0";
            text += minorUnit;
        }
        return text;
    };
    // Each coarser step rounds to the nearest unit. For example, 7229 s gives (7229 + 30) / 60 =
    // 120 min, which prints as "2 h" with no minutes.
    const auto seconds = static_cast<std::int64_t>(std::llround(nanoseconds / 1e9));
    if (seconds < 3600)
        return both(seconds / 60, "min", seconds % 60, "s");
    const std::int64_t minutes = (seconds + 30) / 60;
    if (minutes < 24 * 60)
        return both(minutes / 60, "h", minutes % 60, "min");
    const std::int64_t hours = (minutes + 30) / 60;
    return both(hours / 24, "d", hours % 24, "h");
}

} // namespace

std::string germanNumber(double value, int decimals)
{
    // Formats the absolute value so that the sign is handled once. The minus is kept only when the
    // rounded digits hold something other than 0 and '.', so -0.001 with 2 decimals prints as
    // "0,00".
    const std::string digits = fixedNumber(std::abs(value), decimals);
    const std::size_t point = digits.find('.');
    const std::string whole = digits.substr(0, point);
    std::string out = value < 0 && digits.find_first_not_of("0.") != std::string::npos ? "-" : "";
    for (std::size_t k = 0; k < whole.size(); ++k) {
        // A '.' goes before each digit that has a multiple of three digits after it, so "12345"
        // becomes "12.345".
        if (k > 0 && (whole.size() - k) % 3 == 0)
            out += '.';
        out += whole[k];
    }
    if (point != std::string::npos)
        out.append(",").append(digits, point + 1);
    return out;
}

std::string trimmedNumber(std::string text)
{
    // Without a comma nothing is trimmed, so whole numbers such as "100" keep their zeros.
    if (text.find(',') == std::string::npos)
        return text;
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == ',')
        text.pop_back();
    return text;
}

DurationUnit durationUnit(double nanoseconds)
{
    static constexpr std::array<DurationUnit, 4> Units = {
        {{1e9, "s"}, {1e6, "ms"}, {1e3, "µs"}, {1, "ns"}}};
    // The 0.9995 factor selects a unit as soon as the value would round to 1,00 in it. For
    // example, 999.6 ns is at least 999.5, so it reads "1,00 µs". Values below 1 ns, including
    // negative ones, fall through to ns.
    for (const DurationUnit& unit : Units)
        if (nanoseconds >= unit.nanoseconds * 0.9995)
            return unit;
    return Units.back();
}

std::string durationText(double nanoseconds)
{
    const DurationUnit unit = durationUnit(nanoseconds);
    const double value = nanoseconds / unit.nanoseconds;
    // The cut-offs are where rounding would gain a digit, which keeps three significant digits.
    // For example, 9.996 gets 1 decimal and prints "10,0".
    const int decimals = value < 9.995 ? 2 : value < 99.95 ? 1 : 0;
    return germanNumber(value, decimals) + "\u00a0" + unit.name;
}

std::string estimateText(double nanoseconds)
{
    // The negated test sends NaN to this branch, where it also fails the second test. Negative
    // values go on to durationText with the value clamped to 0.
    if (!(nanoseconds < 60e9))
        return nanoseconds < 1000 * 86400e9 ? roughText(nanoseconds) : "mehr als 1.000 Tage";
    return durationText(std::max(0.0, nanoseconds));
}

std::string durationTick(double nanoseconds, DurationUnit unit)
{
    return trimmedNumber(germanNumber(nanoseconds / unit.nanoseconds, 2)) + "\u00a0" + unit.name;
}

} // namespace core

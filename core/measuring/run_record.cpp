/*
 * Turns run records into text. It gives presort words, local ISO time stamps with the UTC offset,
 * and microsecond strings, and it quotes CSV fields. runsToCsv puts these together into a header
 * and one line per record.
 */
#include "core/measuring/run_record.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace core {

namespace {

const char* yesNo(bool value)
{
    return value ? "ja" : "nein";
}

} // namespace

const char* presortWord(PresortMode mode)
{
    const auto index = static_cast<std::size_t>(mode);
    // Loaded gets its own word; any other mode whose index lies past PresortWords gives "?".
    if (mode == Loaded)
        return LoadedWord;
    return index < PresortWords.size() ? PresortWords[index] : "?";
}

std::string isoLocalTime(std::chrono::system_clock::time_point time)
{
    const auto sinceEpoch = time.time_since_epoch();
    // Flooring rather than truncating keeps the millisecond remainder in 0..999 even for a time
    // before the epoch.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch - seconds).count();
    const std::time_t t = static_cast<std::time_t>(seconds.count());
    std::tm local{};
    ::localtime_r(&t, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    // tm_gmtoff is seconds east of UTC. For example, 3600 gives 60 minutes, written "+01:00"; a
    // negative offset gets '-' and its absolute value.
    const long offsetMinutes = local.tm_gmtoff / 60;
    const long absolute = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char text[64];
    std::snprintf(text, sizeof text, "%s.%03d%c%02ld:%02ld", date, static_cast<int>(millis),
                  offsetMinutes < 0 ? '-' : '+', absolute / 60, absolute % 60);
    return text;
}

std::string microseconds(std::int64_t nanoseconds)
{
    // Division truncates toward zero, so -500 gives whole 0 and the sign would vanish; the "-"
    // prefix keeps it. -1500 gives whole -1 and fraction -500, which prints as "-1.500".
    const std::int64_t whole = nanoseconds / 1000;
    const std::int64_t fraction = nanoseconds % 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%03lld", nanoseconds < 0 && whole == 0 ? "-" : "",
                  static_cast<long long>(whole),
                  static_cast<long long>(fraction < 0 ? -fraction : fraction));
    return text;
}

std::string microseconds(double nanoseconds)
{
    return fixedNumber(nanoseconds / 1000.0, 3);
}

std::string csvField(std::string_view text)
{
    // Only text holding a comma, quote, CR or LF is quoted, and each quote inside is doubled: a"b
    // becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::string runsToCsv(std::span<const RunRecord> records, bool counted, std::string_view source)
{
    std::string text = "lauf,algorithmus,implementierung,vorsortierung,elemente,start,ende,"
                       "dauer_ns,sortiert,gleiche_werte";
    // The header gets the count and source columns under the same conditions as each row, so the
    // columns line up.
    text += counted ? ",vergleiche,vertauschungen" : "";
    text += source.empty() ? "\n" : ",quelle\n";
    // Built once and appended to every row.
    const std::string sourceField = source.empty() ? "" : ',' + csvField(source);
    for (const RunRecord& r : records) {
        text += std::to_string(r.run) + ',' + csvField(algorithmInfo(r.algorithm).name) + ',' +
                implementationInfo(r.implementation).name + ',' + csvField(presortWord(r.presort)) +
                ',' + std::to_string(r.elements) + ',' + csvField(isoLocalTime(r.start)) + ',' +
                csvField(isoLocalTime(r.end)) + ',' + std::to_string(r.durationNs) + ',' +
                yesNo(r.sorted) + ',' + yesNo(r.sameValues);
        if (counted)
            text += r.counted
                        ? ',' + std::to_string(r.comparisons) + ',' + std::to_string(r.exchanges)
                        : std::string(",,");
        text += sourceField + '\n';
    }
    return text;
}

} // namespace core

/*
 * Turns a finished BatchResult into the texts that are written out: CSV through core::runsToCsv, a
 * JSON document built by hand, an aligned table of every run, and a German summary for people with
 * per-size duration tables, growth exponents and lines for left-out series. TextTable lays out
 * every table meant for people; rows are collected with add and addGroup, and column widths are
 * worked out only in render. seriesName and rowName decide how an algorithm and implementation are
 * labelled, and rowName adds group titles to the table it is given, so rows must be added in the
 * order they are to appear. Figures for people get a decimal comma through germanDecimal, while
 * JSON keeps the point.
 */
#include "cli/batch_output.h"

#include "cli/batch_input.h"
#include "cli/growth.h"
#include "core/measuring/run_record.h"
#include "core/text/german_text.h"
#include "core/text/printable_text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

namespace batch {

namespace {

// German yes or no, for the "sortiert" and "gleiche Werte" columns of the run table.
const char* yesNo(bool value)
{
    return value ? "ja" : "nein";
}

// The decimal point as German readers expect it, for the texts meant for people.
std::string germanDecimal(std::string number)
{
    // Every '.' becomes ',', not just the first, so "12.345" gives "12,345". It is applied here
    // only to figures from core::microseconds and core::fixedNumber.
    std::replace(number.begin(), number.end(), '.', ',');
    return number;
}

// How many columns a UTF-8 text takes in a terminal: one per code point, as every character
// these tables hold ("µ", "ä", ...) is a narrow one.
std::size_t displayWidth(std::string_view text)
{
    // Counts the bytes that are not UTF-8 continuation bytes (bit pattern 10xxxxxx). For example,
    // "µs" is the three bytes C2 B5 73; B5 is a continuation byte, so the width is 2.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
    }));
}

// Columns padded to their widest cell, two spaces apart; numbers right-aligned. A group's title
// stands on a line of its own above its rows and widens no column, so that long captions leave
// the table narrow.
class TextTable
{
public:
    // One column: its heading, and whether its cells are padded on the left (right-aligned) or on
    // the right.
    struct Column
    {
        std::string heading;
        bool right;
    };

    explicit TextTable(std::vector<Column> columns) : m_columns(std::move(columns)) {}

    // A data row has an empty group title. Each row must have exactly as many cells as there are
    // columns, as render indexes cells and widths by column.
    void add(std::vector<std::string> row) { m_rows.push_back({std::move(row), {}}); }
    // A group row has no cells, and render tells it apart by that alone, so a data row added with
    // no cells would print as an empty title line.
    void addGroup(std::string title) { m_rows.push_back({{}, std::move(title)}); }

    std::string render() const
    {
        // The widths start at each heading's width, and only data rows can widen them; group
        // titles never do.
        std::vector<std::size_t> widths;
        for (const Column& column : m_columns)
            widths.push_back(displayWidth(column.heading));
        for (const Row& row : m_rows)
            for (std::size_t c = 0; c < row.cells.size(); ++c)
                widths[c] = std::max(widths[c], displayWidth(row.cells[c]));
        std::string text;
        const auto line = [&](const auto& cells) {
            std::string out;
            for (std::size_t c = 0; c < m_columns.size(); ++c) {
                const std::string& cell = cells[c];
                // Never negative, since widths already holds the widest cell of each column. For
                // example, width 8 and the cell "42" give 6 spaces.
                const std::string pad(widths[c] - displayWidth(cell), ' ');
                if (c > 0)
                    out += "  ";
                // Right-aligned cells take their padding in front, left-aligned ones behind.
                out += m_columns[c].right ? pad + cell : cell + pad;
            }
            // Drops the padding that a left-aligned last column leaves, so that no line ends in
            // spaces.
            while (!out.empty() && out.back() == ' ')
                out.pop_back();
            text += out + "\n";
        };
        std::vector<std::string> headings;
        for (const Column& column : m_columns)
            headings.push_back(column.heading);
        line(headings);
        for (const Row& row : m_rows) {
            // A group title is printed as it is, unpadded and not split into columns.
            if (row.cells.empty())
                text += row.group + "\n";
            else
                line(row.cells);
        }
        return text;
    }

private:
    struct Row
    {
        std::vector<std::string> cells;
        std::string group;
    };

    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
};

std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

const char* algorithmName(core::Algorithm algorithm)
{
    return core::algorithmInfo(algorithm).name;
}

const char* implementationName(core::Implementation implementation)
{
    return core::implementationInfo(implementation).name;
}

// The algorithm's caption, and the implementation's where the runs are not all optimised:
// "Quick-Sort (Lehrbuch)".
std::string seriesName(const Options& options, core::Algorithm algorithm,
                       core::Implementation implementation)
{
    std::string name = core::algorithmInfo(algorithm).caption;
    // The suffix is left off only when the list is exactly {Optimised}. A run with Textbook alone,
    // or with both implementations, gets the implementation's caption in parentheses.
    if (options.implementations != std::vector{core::Implementation::Optimised})
        name += std::string(" (") + core::implementationInfo(implementation).caption + ")";
    return name;
}

// A row's name in a table for people: with both implementations the algorithm's caption as a
// group above its rows, which name the implementation, so that the long captions leave room for
// the figures; else seriesName.
std::string rowName(TextTable& table, const Options& options, std::optional<core::Algorithm>& group,
                    core::Algorithm algorithm, core::Implementation implementation)
{
    // With one implementation there is nothing to group, so the row carries the full series name.
    if (options.implementations.size() < 2)
        return seriesName(options, algorithm, implementation);
    // The title is added only when the algorithm differs from the previous row's, so rows of one
    // algorithm must come together. The caller keeps group and starts it empty for each table.
    if (group != algorithm)
        table.addGroup(core::algorithmInfo(algorithm).caption);
    group = algorithm;
    // Indented two spaces so that the implementation reads as belonging to the title above it.
    return std::string("  ") + core::implementationInfo(implementation).caption;
}

std::string algorithmSetting(const Options& options)
{
    // The word the command line takes for every algorithm, used when no single one was chosen.
    return options.algorithm ? algorithmName(*options.algorithm) : "alle";
}

} // namespace

std::string toCsv(const BatchResult& result)
{
    return core::runsToCsv(result.records, result.options.count);
}

// Builds the document by concatenation with a fixed key order: settings, runs, summaries, growth,
// left-out series and, when counting, the uncounted ones. Each array element stands on its own
// line, and an empty array stays "[]".
std::string toJson(const BatchResult& result)
{
    const Options& options = result.options;
    std::string text = "{\n  \"einstellungen\": {";
    text += "\"laeufe\": " + std::to_string(options.runs);
    text += ", \"elemente\": [";
    for (std::size_t k = 0; k < options.sizes.size(); ++k)
        text += (k == 0 ? "" : ", ") + std::to_string(options.sizes[k]);
    text += "], \"vorsortierung\": [";
    for (std::size_t k = 0; k < options.presorts.size(); ++k)
        text += (k == 0 ? "" : ", ") + jsonString(core::presortWord(options.presorts[k]));
    text += "], \"algorithmus\": " + jsonString(algorithmSetting(options));
    // A seed is written only for drawn arrays. With an input file it is null, and the file's name
    // is made printable before it is quoted.
    if (options.input.empty())
        text += ", \"seed\": " + std::to_string(result.seed);
    else
        text += ", \"seed\": null, \"eingabe\": " + jsonString(core::printableText(options.input));
    text += std::string(", \"zaehlen\": ") + (options.count ? "true" : "false");
    text += ", \"implementierung\": [";
    for (std::size_t k = 0; k < options.implementations.size(); ++k)
        text += (k == 0 ? "" : ", ") + jsonString(implementationName(options.implementations[k]));
    text += "]},\n";

    text += "  \"laeufe\": [";
    for (std::size_t k = 0; k < result.records.size(); ++k) {
        const RunRecord& r = result.records[k];
        // Every element but the first is preceded by a comma, which keeps the JSON free of
        // trailing commas.
        text += k == 0 ? "\n    {" : ",\n    {";
        text += "\"lauf\": " + std::to_string(r.run);
        text += ", \"algorithmus\": " + jsonString(algorithmName(r.algorithm));
        text += ", \"implementierung\": " + jsonString(implementationName(r.implementation));
        text += ", \"vorsortierung\": " + jsonString(core::presortWord(r.presort));
        text += ", \"elemente\": " + std::to_string(r.elements);
        text += ", \"start\": " + jsonString(core::isoLocalTime(r.start));
        text += ", \"ende\": " + jsonString(core::isoLocalTime(r.end));
        text += ", \"dauer_us\": " + core::microseconds(r.durationNs);
        text += std::string(", \"sortiert\": ") + (r.sorted ? "true" : "false");
        text += std::string(", \"gleiche_werte\": ") + (r.sameValues ? "true" : "false");
        // The count keys appear only when counting was asked for. A run measured without counting
        // then shows null rather than 0.
        if (options.count) {
            text += ", \"vergleiche\": " + (r.counted ? std::to_string(r.comparisons) : "null");
            text += ", \"vertauschungen\": " + (r.counted ? std::to_string(r.exchanges) : "null");
        }
        text += "}";
    }
    text += "\n  ],\n  \"zusammenfassung\": [";
    for (std::size_t k = 0; k < result.summaries.size(); ++k) {
        const AlgorithmSummary& s = result.summaries[k];
        text += k == 0 ? "\n    {" : ",\n    {";
        text += "\"vorsortierung\": " + jsonString(core::presortWord(s.presort));
        text += ", \"elemente\": " + std::to_string(s.elements);
        text += ", \"algorithmus\": " + jsonString(algorithmName(s.algorithm));
        text += ", \"implementierung\": " + jsonString(implementationName(s.implementation));
        text += ", \"minimum_us\": " + core::microseconds(s.durations.minimum);
        text += ", \"unteres_quartil_us\": " + core::microseconds(s.lowerQuartile);
        text += ", \"median_us\": " + core::microseconds(s.durations.median);
        text += ", \"mittelwert_us\": " + core::microseconds(s.durations.mean);
        text += ", \"oberes_quartil_us\": " + core::microseconds(s.upperQuartile);
        text += ", \"maximum_us\": " + core::microseconds(s.durations.maximum);
        if (options.count) {
            // Median counts, with one decimal place, or null for a series that was not counted.
            const auto count = [&s](double value) {
                return s.counted ? core::fixedNumber(value, 1) : std::string("null");
            };
            text += ", \"vergleiche_median\": " + count(s.comparisons);
            text += ", \"vertauschungen_median\": " + count(s.exchanges);
        }
        text += "}";
    }
    text += "\n  ],\n  \"wachstum\": [";
    for (std::size_t k = 0; k < result.growth.size(); ++k) {
        const Growth& g = result.growth[k];
        text += k == 0 ? "\n    {" : ",\n    {";
        text += "\"vorsortierung\": " + jsonString(core::presortWord(g.presort));
        text += ", \"algorithmus\": " + jsonString(algorithmName(g.algorithm));
        text += ", \"implementierung\": " + jsonString(implementationName(g.implementation));
        text += ", \"exponent\": " + core::fixedNumber(g.exponent, 3);
        // The per-interval exponents as an array of {von, bis, exponent}, an empty list giving
        // "[]".
        const auto local = [](const std::vector<LocalGrowth>& list) {
            std::string out = "[";
            for (std::size_t k = 0; k < list.size(); ++k)
                out += std::string(k == 0 ? "" : ", ") +
                       "{\"von\": " + std::to_string(list[k].from) +
                       ", \"bis\": " + std::to_string(list[k].to) +
                       ", \"exponent\": " + core::fixedNumber(list[k].exponent, 3) + "}";
            return out + "]";
        };
        text += ", \"lokal\": " + local(g.local);
        if (options.count) {
            // A fitted count exponent, or null where none was fitted.
            const auto fit = [](const std::optional<double>& k) {
                return k ? core::fixedNumber(*k, 3) : std::string("null");
            };
            text += ", \"vergleiche_exponent\": " + fit(g.comparisonExponent);
            text += ", \"vergleiche_lokal\": " + local(g.comparisonLocal);
            text += ", \"vertauschungen_exponent\": " + fit(g.exchangeExponent);
            text += ", \"vertauschungen_lokal\": " + local(g.exchangeLocal);
        }
        text += "}";
    }
    // An empty growth list closes right after its bracket, while a full one closes on a new line,
    // matching the other arrays.
    text += result.growth.empty() ? "],\n" : "\n  ],\n";
    text += "  \"ausgelassen\": [";
    for (std::size_t k = 0; k < result.skipped.size(); ++k) {
        const Skipped& s = result.skipped[k];
        text += k == 0 ? "\n    {" : ",\n    {";
        text += "\"vorsortierung\": " + jsonString(core::presortWord(s.presort));
        text += ", \"elemente\": " + std::to_string(s.elements);
        text += ", \"algorithmus\": " + jsonString(algorithmName(s.algorithm));
        text += ", \"implementierung\": " + jsonString(implementationName(s.implementation));
        // The estimate is in nanoseconds, as skippedText's use of roughDuration shows, and is
        // divided by 1e9 for the seconds the key names.
        text += ", \"geschaetzt_s\": " + core::fixedNumber(s.estimate / 1e9, 3);
        text += "}";
    }
    text += result.skipped.empty() ? "]" : "\n  ]";
    // Uncounted series carry no implementation, unlike skipped ones, and the whole key exists only
    // with counting.
    if (options.count) {
        text += ",\n  \"nicht_gezaehlt\": [";
        for (std::size_t k = 0; k < result.uncounted.size(); ++k) {
            const Uncounted& u = result.uncounted[k];
            text += k == 0 ? "\n    {" : ",\n    {";
            text += "\"vorsortierung\": " + jsonString(core::presortWord(u.presort));
            text += ", \"elemente\": " + std::to_string(u.elements);
            text += ", \"algorithmus\": " + jsonString(algorithmName(u.algorithm));
            text += ", \"geschaetzt_s\": " + core::fixedNumber(u.estimate / 1e9, 3);
            text += "}";
        }
        text += result.uncounted.empty() ? "]" : "\n  ]";
    }
    return text + "\n}\n";
}

std::string toTable(const BatchResult& result)
{
    const Options& options = result.options;
    std::vector<TextTable::Column> columns = {
        {"Lauf", true},           {"Algorithmus", false}, {"Implementierung", false},
        {"Vorsortierung", false}, {"Elemente", true},     {"Start", false},
        {"Ende", false},          {"Dauer in µs", true},  {"sortiert", false},
        {"gleiche Werte", false}};
    // The count columns exist only with counting; uncounted runs leave those cells empty.
    if (options.count) {
        columns.push_back({"Vergleiche", true});
        columns.push_back({"Vertauschungen", true});
    }
    TextTable table(std::move(columns));
    for (const RunRecord& r : result.records) {
        // The algorithm is shown by its caption, the implementation by its short name.
        std::vector<std::string> row = {std::to_string(r.run),
                                        core::algorithmInfo(r.algorithm).caption,
                                        implementationName(r.implementation),
                                        core::presortWord(r.presort),
                                        std::to_string(r.elements),
                                        core::isoLocalTime(r.start),
                                        core::isoLocalTime(r.end),
                                        germanDecimal(core::microseconds(r.durationNs)),
                                        yesNo(r.sorted),
                                        yesNo(r.sameValues)};
        if (options.count) {
            row.push_back(r.counted ? std::to_string(r.comparisons) : "");
            row.push_back(r.counted ? std::to_string(r.exchanges) : "");
        }
        table.add(std::move(row));
    }
    return table.render();
}

// Two decimals with a comma: 1.98 gives "wächst wie n^1,98".
std::string growthText(double exponent)
{
    return "wächst wie n^" + germanDecimal(core::fixedNumber(exponent, 2));
}

std::string localGrowthText(const LocalGrowth& local)
{
    return "n^" + germanDecimal(core::fixedNumber(local.exponent, 2)) + " von " +
           core::germanNumber(local.from, 0) + " bis " + core::germanNumber(local.to, 0);
}

// The time limit is turned into nanoseconds so that roughDuration formats it in the same units as
// the estimate.
std::string skippedText(const Options& options, const Skipped& skipped)
{
    return "Ausgelassen: " + seriesName(options, skipped.algorithm, skipped.implementation) +
           " bei " + core::germanNumber(skipped.elements, 0) + " Elementen (" +
           core::presortWord(skipped.presort) + "): geschätzt " + roughDuration(skipped.estimate) +
           ", mehr als das Zeitlimit von " + roughDuration(double(options.timeLimitSeconds) * 1e9) +
           ".\n";
}

std::string uncountedText(const Options& options, const Uncounted& uncounted)
{
    return "Nicht gezählt: " + std::string(core::algorithmInfo(uncounted.algorithm).caption) +
           " bei " + core::germanNumber(uncounted.elements, 0) + " Elementen (" +
           core::presortWord(uncounted.presort) + "): geschätzt " +
           roughDuration(uncounted.estimate) + ", mehr als das Zeitlimit von " +
           roughDuration(double(options.timeLimitSeconds) * 1e9) +
           "; die Läufe werden ungezählt gemessen.\n";
}

// Presort modes form the outer loop and sizes the inner one, each in the order the options give.
// For each pair only the summaries of that mode and size go into the table.
std::string summaryText(const BatchResult& result)
{
    const Options& options = result.options;
    std::string text;
    for (const core::PresortMode presort : options.presorts) {
        for (const int n : options.sizes) {
            text += "Dauer in µs je Algorithmus (" + arraysSource(options, result.seed) + ", " +
                    std::to_string(options.runs) + (options.runs == 1 ? " Lauf, " : " Läufe, ") +
                    std::to_string(n) + " Elemente, " + core::presortWord(presort) + "):\n";
            TextTable table({{"Algorithmus", false},
                             {"Minimum", true},
                             {"Median", true},
                             {"Mittelwert", true},
                             {"Maximum", true}});
            bool measured = false;
            // Reset for each table, so that the first row of each gets its group title.
            std::optional<core::Algorithm> group;
            for (const AlgorithmSummary& s : result.summaries)
                if (s.presort == presort && s.elements == n) {
                    measured = true;
                    table.add({rowName(table, options, group, s.algorithm, s.implementation),
                               germanDecimal(core::microseconds(s.durations.minimum)),
                               germanDecimal(core::microseconds(s.durations.median)),
                               germanDecimal(core::microseconds(s.durations.mean)),
                               germanDecimal(core::microseconds(s.durations.maximum))});
                }
            // The table is printed only if some algorithm was measured at this size; if all were
            // left out, only their lines follow.
            if (measured)
                text += table.render();
            // These lines use the estimate alone; the full sentence with the time limit comes from
            // skippedText and uncountedText.
            for (const Skipped& s : result.skipped)
                if (s.presort == presort && s.elements == n)
                    text += seriesName(options, s.algorithm, s.implementation) +
                            ": ausgelassen, geschätzt " + roughDuration(s.estimate) + "\n";
            for (const Uncounted& u : result.uncounted)
                if (u.presort == presort && u.elements == n)
                    text += std::string(core::algorithmInfo(u.algorithm).caption) +
                            ": nicht gezählt, geschätzt " + roughDuration(u.estimate) + "\n";
        }
        // Without growth figures, for example when only one size was measured, the growth tables
        // are left out.
        if (result.growth.empty())
            continue;
        // The smallest and largest sizes are used rather than the first and last, since sizes keep
        // the order they were given in.
        const auto [smallest, largest] =
            std::minmax_element(options.sizes.begin(), options.sizes.end());
        text += "Wachstum der Mediandauer mit n (" + std::string(core::presortWord(presort)) +
                ", " + std::to_string(*smallest) + " bis " + std::to_string(*largest) +
                " Elemente):\n";
        TextTable table(
            {{"Algorithmus", false}, {"Mediandauer", false}, {"im größten Abschnitt", false}});
        // Only the interval between the largest sizes is shown, or a dash when none was fitted.
        const auto lastInterval = [](const std::vector<LocalGrowth>& local) {
            return local.empty() ? std::string("–") : localGrowthText(local.back());
        };
        std::optional<core::Algorithm> group;
        for (const Growth& g : result.growth)
            if (g.presort == presort)
                table.add({rowName(table, options, group, g.algorithm, g.implementation),
                           growthText(g.exponent), lastInterval(g.local)});
        text += table.render();
        if (!options.count)
            continue;
        // The counts, a table of their own to keep within 80 columns: the same in every
        // implementation, as one counting run fills them, so each algorithm's stand once unless
        // an implementation measured other sizes.
        text += "Wachstum der gezählten Vergleiche und Vertauschungen mit n (" +
                std::string(core::presortWord(presort)) + "):\n";
        TextTable counts({{"Algorithmus", false}, {"im größten Abschnitt", false}});
        // The algorithms whose count figures are already in the table, with the figures shown for
        // each.
        std::vector<std::pair<core::Algorithm, std::array<std::string, 2>>> shown;
        for (const Growth& g : result.growth) {
            if (g.presort != presort)
                continue;
            const std::array<std::string, 2> figures = {lastInterval(g.comparisonLocal),
                                                        lastInterval(g.exchangeLocal)};
            // Whether this algorithm has been shown before, which is only possible with other
            // figures, as identical ones are skipped just below.
            const bool again = std::any_of(shown.begin(), shown.end(),
                                           [&](const auto& s) { return s.first == g.algorithm; });
            // The same algorithm with the same two figures is skipped, so implementations that
            // share one counting run appear once.
            if (std::find(shown.begin(), shown.end(), std::pair{g.algorithm, figures}) !=
                shown.end())
                continue;
            shown.emplace_back(g.algorithm, figures);
            // A repeat with other figures is titled with the full series name so that the
            // implementations can be told apart. For example, when Quick-Sort's two
            // implementations show different figures, the first is titled by the caption alone and
            // the second by "Quick-Sort (Lehrbuch)".
            counts.addGroup(again ? seriesName(options, g.algorithm, g.implementation)
                                  : std::string(core::algorithmInfo(g.algorithm).caption));
            counts.add({"  Vergleiche", figures[0]});
            counts.add({"  Vertauschungen", figures[1]});
        }
        text += counts.render();
    }
    return text;
}

} // namespace batch

/*
 * Builds the German HTML report as one string, appending the sections in a fixed order: head with
 * the inline style, lead sentence, failure warning, one log-log chart per presort mode (plus a
 * counts chart when counted), the machine table when both implementations ran, per presort mode
 * and size the bar and spread charts, the settings list and the table of all values. Every lookup
 * goes through result.summary and result.growthOf, which return null when no entry matches, so
 * each section must handle sizes that were skipped. The notes on what the time limit left out are
 * built from result.skipped and result.uncounted. Numbers go through germanNumber, and all free
 * text through escape.
 */
#include "cli/batch_report.h"

#include "cli/batch_input.h"
#include "cli/growth.h"
#include "cli/report_charts.h"
#include "cli/report_svg.h"
#include "core/measuring/run_record.h"
#include "core/text/german_text.h"

#include <algorithm>
#include <ctime>
#include <functional>

namespace batch {

using namespace detail;

using core::durationText;
using core::durationTick;
using core::durationUnit;
using core::germanNumber;
using core::trimmedNumber;

namespace {

// Loaded has its own word and is checked before the caption table is indexed; any other mode whose
// index lies past the table's end is shown as "?".
const char* presortCaption(core::PresortMode mode)
{
    const auto index = static_cast<std::size_t>(mode);
    if (mode == core::Loaded)
        return core::LoadedWord;
    return index < core::PresortCaptions.size() ? core::PresortCaptions[index] : "?";
}

// Microseconds with three decimals, as in the CSV, in German format.
std::string micro(double nanoseconds)
{
    // Divides by 1000 and keeps three decimals, e.g. 1234567 ns becomes 1234.567 µs in German
    // notation.
    return germanNumber(nanoseconds / 1000.0, 3);
}

// A count on a logarithmic axis, short: "100.000", "10 Mio.", "1 Mrd."
std::string countTick(double value)
{
    // From 1e9 up the value is shown in billions with one decimal, from 1e7 up in millions, and
    // below 1e7 in full. So 5 000 000 keeps all its digits, while 30 000 000 is divided by 1e6 and
    // shown as millions.
    if (value >= 1e9)
        return trimmedNumber(germanNumber(value / 1e9, 1)) + " Mrd.";
    if (value >= 1e7)
        return trimmedNumber(germanNumber(value / 1e6, 1)) + " Mio.";
    return germanNumber(value, 0);
}

// Per presort mode, size and algorithm the factor by which the optimised runs are faster than
// the textbook ones (median over median).
std::string machineTable(const BatchResult& result)
{
    const Options& options = result.options;
    // The columns follow sortedSizes, not the order given in options.sizes.
    const std::vector<int> sizes = sortedSizes(options);
    std::string html = "<h2>Was die Maschine herausholt</h2>\n<p class=\"note\">Mediandauer "
                       "der Lehrbuch-Implementierung geteilt durch die der optimierten, auf "
                       "denselben Feldern: so viel schneller macht die Technik (Vektorbefehle, "
                       "Caches, Sprungvorhersage) denselben Algorithmus.</p>\n";
    for (const core::PresortMode presort : options.presorts) {
        // With a single presort mode no subheading is needed.
        if (options.presorts.size() > 1)
            html += std::string("<h3>") + presortCaption(presort) + "</h3>\n";
        html += "<table class=\"machine\">\n<thead><tr><th>Algorithmus</th>";
        for (const int n : sizes)
            html += "<th class=\"n\">" + germanNumber(n, 0) + "</th>";
        html += "</tr></thead>\n<tbody>\n";
        for (const core::Algorithm algorithm : measured(result)) {
            html += "<tr><td class=\"name\">" + escape(caption(algorithm)) + "</td>";
            for (const int n : sizes) {
                const AlgorithmSummary* fast =
                    result.summary(presort, n, algorithm, Implementation::Optimised);
                const AlgorithmSummary* plain =
                    result.summary(presort, n, algorithm, Implementation::Textbook);
                // The factor is textbook median over optimised median, e.g. 3000 ns over 1000 ns
                // gives 3.0×. A dash stands where either summary is missing, because that run was
                // skipped, or where the optimised median is zero, which would otherwise divide by
                // zero.
                html += "<td class=\"n\">" +
                        (fast && plain && fast->durations.median > 0
                             ? escape(germanNumber(double(plain->durations.median) /
                                                       double(fast->durations.median),
                                                   1) +
                                      "×")
                             : std::string("–")) +
                        "</td>";
            }
            html += "</tr>\n";
        }
        html += "</tbody>\n</table>\n";
    }
    return html;
}

// Converts to the local time zone with the POSIX localtime_r and formats it as day.month.year,
// hour:minute:second. 64 bytes holds that format with room to spare.
std::string localTime(std::chrono::system_clock::time_point time)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    ::localtime_r(&t, &local);
    char text[64];
    std::strftime(text, sizeof text, "%d.%m.%Y, %H:%M:%S", &local);
    return text;
}

// Joins the sizes with commas and " und " before the last, e.g. 1000, 10000 and 100000 become
// "1.000, 10.000 und 100.000". A single size gives just that number, and an empty list gives an
// empty string.
std::string sizesText(const std::vector<int>& sizes)
{
    std::string text;
    for (std::size_t k = 0; k < sizes.size(); ++k)
        text += (k == 0 ? "" : k + 1 == sizes.size() ? " und " : ", ") + germanNumber(sizes[k], 0);
    return text;
}

// Per presort mode what the time limit left out, as a list: per algorithm and implementation
// the sizes not measured, and per algorithm the sizes measured but not counted, each with the
// estimate at the smallest of them.
std::string leftOutNote(const BatchResult& result, core::PresortMode presort)
{
    const Options& options = result.options;
    std::vector<std::string> items;
    // Adds nothing for an empty size list. The size of the estimate is added as " bei …" only when
    // several sizes are listed, because with one size the list already names it.
    const auto item = [&](const std::string& series, const std::vector<int>& sizes, double estimate,
                          const char* what) {
        if (sizes.empty())
            return;
        std::string list;
        for (std::size_t k = 0; k < sizes.size(); ++k)
            list += (k == 0                  ? ""
                     : k + 1 == sizes.size() ? " und "
                                             : ", ") +
                    germanNumber(sizes[k], 0);
        items.push_back(series + ": " + what + " bei " + list + " Elementen (geschätzt " +
                        roughDuration(estimate) +
                        (sizes.size() > 1 ? " bei " + germanNumber(sizes.front(), 0) : "") + ")");
    };
    // Walks result.algorithms(), every selectable algorithm or the one chosen, rather than only
    // those measured, so an algorithm left out at every size is still reported.
    for (const core::Algorithm algorithm : result.algorithms()) {
        for (const Implementation implementation : options.implementations) {
            std::vector<int> sizes;
            double estimate = 0;
            // Collects the timed runs skipped for this presort mode, algorithm and implementation.
            // The estimate is replaced whenever an entry is smaller than the first size collected.
            for (const Skipped& s : result.skipped)
                if (s.presort == presort && s.algorithm == algorithm &&
                    s.implementation == implementation) {
                    if (sizes.empty() || s.elements < sizes.front())
                        estimate = s.estimate;
                    sizes.push_back(s.elements);
                }
            // Sorted so that the list reads in ascending order and sizes.front() is the smallest
            // size for the " bei" remark.
            std::sort(sizes.begin(), sizes.end());
            // The implementation is named in parentheses only when both were measured; with one
            // implementation the algorithm's name is enough.
            item(caption(algorithm) +
                     (options.implementations.size() > 1
                          ? std::string(" (") + core::implementationInfo(implementation).caption +
                                ")"
                          : std::string()),
                 sizes, estimate, "ausgelassen");
        }
        // Uncounted entries carry no implementation, because counting runs once per algorithm, so
        // this list is gathered once per algorithm and not per implementation.
        std::vector<int> sizes;
        double estimate = 0;
        for (const Uncounted& u : result.uncounted)
            if (u.presort == presort && u.algorithm == algorithm) {
                if (sizes.empty() || u.elements < sizes.front())
                    estimate = u.estimate;
                sizes.push_back(u.elements);
            }
        std::sort(sizes.begin(), sizes.end());
        item(caption(algorithm), sizes, estimate, "gemessen, nicht gezählt");
    }
    // Returns an empty string when nothing was left out, so the caller appends nothing, not even
    // an empty note.
    if (items.empty())
        return {};
    // The limit is converted from seconds to nanoseconds for roughDuration, e.g. 60 s becomes 6e10
    // ns.
    std::string html = "<div class=\"note\"><p>Über dem Zeitlimit von " +
                       escape(roughDuration(double(options.timeLimitSeconds) * 1e9)) +
                       ", geschätzt aus den kleineren Größen:</p>\n<ul>\n";
    for (const std::string& text : items)
        html += "<li>" + escape(text) + "</li>\n";
    return html + "</ul></div>\n";
}

// Why the runs of an algorithm at a size have no counts.
std::string uncountedCell(const BatchResult& result, core::PresortMode presort, int n,
                          core::Algorithm algorithm)
{
    // Uses the first matching entry. Without one, the cell says only that the runs were not
    // counted and gives no estimate.
    for (const Uncounted& u : result.uncounted)
        if (u.presort == presort && u.elements == n && u.algorithm == algorithm)
            return "nicht gezählt: geschätzt " + roughDuration(u.estimate);
    return "nicht gezählt";
}

// Inline CSS, so that the page needs nothing fetched. The print rules set A4 pages, keep figures,
// charts and table rows from breaking across pages, and print-color-adjust keeps the chart colours
// in print.
constexpr const char* PageStyle = R"(
:root { color: #222222; background: #ffffff; }
body { font-family: "Liberation Sans", "DejaVu Sans", Arial, Helvetica, sans-serif;
       font-size: 15px; line-height: 1.45; max-width: 940px; margin: 0 auto; padding: 20px; }
h1 { font-size: 26px; margin: 0 0 4px; }
h2 { font-size: 20px; margin: 34px 0 8px; border-bottom: 1px solid #999999; padding-bottom: 3px; }
h3 { font-size: 16px; margin: 22px 0 6px; }
.lead { margin: 0 0 14px; color: #444444; }
figure { margin: 8px 0 16px; }
figcaption { font-weight: bold; margin-bottom: 4px; }
svg { display: block; max-width: 100%; height: auto; }
svg text { font-family: inherit; }
.note { font-size: 13px; color: #444444; margin: 4px 0 0; }
div.note p { margin: 0; }
div.note ul { margin: 2px 0 0; padding-left: 22px; }
.failed { color: #b00000; font-weight: bold; }
table { border-collapse: collapse; font-size: 13px; font-variant-numeric: tabular-nums; }
th, td { padding: 3px 7px; border-bottom: 1px solid #dddddd; text-align: left; vertical-align: top; }
th { border-bottom: 2px solid #888888; }
td.n, th.n { text-align: right; }
td.n, td.name { white-space: nowrap; }
td.skipped { color: #666666; font-style: italic; }
span.from { color: #777777; font-size: 11px; }
h2, h3, figcaption { break-after: avoid; page-break-after: avoid; }
dl.settings { display: grid; grid-template-columns: max-content auto; gap: 3px 16px; margin: 0; }
dl.settings dt { font-weight: bold; }
dl.settings dd { margin: 0; }
code { font-family: "Liberation Mono", "DejaVu Sans Mono", monospace; font-size: 13px; }
* { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
@page { size: A4; margin: 14mm; }
@media print {
  body { max-width: none; padding: 0; font-size: 10pt; }
  figure, .chart, tr, header.part { break-inside: avoid; }
  header.part { break-after: avoid; page-break-after: avoid; }
  table { font-size: 8pt; }
}
)";

} // namespace

std::string toHtmlReport(const BatchResult& result, const ReportContext& context)
{
    const Options& options = result.options;
    const std::vector<int> sizes = sortedSizes(options);
    const std::vector<core::Algorithm> algorithms = measured(result);
    // A run counts as failed when its output was not ascending or its values differ from the
    // input's fingerprint; either failure alone is enough.
    const std::size_t failed = static_cast<std::size_t>(
        std::count_if(result.records.begin(), result.records.end(),
                      [](const RunRecord& r) { return !(r.sorted && r.sameValues); }));

    // Joined with plain commas for the lead; the settings list below adds each mode's word in
    // parentheses.
    std::string presorts;
    for (std::size_t k = 0; k < options.presorts.size(); ++k)
        presorts += std::string(k == 0 ? "" : ", ") + presortCaption(options.presorts[k]);

    // The XHTML namespace, the xml:lang attribute and the self-closing meta tag keep the page
    // well-formed XML as well as HTML.
    std::string html = "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" "
                       "lang=\"de\" xml:lang=\"de\">\n<head>\n<meta charset=\"utf-8\"/>\n"
                       "<title>Sortieralgorithmen im Vergleich</title>\n<style>";
    html += PageStyle;
    html += "</style>\n</head>\n<body>\n<h1>Sortieralgorithmen im Vergleich</h1>\n";
    // Names the algorithm when only one was measured, otherwise gives their count. "Lauf" or
    // "Läufe" follows options.runs.
    html += "<p class=\"lead\">" +
            escape((algorithms.size() == 1 ? std::string(caption(algorithms.front()))
                                           : std::to_string(algorithms.size()) + " Algorithmen") +
                   ", je " + std::to_string(options.runs) +
                   (options.runs == 1 ? " Lauf" : " Läufe") + " auf " + sizesText(sizes) +
                   " Elementen (" + presorts + "), " + arraysSource(options, result.seed) +
                   "; gemessen am " + localTime(result.start) + ".") +
            "</p>\n";
    // The warning appears only when a check failed; it points to the standard error output for the
    // details.
    if (failed > 0)
        html += "<p class=\"failed\">" + std::to_string(failed) +
                (failed == 1 ? " Lauf hat" : " Läufe haben") +
                " eine Prüfung nicht bestanden (nicht sortiert oder nicht dieselben Werte); "
                "siehe die Standardfehlerausgabe.</p>\n";

    html += "<h2>Wie die Dauer mit n wächst</h2>\n";
    for (const core::PresortMode presort : options.presorts) {
        html += "<div class=\"chart\">\n";
        if (options.presorts.size() > 1)
            html += std::string("<h3>") + presortCaption(presort) + "</h3>\n";
        // The duration chart plots each summary's median, labels each tick in a unit chosen from
        // that tick's own value, takes the local growth of the durations and passes the machine's
        // cache sizes.
        LogLogChart chart{std::string("Mediandauer je Lauf über der Elementzahl, ") +
                              presortCaption(presort),
                          "Mediandauer je Lauf, logarithmisch",
                          [](const AlgorithmSummary& s) { return double(s.durations.median); },
                          [](double ns) { return durationTick(ns, durationUnit(ns)); },
                          [](const Growth& g) { return &g.local; },
                          false,
                          false,
                          context.machine.caches};
        html += logLogChart(result, presort, chart);
        html += leftOutNote(result, presort);
        html += "</div>\n";
        // The comparisons chart exists only when counting was switched on.
        if (options.count) {
            html += "<div class=\"chart\">\n<h3>Vergleiche je Lauf über n" +
                    std::string(options.presorts.size() > 1
                                    ? std::string(", ") + presortCaption(presort)
                                    : std::string()) +
                    "</h3>\n";
            // Uncounted summaries contribute 0.0 here. This chart passes no cache sizes and takes
            // the growth of the comparisons instead of the durations.
            LogLogChart counts{
                std::string("Vergleiche je Lauf über der Elementzahl, ") + presortCaption(presort),
                "Vergleiche je Lauf (Median), logarithmisch",
                [](const AlgorithmSummary& s) { return s.counted ? s.comparisons : 0.0; },
                countTick,
                [](const Growth& g) { return &g.comparisonLocal; },
                true,
                true,
                {}};
            html += logLogChart(result, presort, counts);
            html += "</div>\n";
        }
    }
    // The optional sentences explain the dashed textbook lines only when both implementations are
    // drawn, and the grey reference lines only when counts are drawn.
    html +=
        "<p class=\"note\">Beide Achsen sind logarithmisch: wächst die Dauer wie n<sup>k</sup>, "
        "wird daraus eine Gerade mit der Steigung k. Die Legende nennt die Steigung zwischen "
        "den beiden größten gemessenen Größen, die Tabelle unten die zwischen allen "
        "benachbarten: 1 heißt linear, 2 quadratisch, n·log n liegt knapp über 1. Bei kleinen "
        "n überwiegen feste Kosten, und wo ein Feld nicht mehr in einen Cache passt (L1, L2, "
        "L3, gestrichelt), wird jeder Zugriff teurer; erst darüber zeigt die Zeit die Klasse "
        "des Algorithmus." +
        std::string(options.implementations.size() > 1
                        ? " Gestrichelt in derselben Farbe: die Lehrbuch-Implementierung, was "
                          "der Algorithmus selbst kostet; durchgezogen die optimierte, was diese "
                          "Maschine daraus macht."
                        : "") +
        (options.count ? " Die Vergleiche zählt die Lehrbuch-Fassung; ihr Wachstum hängt "
                         "nicht von der Maschine ab. Die grauen Linien zeigen n, n·log₂ n "
                         "und n²."
                       : "") +
        "</p>\n";
    // The factor table needs both implementations, so it is left out otherwise.
    if (options.implementations.size() > 1)
        html += machineTable(result);

    html +=
        "<header class=\"part\"><h2>Die Algorithmen je Größe</h2>\n<p class=\"note\">Je "
        "Größe der Median der Läufe, schnellster oben, mit dem Faktor zum schnellsten; darunter "
        "die Streuung: die Linie reicht vom schnellsten zum langsamsten Lauf, der Kasten über "
        "die mittlere Hälfte der Läufe (Quartile), der Strich steht beim Median." +
        std::string(options.implementations.size() > 1
                        ? " Unter jedem Algorithmus steht seine Lehrbuch-Implementierung, "
                          "gestreift in seiner Farbe."
                        : "") +
        std::string(options.implementations.size() > 1 && options.count
                        ? " Vergleiche und Vertauschungen sind in beiden dieselben und stehen "
                          "einmal da."
                        : "") +
        "</p></header>\n";
    for (const core::PresortMode presort : options.presorts) {
        for (const int n : sizes) {
            // Each algorithm's rows together, the fastest algorithm in the first
            // implementation measured at this size on top.
            std::vector<std::vector<const AlgorithmSummary*>> groups;
            for (const core::Algorithm algorithm : algorithms) {
                std::vector<const AlgorithmSummary*> group;
                for (const Implementation implementation : options.implementations)
                    if (const AlgorithmSummary* s =
                            result.summary(presort, n, algorithm, implementation))
                        group.push_back(s);
                // An algorithm with no summary at this size, because every implementation was
                // skipped, adds no group. So every group holds at least one summary, and front()
                // below is safe.
                if (!group.empty())
                    groups.push_back(std::move(group));
            }
            // Ordered by the median of each group's first summary, i.e. the first implementation
            // in options.implementations measured at this size. stable_sort keeps the algorithm
            // order for equal medians.
            std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
                return a.front()->durations.median < b.front()->durations.median;
            });
            std::vector<const AlgorithmSummary*> rows;
            std::vector<SizeRow> timedRows;
            std::vector<double> medians;
            std::vector<SizeRow> countedRows;
            std::vector<double> comparisons;
            std::vector<double> exchanges;
            // Flattens the groups, so that each algorithm's implementations sit next to each other
            // in the timed and spread charts.
            for (const auto& group : groups) {
                for (const AlgorithmSummary* s : group) {
                    rows.push_back(s);
                    timedRows.push_back({s->algorithm, s->implementation});
                    medians.push_back(double(s->durations.median));
                }
                // The counts are the definition's, the same in either implementation.
                if (const AlgorithmSummary* s = group.front(); s->counted) {
                    countedRows.push_back({s->algorithm, s->implementation});
                    comparisons.push_back(s->comparisons);
                    exchanges.push_back(s->exchanges);
                }
            }
            const bool both = options.implementations.size() > 1;
            const std::string heading =
                germanNumber(n, 0) + " Elemente, " + presortCaption(presort);
            // The presort word and size, e.g. "<word>-1000", with the chart kind as prefix below.
            const std::string id =
                std::string(core::presortWord(presort)) + "-" + std::to_string(n);
            const SizeRows timed(timedRows, both, "median-" + id);
            const std::string implementations = both ? ", optimiert und Lehrbuch" : "";
            html += "<section class=\"size\">\n<h3>" + escape(heading) + "</h3>\n";
            // The smallest median is the reference for the factors; it is 0 when no row exists,
            // which suppresses every factor.
            const double fastest =
                medians.empty() ? 0 : *std::min_element(medians.begin(), medians.end());
            html +=
                "<figure>\n<figcaption>Median der Dauer je Lauf</figcaption>\n" +
                barChart(
                    "Median der Dauer je Lauf, " + heading + implementations, timed, medians,
                    [fastest](double ns) {
                        // The fastest row shows only its duration, and slower rows add their
                        // factor: one decimal below 100×, none from 100× up. E.g. with fastest 2
                        // µs, 7 µs shows (3.5×) and 500 µs shows (250×).
                        return fastest > 0 && ns > fastest
                                   ? durationText(ns) + " (" +
                                         germanNumber(ns / fastest, ns < 100 * fastest ? 1 : 0) +
                                         "×)"
                                   : durationText(ns);
                    },
                    [](double ns, double top) { return durationTick(ns, durationUnit(top)); }) +
                "</figure>\n";
            html += "<figure>\n<figcaption>Streuung der Läufe: Minimum, Quartile, Median, "
                    "Maximum</figcaption>\n" +
                    spreadChart("Streuung der Läufe, " + heading + implementations,
                                SizeRows(timedRows, both, "spread-" + id), rows) +
                    "</figure>\n";
            if (!countedRows.empty()) {
                // Built with false for the implementation flag, because each algorithm has only
                // one counted row.
                const SizeRows counted(countedRows, false, "count-" + id);
                const auto count = [](double value) {
                    return germanNumber(value, 0);
                };
                // This lambda shadows the file-level countTick within this block; it takes the top
                // value as well and ignores it.
                const auto countTick = [](double value, double) {
                    return trimmedNumber(germanNumber(value, 1));
                };
                html += "<figure>\n<figcaption>Vergleiche je Lauf (Median)</figcaption>\n" +
                        barChart("Vergleiche je Lauf, " + heading, counted, comparisons, count,
                                 countTick) +
                        "</figure>\n<figure>\n<figcaption>Vertauschungen oder Umsetzungen je "
                        "Lauf (Median)</figcaption>\n" +
                        barChart("Vertauschungen je Lauf, " + heading, counted, exchanges, count,
                                 countTick) +
                        "</figure>\n";
            }
            html += "</section>\n";
        }
    }

    const Machine& machine = context.machine;
    const auto item = [](const std::string& term, const std::string& value) {
        return "<dt>" + escape(term) + "</dt><dd>" + value + "</dd>\n";
    };
    std::string sizesList;
    // Listed in the order given in options.sizes, unlike the sorted sizes used for the charts and
    // tables.
    for (std::size_t k = 0; k < options.sizes.size(); ++k)
        sizesList += (k == 0 ? "" : ", ") + germanNumber(options.sizes[k], 0);
    std::string presortList;
    for (std::size_t k = 0; k < options.presorts.size(); ++k)
        presortList += std::string(k == 0 ? "" : ", ") + presortCaption(options.presorts[k]) +
                       " (" + core::presortWord(options.presorts[k]) + ")";
    html += "<h2>Einstellungen und Rechner</h2>\n<dl class=\"settings\">\n";
    html += item("Aufruf", "<code>" + escape(context.commandLine) + "</code>");
    // The seed matters only when arrays are drawn; with an input file its name is shown instead,
    // and "-" stands for the standard input.
    if (options.input.empty())
        html += item("Startwert", escape(std::to_string(result.seed) +
                                         "; jede Kombination füllt ihre Felder mit ihm, als würde "
                                         "sie allein gemessen"));
    else
        html +=
            item("Eingabe", escape(options.input == "-" ? "die Standardeingabe" : options.input) +
                                escape("; die Felder werden gemessen, wie sie dort stehen"));
    html += item("Läufe", std::to_string(options.runs) +
                              " je Algorithmus, Größe und Vorsortierung, ein Feld je Lauf");
    html += item("Elemente je Feld", escape(sizesList));
    html += item("Vorsortierung", escape(presortList));
    html +=
        item("Algorithmen", escape(options.algorithm ? std::string(caption(*options.algorithm))
                                                     : "alle neun, jeder auf denselben Feldern"));
    html += item("Implementierung",
                 options.implementations.size() > 1
                     ? "optimiert und Lehrbuch, jede auf denselben Feldern"
                     : escape(core::implementationInfo(options.implementations.front()).caption));
    // A limit of zero or less means no limit, which matches the checks on timeLimitSeconds > 0
    // elsewhere.
    html += item("Zeitlimit",
                 options.timeLimitSeconds > 0
                     ? escape(roughDuration(double(options.timeLimitSeconds) * 1e9) +
                              " je Algorithmus und Größe, geschätzt aus den kleineren Größen")
                     : "keines");
    html += item("Gezählt", options.count ? "Vergleiche und Vertauschungen, in eigenen Läufen"
                                          : "nichts (ohne --zaehlen)");
    // Reports the full record count when every run passed, otherwise how many of them failed,
    // marked with the failed style.
    html += item("Prüfungen",
                 failed == 0 ? escape("alle " + germanNumber(double(result.records.size()), 0) +
                                      " Läufe sortiert, mit denselben Werten wie vorher")
                             : "<span class=\"failed\">" +
                                   escape(germanNumber(double(failed), 0) + " von " +
                                          germanNumber(double(result.records.size()), 0) +
                                          " Läufen fehlgeschlagen") +
                                   "</span>");
    html += item("Gemessen", escape(localTime(result.start) + " bis " + localTime(result.end) +
                                    " (" + core::isoLocalTime(result.start) + ")"));
    html += item("Prozessor", escape(machine.processor + ", " + std::to_string(machine.cores) +
                                     (machine.cores == 1 ? " logischer Kern" : " logische Kerne") +
                                     (machine.avx2 ? ", AVX2" : "")));
    html += item("Übersetzt mit", escape(machine.compiler + ", Build-Typ " + machine.buildType));
    html += item("System", escape(machine.system));
    // The program row appears only when a version string is known.
    if (!machine.version.empty())
        html += item("Programm", escape("sortierstatistik-batch " + machine.version));
    html += "</dl>\n";

    html +=
        "<header class=\"part\"><h2>Alle Werte</h2>\n<p class=\"note\">Dauer je Lauf in "
        "Mikrosekunden. „wächst seit“ ist die Steigung von der nächstkleineren gemessenen Größe "
        "bis hierher, für die Dauer und, gezählt, für Vergleiche und Vertauschungen. Die "
        "einzelnen Läufe schreibt <code>--ausgabe</code> (CSV, JSON oder xlsx).</p>"
        "</header>\n";
    html += "<table>\n<thead><tr><th>Vorsortierung</th><th class=\"n\">Elemente</th>"
            "<th>Algorithmus</th>";
    // The implementation column is left out only when exactly the optimised implementation was
    // measured; a lone textbook run still shows its column, so the reader sees which one was
    // timed.
    const bool namesImplementation =
        options.implementations != std::vector{Implementation::Optimised};
    if (namesImplementation)
        html += "<th>Implementierung</th>";
    html += "<th class=\"n\">Minimum</th><th class=\"n\">unteres "
            "Quartil</th><th class=\"n\">Median</th><th class=\"n\">Mittelwert</th><th "
            "class=\"n\">oberes Quartil</th><th class=\"n\">Maximum</th><th class=\"n\">wächst "
            "seit</th>";
    if (options.count)
        html += "<th class=\"n\">Vergleiche (Median)</th><th class=\"n\">wächst seit</th>"
                "<th class=\"n\">Vertauschungen (Median)</th><th class=\"n\">wächst seit</th>";
    html += "</tr></thead>\n<tbody>\n";
    // Rows are ordered by presort mode, then ascending size, then algorithm, then implementation.
    for (const core::PresortMode presort : options.presorts)
        for (const int n : sizes)
            for (const core::Algorithm algorithm : algorithms)
                for (const Implementation implementation : options.implementations) {
                    const AlgorithmSummary* s =
                        result.summary(presort, n, algorithm, implementation);
                    // May be null when no Growth entry exists for this series; into then writes a
                    // dash.
                    const Growth* g = result.growthOf(presort, algorithm, implementation);
                    // The exponent of the interval that ends at n.
                    const auto into = [n](const std::vector<LocalGrowth>* local) {
                        if (local)
                            for (const LocalGrowth& l : *local)
                                if (l.to == n)
                                    return "n<sup>" + germanNumber(l.exponent, 2) +
                                           "</sup> <span class=\"from\">ab " +
                                           germanNumber(l.from, 0) + "</span>";
                        return std::string("–");
                    };
                    const auto skipped = std::find_if(
                        result.skipped.begin(), result.skipped.end(), [&](const Skipped& k) {
                            return k.presort == presort && k.elements == n &&
                                   k.algorithm == algorithm && k.implementation == implementation;
                        });
                    // A combination with neither a summary nor a skipped entry gets no row at all.
                    if (!s && skipped == result.skipped.end())
                        continue;
                    html += std::string("<tr><td class=\"name\">") + presortCaption(presort) +
                            "</td><td class=\"n\">" + germanNumber(n, 0) +
                            "</td><td class=\"name\">" + escape(caption(algorithm)) + "</td>";
                    if (namesImplementation)
                        html += std::string("<td class=\"name\">") +
                                core::implementationInfo(implementation).caption + "</td>";
                    // Here skipped is known to be found, because the check above continued when
                    // both were absent. The cell spans the seven timing columns, or eleven with
                    // the four count columns.
                    if (!s) {
                        html +=
                            "<td colspan=\"" + std::to_string(options.count ? 11 : 7) +
                            "\" class=\"skipped\">" +
                            escape("ausgelassen: geschätzt " + roughDuration(skipped->estimate)) +
                            "</td></tr>\n";
                        continue;
                    }
                    html += "<td class=\"n\">" + micro(double(s->durations.minimum)) +
                            "</td><td class=\"n\">" + micro(s->lowerQuartile) +
                            "</td><td class=\"n\">" + micro(double(s->durations.median)) +
                            "</td><td class=\"n\">" + micro(s->durations.mean) +
                            "</td><td class=\"n\">" + micro(s->upperQuartile) +
                            "</td><td class=\"n\">" + micro(double(s->durations.maximum)) +
                            "</td><td class=\"n\">" + into(g ? &g->local : nullptr) + "</td>";
                    // Counting was on but this algorithm was not counted at this size, so one cell
                    // spans the four count columns and gives the reason.
                    if (options.count && !s->counted)
                        html += "<td colspan=\"4\" class=\"skipped\">" +
                                escape(uncountedCell(result, presort, n, algorithm)) + "</td>";
                    else if (options.count)
                        html += "<td class=\"n\">" + germanNumber(s->comparisons, 0) +
                                "</td><td class=\"n\">" + into(g ? &g->comparisonLocal : nullptr) +
                                "</td><td class=\"n\">" + germanNumber(s->exchanges, 0) +
                                "</td><td class=\"n\">" + into(g ? &g->exchangeLocal : nullptr) +
                                "</td>";
                    html += "</tr>\n";
                }
    html += "</tbody>\n</table>\n</body>\n</html>\n";
    return html;
}

} // namespace batch

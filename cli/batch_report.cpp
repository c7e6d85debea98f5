#include "cli/batch_report.h"

#include "cli/batch_input.h"
#include "cli/growth.h"
#include "core/measuring/run_record.h"
#include "core/text/german_text.h"
#include "core/text/printable_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <functional>
#include <map>

namespace batch {

using core::durationText;
using core::durationTick;
using core::DurationUnit;
using core::durationUnit;
using core::germanNumber;
using core::trimmedNumber;

namespace {

// How each algorithm is drawn in every chart: a colour that stays apart from the others on
// screen and on paper, and a marker that tells it apart in grey as well.
enum class Marker { Circle, Square, Diamond, TriangleUp, TriangleDown, Hexagon, Plus, Cross, Star };

struct SeriesStyle
{
    const char* colour;
    // The colour mixed with white, for areas.
    const char* tint;
    Marker marker;
};

// clang-format off
constexpr std::array<SeriesStyle, core::AlgorithmCount> Styles = {{
    {"#d62728", "#f3bebe", Marker::Circle},       // Bubble-Sort
    {"#ff7f0e", "#ffd8b6", Marker::Square},       // Minimax
    {"#8c564b", "#dcccc9", Marker::Diamond},      // Simple-Sort
    {"#bcbd22", "#ebebbd", Marker::TriangleUp},   // Shell-Sort
    {"#1f77b4", "#bcd6e9", Marker::TriangleDown}, // Quick-Sort
    {"#17becf", "#b9ecf1", Marker::Hexagon},      // Bucket-Sort
    {"#2ca02c", "#c0e3c0", Marker::Plus},         // Index-Sort
    {"#9467bd", "#dfd1eb", Marker::Cross},        // Merge-Sort
    {"#e377c2", "#f7d6ed", Marker::Star},         // Field-Sort
}};
// clang-format on

constexpr const char* GridColour = "#c8c8c8";
constexpr const char* MinorGridColour = "#ececec";
constexpr const char* AxisColour = "#444444";
constexpr const char* TextColour = "#222222";
// Gridlines on whole pixels, sharp rather than smeared over two.
constexpr const char* Crisp = " class=\"grid\" shape-rendering=\"crispEdges\"";

const SeriesStyle& style(core::Algorithm algorithm)
{
    return Styles[static_cast<std::size_t>(algorithm)];
}

const char* caption(core::Algorithm algorithm)
{
    return core::algorithmInfo(algorithm).caption;
}

const char* presortCaption(core::PresortMode mode)
{
    const auto index = static_cast<std::size_t>(mode);
    if (mode == core::Loaded)
        return core::LoadedWord;
    return index < core::PresortCaptions.size() ? core::PresortCaptions[index] : "?";
}

// Text for XML and HTML alike; control characters, which XML does not allow even as
// references, and bytes that are not UTF-8 are shown as printableText shows them.
std::string escape(std::string_view raw)
{
    const std::string text = core::printableText(raw);
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A coordinate: one decimal, '.' as SVG wants it.
std::string at(double value)
{
    return core::fixedNumber(value, 1);
}

// Microseconds with three decimals, as in the CSV, in German format.
std::string micro(double nanoseconds)
{
    return germanNumber(nanoseconds / 1000.0, 3);
}

// A step of 1, 2, 2.5 or 5 times a power of ten that divides 0..highest into about five parts.
double niceStep(double highest)
{
    if (!(highest > 0))
        return 1;
    const double raw = highest / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / magnitude;
    const double factor = fraction <= 1     ? 1
                          : fraction <= 2   ? 2
                          : fraction <= 2.5 ? 2.5
                          : fraction <= 5   ? 5
                                            : 10;
    return factor * magnitude;
}

// A logarithmic axis over whole decades that cover the values, with a little room at both ends
// so that no marker sits on the frame.
struct LogAxis
{
    int firstDecade = 0;
    int lastDecade = 1;
    double from = 0;
    double to = 1;

    LogAxis(double lowest, double highest, double fromPixel, double toPixel)
        : firstDecade(static_cast<int>(std::floor(std::log10(lowest) + 1e-9))),
          lastDecade(static_cast<int>(std::ceil(std::log10(highest) - 1e-9))), from(fromPixel),
          to(toPixel)
    {
        if (lastDecade <= firstDecade)
            lastDecade = firstDecade + 1;
    }

    double operator()(double value) const
    {
        const double span = lastDecade - firstDecade;
        const double low = firstDecade - 0.04 * span;
        const double high = lastDecade + 0.04 * span;
        return from + (std::log10(value) - low) / (high - low) * (to - from);
    }
};

// An SVG picture built element by element.
class Svg
{
public:
    Svg(int width, int height, const std::string& title) : m_width(width), m_height(height)
    {
        m_text = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                 "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
                 std::to_string(width) + " " + std::to_string(height) +
                 "\" role=\"img\" font-size=\"13\" fill=\"" + TextColour + "\">\n<title>" +
                 escape(title) + "</title>\n";
    }

    int width() const { return m_width; }
    int height() const { return m_height; }

    void line(double x1, double y1, double x2, double y2, const char* colour, double width,
              const std::string& extra = {})
    {
        m_text += "<line x1=\"" + at(x1) + "\" y1=\"" + at(y1) + "\" x2=\"" + at(x2) + "\" y2=\"" +
                  at(y2) + "\" stroke=\"" + colour + "\" stroke-width=\"" + at(width) + "\"" +
                  extra + "/>\n";
    }

    void rect(double x, double y, double w, double h, const char* fill,
              const std::string& extra = {})
    {
        m_text += "<rect x=\"" + at(x) + "\" y=\"" + at(y) + "\" width=\"" + at(w) +
                  "\" height=\"" + at(h) + "\" fill=\"" + fill + "\"" + extra + "/>\n";
    }

    // content is markup: escaped text, perhaps with tspans.
    void text(double x, double y, const std::string& content, const char* anchor = "start",
              const std::string& extra = {})
    {
        m_text += "<text x=\"" + at(x) + "\" y=\"" + at(y) + "\" text-anchor=\"" + anchor + "\"" +
                  extra + ">" + content + "</text>\n";
    }

    void raw(const std::string& element) { m_text += element; }

    std::string finish() { return m_text + "</svg>\n"; }

private:
    int m_width;
    int m_height;
    std::string m_text;
};

void marker(Svg& svg, Marker kind, double x, double y, const char* colour)
{
    constexpr double r = 4.6;
    const std::string filled =
        std::string(" fill=\"") + colour + "\" stroke=\"#ffffff\"" + " stroke-width=\"0.8\"";
    const auto polygon = [&](std::initializer_list<std::pair<double, double>> points) {
        std::string text = "<polygon points=\"";
        for (const auto& [dx, dy] : points)
            text += at(x + dx * r) + "," + at(y + dy * r) + " ";
        text.back() = '"';
        svg.raw(text + filled + "/>\n");
    };
    const auto strokes = [&](const std::string& path) {
        svg.raw("<path d=\"" + path + "\" stroke=\"" + colour +
                "\" stroke-width=\"2.8\" fill=\"none\"/>\n");
    };
    switch (kind) {
    case Marker::Circle:
        svg.raw("<circle cx=\"" + at(x) + "\" cy=\"" + at(y) + "\" r=\"" + at(r) + "\"" + filled +
                "/>\n");
        break;
    case Marker::Square:
        svg.rect(x - 0.9 * r, y - 0.9 * r, 1.8 * r, 1.8 * r, colour,
                 " stroke=\"#ffffff\" stroke-width=\"0.8\"");
        break;
    case Marker::Diamond:
        polygon({{0, -1.3}, {1.3, 0}, {0, 1.3}, {-1.3, 0}});
        break;
    case Marker::TriangleUp:
        polygon({{0, -1.35}, {1.2, 0.8}, {-1.2, 0.8}});
        break;
    case Marker::TriangleDown:
        polygon({{0, 1.35}, {1.2, -0.8}, {-1.2, -0.8}});
        break;
    case Marker::Hexagon:
        polygon({{1.1, 0}, {0.55, 0.95}, {-0.55, 0.95}, {-1.1, 0}, {-0.55, -0.95}, {0.55, -0.95}});
        break;
    case Marker::Plus:
        strokes("M" + at(x - 1.3 * r) + " " + at(y) + "H" + at(x + 1.3 * r) + "M" + at(x) + " " +
                at(y - 1.3 * r) + "V" + at(y + 1.3 * r));
        break;
    case Marker::Cross:
        strokes("M" + at(x - r) + " " + at(y - r) + "L" + at(x + r) + " " + at(y + r) + "M" +
                at(x + r) + " " + at(y - r) + "L" + at(x - r) + " " + at(y + r));
        break;
    case Marker::Star:
        polygon({{0, -1.5},
                 {0.38, -0.52},
                 {1.43, -0.46},
                 {0.62, 0.2},
                 {0.88, 1.21},
                 {0, 0.65},
                 {-0.88, 1.21},
                 {-0.62, 0.2},
                 {-1.43, -0.46},
                 {-0.38, -0.52}});
        break;
    }
}

// Decade gridlines with labels, and fainter lines at 2..9 times each decade, along x or y.
void logGrid(Svg& svg, const LogAxis& axis, bool horizontalAxis, double across0, double across1,
             const std::function<std::string(double)>& label)
{
    for (int decade = axis.firstDecade; decade <= axis.lastDecade; ++decade) {
        const double base = std::pow(10.0, decade);
        for (int m = 2; m <= 9 && decade < axis.lastDecade; ++m) {
            const double p = axis(base * m);
            if (horizontalAxis)
                svg.line(p, across0, p, across1, MinorGridColour, 1, Crisp);
            else
                svg.line(across0, p, across1, p, MinorGridColour, 1, Crisp);
        }
    }
    for (int decade = axis.firstDecade; decade <= axis.lastDecade; ++decade) {
        const double value = std::pow(10.0, decade);
        const double p = axis(value);
        if (horizontalAxis) {
            svg.line(p, across0, p, across1, GridColour, 1, Crisp);
            svg.text(p, across1 + 18, escape(label(value)), "middle", " class=\"tick\"");
        } else {
            svg.line(across0, p, across1, p, GridColour, 1, Crisp);
            svg.text(across0 - 8, p + 4.5, escape(label(value)), "end", " class=\"tick\"");
        }
    }
}

// "n^1,98" with the exponent raised.
std::string exponentMarkup(std::optional<double> exponent)
{
    if (!exponent)
        return "–";
    return "n<tspan dy=\"-6\" font-size=\"11\">" + escape(germanNumber(*exponent, 2)) + "</tspan>";
}

// The algorithms measured, in the order of the window's tabs.
std::vector<core::Algorithm> measured(const BatchResult& result)
{
    std::vector<core::Algorithm> algorithms;
    for (const core::AlgorithmInfo& info : core::Algorithms)
        if (std::any_of(result.summaries.begin(), result.summaries.end(),
                        [&](const AlgorithmSummary& s) { return s.algorithm == info.algorithm; }))
            algorithms.push_back(info.algorithm);
    return algorithms;
}

std::vector<int> sortedSizes(const Options& options)
{
    std::vector<int> sizes = options.sizes;
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

// A count on a logarithmic axis, short: "100.000", "10 Mio.", "1 Mrd."
std::string countTick(double value)
{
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
    const std::vector<int> sizes = sortedSizes(options);
    std::string html = "<h2>Was die Maschine herausholt</h2>\n<p class=\"note\">Mediandauer "
                       "der Lehrbuch-Implementierung geteilt durch die der optimierten, auf "
                       "denselben Feldern: so viel schneller macht die Technik (Vektorbefehle, "
                       "Caches, Sprungvorhersage) denselben Algorithmus.</p>\n";
    for (const core::PresortMode presort : options.presorts) {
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

// What a log-log chart over n shows of each algorithm's summaries.
struct LogLogChart
{
    std::string title;
    std::string yLabel;
    // The value drawn; nothing or 0 leaves the point out.
    std::function<double(const AlgorithmSummary&)> value;
    std::function<std::string(double)> tick;
    // The intervals whose exponent the legend shows, the largest one's.
    std::function<const std::vector<LocalGrowth>*(const Growth&)> local;
    // Only one implementation's points: counts are the definition's in either.
    bool primaryOnly = false;
    // Dashed reference lines for n, n log2 n and n^2.
    bool guides = false;
    // Where one array of n elements fills each data cache.
    std::vector<DataCache> caches;
};

// Every algorithm's values over n on both logarithmic axes, one line per algorithm and
// implementation (the textbook one dashed in the same colour and marker), and a legend with
// the exponent of each line's largest interval, slowest first as the lines end on the right.
std::string logLogChart(const BatchResult& result, core::PresortMode presort,
                        const LogLogChart& chart)
{
    const std::vector<int> sizes = sortedSizes(result.options);
    const std::vector<core::Algorithm> algorithms = measured(result);
    std::vector<Implementation> implementations = result.options.implementations;
    if (chart.primaryOnly)
        implementations.resize(1);
    double lowest = 0;
    double highest = 0;
    for (const AlgorithmSummary& s : result.summaries) {
        const double v = chart.value(s);
        if (s.presort != presort || !(v > 0) ||
            std::find(implementations.begin(), implementations.end(), s.implementation) ==
                implementations.end())
            continue;
        lowest = lowest > 0 ? std::min(lowest, v) : v;
        highest = std::max(highest, v);
    }
    if (!(lowest > 0))
        return "<p>Kein Wert über 0; für eine logarithmische Achse fehlt einer.</p>\n";
    const auto guide = [](int kind, double n) {
        return kind == 0 ? n : kind == 1 ? n * std::log2(n) : n * n;
    };
    if (chart.guides) {
        highest = std::max(highest, guide(2, sizes.back()));
        lowest = std::min(lowest, guide(0, sizes.front()));
    }

    constexpr double Left = 96;
    constexpr double Right = 610;
    constexpr double Top = 16;
    constexpr double Bottom = 392;
    Svg svg(900, 446, chart.title);
    const LogAxis x(double(sizes.front()), double(sizes.back()), Left, Right);
    const LogAxis y(lowest, highest, Bottom, Top);
    logGrid(svg, x, true, Top, Bottom, [](double n) { return germanNumber(n, 0); });
    logGrid(svg, y, false, Left, Right, chart.tick);
    svg.rect(Left, Top, Right - Left, Bottom - Top, "none",
             std::string(" stroke=\"") + AxisColour + "\" stroke-width=\"1\"");
    svg.text((Left + Right) / 2, Bottom + 42, "Elemente je Feld (n), logarithmisch", "middle");
    svg.text(22, (Top + Bottom) / 2, chart.yLabel, "middle",
             " transform=\"rotate(-90 22 " + at((Top + Bottom) / 2) + ")\"");

    const double xFrom = std::pow(10.0, x.firstDecade);
    const double xTo = std::pow(10.0, x.lastDecade);
    for (const DataCache& cache : chart.caches) {
        const double n = double(cache.bytes) / 4;
        if (n < xFrom || n > xTo)
            continue;
        svg.line(x(n), Top, x(n), Bottom, "#7a7a7a", 1,
                 " stroke-dasharray=\"2 3\" shape-rendering=\"crispEdges\" class=\"cache\"");
        svg.text(x(n) + 3, Top + 14 + 14 * double(cache.level - 1),
                 "L" + std::to_string(cache.level), "start",
                 " font-size=\"12\" fill=\"#555555\" class=\"cache-label\"");
    }
    if (chart.guides) {
        constexpr std::array<const char*, 3> Names = {"n", "n·log₂ n", "n²"};
        for (int kind = 0; kind < 3; ++kind) {
            std::string points;
            // Clipped to the plot: drawn over the sizes from the first whose value shows.
            std::vector<double> along;
            for (int k = 0; k <= 40; ++k)
                along.push_back(xFrom * std::pow(xTo / xFrom, k / 40.0));
            double lastX = 0;
            double lastY = 0;
            for (const double n : along) {
                const double v = guide(kind, n);
                if (v < std::pow(10.0, y.firstDecade) || v > std::pow(10.0, y.lastDecade))
                    continue;
                lastX = x(n);
                lastY = y(v);
                points += at(lastX) + "," + at(lastY) + " ";
            }
            if (points.empty())
                continue;
            points.pop_back();
            svg.raw("<polyline points=\"" + points +
                    "\" fill=\"none\" stroke=\"#888888\" stroke-width=\"1.2\" "
                    "stroke-dasharray=\"6 4\" class=\"guide\"/>\n");
            svg.text(lastX - 4, lastY - 6, escape(Names[static_cast<std::size_t>(kind)]), "end",
                     " font-size=\"12\" fill=\"#555555\" class=\"guide-label\"");
        }
    }

    struct Entry
    {
        core::Algorithm algorithm;
        Implementation implementation;
        double last;
    };
    std::vector<Entry> legend;
    const auto dashes = [](Implementation implementation) {
        return implementation == Implementation::Textbook ? std::string(" stroke-dasharray=\"7 4\"")
                                                          : std::string();
    };
    for (const core::Algorithm algorithm : algorithms) {
        for (const Implementation implementation : implementations) {
            std::string points;
            double last = 0;
            std::vector<std::pair<double, double>> markers;
            for (const int n : sizes) {
                const AlgorithmSummary* s = result.summary(presort, n, algorithm, implementation);
                if (!s || !(chart.value(*s) > 0))
                    continue;
                last = chart.value(*s);
                markers.emplace_back(x(n), y(last));
                points += at(x(n)) + "," + at(y(last)) + " ";
            }
            if (points.empty())
                continue;
            points.pop_back();
            svg.raw("<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" +
                    style(algorithm).colour + "\" stroke-width=\"2.2\" stroke-linejoin=\"round\"" +
                    dashes(implementation) + " class=\"series\"/>\n");
            for (const auto& [px, py] : markers)
                marker(svg, style(algorithm).marker, px, py, style(algorithm).colour);
            legend.push_back({algorithm, implementation, last});
        }
    }

    // Slowest first, each algorithm's lines together.
    std::vector<core::Algorithm> order;
    {
        std::vector<Entry> byLast = legend;
        std::stable_sort(byLast.begin(), byLast.end(),
                         [](const Entry& a, const Entry& b) { return a.last > b.last; });
        for (const Entry& e : byLast)
            if (std::find(order.begin(), order.end(), e.algorithm) == order.end())
                order.push_back(e.algorithm);
    }
    constexpr double LegendLeft = 632;
    const bool both = implementations.size() > 1;
    const double rowHeight = both ? 19 : 26;
    svg.text(LegendLeft, Top + 12, "Algorithmus", "start", " font-weight=\"bold\"");
    svg.text(896, Top + 12, "zuletzt", "end", " font-weight=\"bold\"");
    double row = Top + 38;
    for (const core::Algorithm algorithm : order)
        for (const Entry& e : legend) {
            if (e.algorithm != algorithm)
                continue;
            const bool textbook = both && e.implementation == Implementation::Textbook;
            svg.line(LegendLeft, row - 4.5, LegendLeft + 26, row - 4.5, style(algorithm).colour,
                     2.2, dashes(e.implementation));
            marker(svg, style(algorithm).marker, LegendLeft + 13, row - 4.5,
                   style(algorithm).colour);
            svg.text(LegendLeft + 34, row, textbook ? "Lehrbuch" : escape(caption(algorithm)),
                     "start", textbook ? " font-style=\"italic\"" : "");
            const Growth* g = result.growthOf(presort, algorithm, e.implementation);
            const std::vector<LocalGrowth>* local = g ? chart.local(*g) : nullptr;
            svg.text(896, row,
                     exponentMarkup(local && !local->empty()
                                        ? std::optional<double>(local->back().exponent)
                                        : std::nullopt),
                     "end", " font-size=\"14\"");
            row += rowHeight;
        }
    return svg.finish();
}

// What a per-size chart draws in a row: one algorithm in one implementation.
struct SizeRow
{
    core::Algorithm algorithm;
    Implementation implementation;
};

// How a per-size chart sets out its rows, in the order given. With both implementations each
// algorithm's textbook row stands under its optimised one, labelled „Lehrbuch“ and hatched in
// the algorithm's colour, as the growth chart dashes it, and a key above the rows says so.
class SizeRows
{
public:
    static constexpr double Top = 8;

    // id names the chart's hatchings, which the page's other pictures must not share.
    SizeRows(std::vector<SizeRow> rows, bool both, std::string id)
        : m_rows(std::move(rows)), m_both(both), m_id(std::move(id))
    {
        double y = Top + (m_both ? KeyHeight : 0);
        for (std::size_t k = 0; k < m_rows.size(); ++k) {
            if (m_both && k > 0 && m_rows[k].algorithm != m_rows[k - 1].algorithm)
                y += GroupGap;
            m_tops.push_back(y);
            y += height();
        }
        m_bottom = y;
    }

    std::size_t size() const { return m_rows.size(); }
    const SizeRow& operator[](std::size_t k) const { return m_rows[k]; }
    double height() const { return m_both ? 22 : 26; }
    double top(std::size_t k) const { return m_tops[k]; }
    double middle(std::size_t k) const { return m_tops[k] + height() / 2; }
    double bottom() const { return m_bottom; }

    bool hatched(std::size_t k) const
    {
        return m_both && m_rows[k].implementation == Implementation::Textbook;
    }

    // What fills row k's bar or box: its algorithm's colour, or with hatched its hatching.
    std::string fill(std::size_t k) const
    {
        return hatched(k) ? "url(#" + hatchId(m_rows[k].algorithm) + ")"
                          : std::string(style(m_rows[k].algorithm).colour);
    }

    // The hatchings, the key and the rows' labels, right-aligned at right.
    void draw(Svg& svg, double right) const
    {
        if (m_both) {
            std::string defs = "<defs>\n" + hatching(m_id + "-key", "#666666", "#d9d9d9");
            for (const core::AlgorithmInfo& info : core::Algorithms)
                if (std::any_of(m_rows.begin(), m_rows.end(), [&](const SizeRow& r) {
                        return r.algorithm == info.algorithm &&
                               r.implementation == Implementation::Textbook;
                    }))
                    defs += hatching(hatchId(info.algorithm), style(info.algorithm).colour,
                                     style(info.algorithm).tint);
            svg.raw(defs + "</defs>\n");
            svg.rect(right + 10, Top + 2, 22, 12, "#666666");
            svg.text(right + 38, Top + 12.5, "optimiert");
            svg.rect(right + 130, Top + 2, 22, 12, ("url(#" + m_id + "-key)").c_str(),
                     " stroke=\"#666666\" stroke-width=\"1\"");
            svg.text(right + 158, Top + 12.5, "Lehrbuch, gestreift in der Farbe des Algorithmus");
        }
        for (std::size_t k = 0; k < m_rows.size(); ++k) {
            const bool underItsAlgorithm =
                hatched(k) && k > 0 && m_rows[k - 1].algorithm == m_rows[k].algorithm;
            svg.text(right, middle(k) + 4.5,
                     underItsAlgorithm ? "Lehrbuch"
                                       : escape(caption(m_rows[k].algorithm) +
                                                std::string(hatched(k) ? ", Lehrbuch" : "")),
                     "end", underItsAlgorithm ? " font-style=\"italic\"" : "");
        }
    }

private:
    static constexpr double KeyHeight = 24;
    static constexpr double GroupGap = 6;

    std::string hatchId(core::Algorithm algorithm) const
    {
        return m_id + "-" + core::algorithmInfo(algorithm).name;
    }

    // Stripes of colour on tint, slanting, so that they tell the row apart in grey as well.
    static std::string hatching(const std::string& id, const char* colour, const char* tint)
    {
        return "<pattern id=\"" + id +
               "\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\" "
               "patternTransform=\"rotate(45)\"><rect width=\"6\" height=\"6\" fill=\"" +
               tint + "\"/><rect width=\"2.5\" height=\"6\" fill=\"" + colour + "\"/></pattern>\n";
    }

    std::vector<SizeRow> m_rows;
    bool m_both;
    std::string m_id;
    std::vector<double> m_tops;
    double m_bottom = Top;
};

// A horizontal bar per row, from zero to its value on a linear axis.
std::string barChart(const std::string& title, const SizeRows& rows,
                     const std::vector<double>& values,
                     const std::function<std::string(double)>& valueText,
                     const std::function<std::string(double, double)>& tickText)
{
    constexpr double Left = 236;
    constexpr double Right = 740;
    const double top = SizeRows::Top;
    const double bottom = rows.bottom();
    Svg svg(900, static_cast<int>(bottom + 34), title);
    const double highest = *std::max_element(values.begin(), values.end());
    const double step = niceStep(highest);
    const double end = highest > 0 ? std::ceil(highest / step - 1e-9) * step : step;
    const auto x = [&](double value) {
        return Left + value / end * (Right - Left);
    };
    const double gridTop = rows.size() > 0 ? rows.top(0) : top;
    for (double t = 0; t <= end + step / 2; t += step) {
        svg.line(x(t), gridTop, x(t), bottom, GridColour, 1, Crisp);
        svg.text(x(t), bottom + 18, escape(tickText(t, end)), "middle", " class=\"tick\"");
    }
    rows.draw(svg, Left - 10);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const double middle = rows.middle(k);
        svg.rect(Left, middle - 8, std::max(0.0, x(values[k]) - Left), 16, rows.fill(k).c_str(),
                 rows.hatched(k) ? std::string(" class=\"bar textbook\" stroke=\"") +
                                       style(rows[k].algorithm).colour + "\" stroke-width=\"1\""
                                 : std::string(" class=\"bar\""));
        svg.text(x(values[k]) + 6, middle + 4.5, escape(valueText(values[k])));
    }
    return svg.finish();
}

// Per row a line from the fastest to the slowest run, a box over the middle half of the runs
// and a mark at the median, on a logarithmic axis.
std::string spreadChart(const std::string& title, const SizeRows& rows,
                        const std::vector<const AlgorithmSummary*>& summaries)
{
    constexpr double Left = 236;
    constexpr double Right = 860;
    const double top = rows.size() > 0 ? rows.top(0) : SizeRows::Top;
    const double bottom = rows.bottom();
    double lowest = 0;
    double highest = 0;
    for (const AlgorithmSummary* s : summaries) {
        const double minimum = std::max(1.0, double(s->durations.minimum));
        lowest = lowest > 0 ? std::min(lowest, minimum) : minimum;
        highest = std::max(highest, double(s->durations.maximum));
    }
    Svg svg(900, static_cast<int>(bottom + 34), title);
    const LogAxis x(lowest, std::max(highest, lowest), Left, Right);
    logGrid(svg, x, true, top, bottom,
            [](double ns) { return durationTick(ns, durationUnit(ns)); });
    rows.draw(svg, Left - 10);
    for (std::size_t k = 0; k < summaries.size(); ++k) {
        const AlgorithmSummary& s = *summaries[k];
        const SeriesStyle& look = style(s.algorithm);
        const double middle = rows.middle(k);
        const double minimum = x(std::max(1.0, double(s.durations.minimum)));
        const double maximum = x(std::max(1.0, double(s.durations.maximum)));
        const double q1 = x(std::max(1.0, s.lowerQuartile));
        const double q3 = x(std::max(1.0, s.upperQuartile));
        const double median = x(std::max(1.0, double(s.durations.median)));
        svg.line(minimum, middle, maximum, middle, look.colour, 1.6);
        svg.line(minimum, middle - 5, minimum, middle + 5, look.colour, 1.6);
        svg.line(maximum, middle - 5, maximum, middle + 5, look.colour, 1.6);
        svg.rect(q1, middle - 8, std::max(1.0, q3 - q1), 16,
                 rows.hatched(k) ? rows.fill(k).c_str() : look.tint,
                 std::string(" stroke=\"") + look.colour + "\" stroke-width=\"1.4\"" +
                     (rows.hatched(k) ? " class=\"box textbook\"" : " class=\"box\""));
        svg.line(median, middle - 8, median, middle + 8, TextColour, 2.4);
    }
    svg.rect(Left, top, Right - Left, bottom - top, "none",
             std::string(" stroke=\"") + AxisColour + "\" stroke-width=\"1\"");
    return svg.finish();
}

std::string localTime(std::chrono::system_clock::time_point time)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    ::localtime_r(&t, &local);
    char text[64];
    std::strftime(text, sizeof text, "%d.%m.%Y, %H:%M:%S", &local);
    return text;
}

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
    for (const core::Algorithm algorithm : result.algorithms()) {
        for (const Implementation implementation : options.implementations) {
            std::vector<int> sizes;
            double estimate = 0;
            for (const Skipped& s : result.skipped)
                if (s.presort == presort && s.algorithm == algorithm &&
                    s.implementation == implementation) {
                    if (sizes.empty() || s.elements < sizes.front())
                        estimate = s.estimate;
                    sizes.push_back(s.elements);
                }
            std::sort(sizes.begin(), sizes.end());
            item(caption(algorithm) +
                     (options.implementations.size() > 1
                          ? std::string(" (") + core::implementationInfo(implementation).caption +
                                ")"
                          : std::string()),
                 sizes, estimate, "ausgelassen");
        }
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
    if (items.empty())
        return {};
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
    for (const Uncounted& u : result.uncounted)
        if (u.presort == presort && u.elements == n && u.algorithm == algorithm)
            return "nicht gezählt: geschätzt " + roughDuration(u.estimate);
    return "nicht gezählt";
}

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
    const std::size_t failed = static_cast<std::size_t>(
        std::count_if(result.records.begin(), result.records.end(),
                      [](const RunRecord& r) { return !(r.sorted && r.sameValues); }));

    std::string presorts;
    for (std::size_t k = 0; k < options.presorts.size(); ++k)
        presorts += std::string(k == 0 ? "" : ", ") + presortCaption(options.presorts[k]);

    std::string html = "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" "
                       "lang=\"de\" xml:lang=\"de\">\n<head>\n<meta charset=\"utf-8\"/>\n"
                       "<title>Sortieralgorithmen im Vergleich</title>\n<style>";
    html += PageStyle;
    html += "</style>\n</head>\n<body>\n<h1>Sortieralgorithmen im Vergleich</h1>\n";
    html += "<p class=\"lead\">" +
            escape((algorithms.size() == 1 ? std::string(caption(algorithms.front()))
                                           : std::to_string(algorithms.size()) + " Algorithmen") +
                   ", je " + std::to_string(options.runs) +
                   (options.runs == 1 ? " Lauf" : " Läufe") + " auf " + sizesText(sizes) +
                   " Elementen (" + presorts + "), " + arraysSource(options, result.seed) +
                   "; gemessen am " + localTime(result.start) + ".") +
            "</p>\n";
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
        if (options.count) {
            html += "<div class=\"chart\">\n<h3>Vergleiche je Lauf über n" +
                    std::string(options.presorts.size() > 1
                                    ? std::string(", ") + presortCaption(presort)
                                    : std::string()) +
                    "</h3>\n";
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
                if (!group.empty())
                    groups.push_back(std::move(group));
            }
            std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
                return a.front()->durations.median < b.front()->durations.median;
            });
            std::vector<const AlgorithmSummary*> rows;
            std::vector<SizeRow> timedRows;
            std::vector<double> medians;
            std::vector<SizeRow> countedRows;
            std::vector<double> comparisons;
            std::vector<double> exchanges;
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
            const std::string id =
                std::string(core::presortWord(presort)) + "-" + std::to_string(n);
            const SizeRows timed(timedRows, both, "median-" + id);
            const std::string implementations = both ? ", optimiert und Lehrbuch" : "";
            html += "<section class=\"size\">\n<h3>" + escape(heading) + "</h3>\n";
            const double fastest =
                medians.empty() ? 0 : *std::min_element(medians.begin(), medians.end());
            html +=
                "<figure>\n<figcaption>Median der Dauer je Lauf</figcaption>\n" +
                barChart(
                    "Median der Dauer je Lauf, " + heading + implementations, timed, medians,
                    [fastest](double ns) {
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
                const SizeRows counted(countedRows, false, "count-" + id);
                const auto count = [](double value) {
                    return germanNumber(value, 0);
                };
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
    for (std::size_t k = 0; k < options.sizes.size(); ++k)
        sizesList += (k == 0 ? "" : ", ") + germanNumber(options.sizes[k], 0);
    std::string presortList;
    for (std::size_t k = 0; k < options.presorts.size(); ++k)
        presortList += std::string(k == 0 ? "" : ", ") + presortCaption(options.presorts[k]) +
                       " (" + core::presortWord(options.presorts[k]) + ")";
    html += "<h2>Einstellungen und Rechner</h2>\n<dl class=\"settings\">\n";
    html += item("Aufruf", "<code>" + escape(context.commandLine) + "</code>");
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
    html += item("Zeitlimit",
                 options.timeLimitSeconds > 0
                     ? escape(roughDuration(double(options.timeLimitSeconds) * 1e9) +
                              " je Algorithmus und Größe, geschätzt aus den kleineren Größen")
                     : "keines");
    html += item("Gezählt", options.count ? "Vergleiche und Vertauschungen, in eigenen Läufen"
                                          : "nichts (ohne --zaehlen)");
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
    for (const core::PresortMode presort : options.presorts)
        for (const int n : sizes)
            for (const core::Algorithm algorithm : algorithms)
                for (const Implementation implementation : options.implementations) {
                    const AlgorithmSummary* s =
                        result.summary(presort, n, algorithm, implementation);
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
                    if (!s && skipped == result.skipped.end())
                        continue;
                    html += std::string("<tr><td class=\"name\">") + presortCaption(presort) +
                            "</td><td class=\"n\">" + germanNumber(n, 0) +
                            "</td><td class=\"name\">" + escape(caption(algorithm)) + "</td>";
                    if (namesImplementation)
                        html += std::string("<td class=\"name\">") +
                                core::implementationInfo(implementation).caption + "</td>";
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

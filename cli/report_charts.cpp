/*
 * Draws the report's charts as SVG text with the Svg kit. logLogChart plots one summary value over
 * n on log-log axes, while barChart and spreadChart draw one row per SizeRow at a single size.
 * SizeRows works out each row's vertical place once in its constructor. Both per-size charts ask
 * it for tops, middles, bottom and fills, then call draw for the hatchings, key and labels. Each
 * chart appends its elements in order, grid first and series after, so later ones paint over
 * earlier ones, and returns the finished markup.
 */
#include "cli/report_charts.h"

#include "core/sorting/sort_algorithms.h"
#include "core/text/german_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace batch::detail {

using core::durationTick;
using core::durationUnit;
using core::germanNumber;

namespace {

// "n^1,98" with the exponent raised.
std::string exponentMarkup(std::optional<double> exponent)
{
    if (!exponent)
        return "–";
    return "n<tspan dy=\"-6\" font-size=\"11\">" + escape(germanNumber(*exponent, 2)) + "</tspan>";
}

} // namespace

const char* caption(core::Algorithm algorithm)
{
    return core::algorithmInfo(algorithm).caption;
}

// Walks core::Algorithms and not the summaries, so each algorithm appears once and in that table's
// order, however often or in whatever order the summaries name it.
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

std::string logLogChart(const BatchResult& result, core::PresortMode presort,
                        const LogLogChart& chart)
{
    const std::vector<int> sizes = sortedSizes(result.options);
    const std::vector<core::Algorithm> algorithms = measured(result);
    std::vector<Implementation> implementations = result.options.implementations;
    // Keeps only the first implementation named in the options.
    if (chart.primaryOnly)
        implementations.resize(1);
    double lowest = 0;
    double highest = 0;
    // The value range is taken only from points that will be drawn: this presort, this chart's
    // implementations and values above 0, which also drops NaN. lowest stays 0 until the first
    // such value.
    for (const AlgorithmSummary& s : result.summaries) {
        const double v = chart.value(s);
        if (s.presort != presort || !(v > 0) ||
            std::find(implementations.begin(), implementations.end(), s.implementation) ==
                implementations.end())
            continue;
        lowest = lowest > 0 ? std::min(lowest, v) : v;
        highest = std::max(highest, v);
    }
    // A logarithmic axis needs a positive value, so without one the chart is replaced by an HTML
    // paragraph saying so.
    if (!(lowest > 0))
        return "<p>Kein Wert über 0; für eine logarithmische Achse fehlt einer.</p>\n";
    const auto guide = [](int kind, double n) {
        return kind == 0 ? n : kind == 1 ? n * std::log2(n) : n * n;
    };
    // The axes are widened so that the n² guide at the largest size and the n guide at the
    // smallest fit: with sizes 100 to 10000, highest becomes at least 10⁸ and lowest at most 100.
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
    // Bottom is passed as the start, so larger values sit higher in the picture.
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
        // Taking four bytes per element, a 48K cache (49152 bytes) is marked at n = 12288; marks
        // outside the x axis's whole decades are left out.
        const double n = double(cache.bytes) / 4;
        if (n < xFrom || n > xTo)
            continue;
        svg.line(x(n), Top, x(n), Bottom, "#7a7a7a", 1,
                 " stroke-dasharray=\"2 3\" shape-rendering=\"crispEdges\" class=\"cache\"");
        // Each level's label sits 14 pixels lower than the one before, so L1, L2 and L3 do not
        // overlap where their lines are close.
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
            // 41 sizes spaced evenly on the logarithmic axis from the first to the last decade:
            // from 100 to 10000 they run 100, 100·100^(1/40), and so on up to 10000.
            for (int k = 0; k <= 40; ++k)
                along.push_back(xFrom * std::pow(xTo / xFrom, k / 40.0));
            double lastX = 0;
            double lastY = 0;
            for (const double n : along) {
                const double v = guide(kind, n);
                // Points outside the y axis's decades are skipped, and the label goes beside the
                // last point drawn, where the curve leaves the plot or ends.
                if (v < std::pow(10.0, y.firstDecade) || v > std::pow(10.0, y.lastDecade))
                    continue;
                lastX = x(n);
                lastY = y(v);
                points += at(lastX) + "," + at(lastY) + " ";
            }
            if (points.empty())
                continue;
            // Drops the trailing space after the last pair.
            points.pop_back();
            svg.raw("<polyline points=\"" + points +
                    "\" fill=\"none\" stroke=\"#888888\" stroke-width=\"1.2\" "
                    "stroke-dasharray=\"6 4\" class=\"guide\"/>\n");
            svg.text(lastX - 4, lastY - 6, escape(Names[static_cast<std::size_t>(kind)]), "end",
                     " font-size=\"12\" fill=\"#555555\" class=\"guide-label\"");
        }
    }

    // One drawn line for the legend; last is its value at the largest size that has one, where the
    // line ends on the right.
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
                // Sizes without a summary or with a value not above 0 are skipped, so the polyline
                // joins the neighbouring points across the gap.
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
        // Stable sort by the final value, largest first; then each algorithm's first occurrence
        // fixes its place, so an algorithm ranks by its slower line. For example, A optimised 5, A
        // textbook 9 and B optimised 8 give the order A, B.
        std::vector<Entry> byLast = legend;
        std::stable_sort(byLast.begin(), byLast.end(),
                         [](const Entry& a, const Entry& b) { return a.last > b.last; });
        for (const Entry& e : byLast)
            if (std::find(order.begin(), order.end(), e.algorithm) == order.end())
                order.push_back(e.algorithm);
    }
    constexpr double LegendLeft = 632;
    const bool both = implementations.size() > 1;
    // Rows sit closer with both implementations, where the legend has twice as many.
    const double rowHeight = both ? 19 : 26;
    svg.text(LegendLeft, Top + 12, "Algorithmus", "start", " font-weight=\"bold\"");
    svg.text(896, Top + 12, "zuletzt", "end", " font-weight=\"bold\"");
    double row = Top + 38;
    for (const core::Algorithm algorithm : order)
        for (const Entry& e : legend) {
            if (e.algorithm != algorithm)
                continue;
            // With one implementation a textbook line needs no mark of its own, so it is labelled
            // with the algorithm's caption like any other.
            const bool textbook = both && e.implementation == Implementation::Textbook;
            svg.line(LegendLeft, row - 4.5, LegendLeft + 26, row - 4.5, style(algorithm).colour,
                     2.2, dashes(e.implementation));
            marker(svg, style(algorithm).marker, LegendLeft + 13, row - 4.5,
                   style(algorithm).colour);
            svg.text(LegendLeft + 34, row, textbook ? "Lehrbuch" : escape(caption(algorithm)),
                     "start", textbook ? " font-style=\"italic\"" : "");
            // The exponent is that of the last interval chart.local gives for this line's growth;
            // without a growth or any intervals the column shows a dash.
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

SizeRows::SizeRows(std::vector<SizeRow> rows, bool both, std::string id)
    : m_rows(std::move(rows)), m_both(both), m_id(std::move(id))
{
    // Room for the key above the rows is kept only with both implementations. With both and rows A
    // optimised, A textbook, B optimised, the tops are 32, 54 and 82 (6 extra before B) and the
    // bottom is 104.
    double y = Top + (m_both ? KeyHeight : 0);
    for (std::size_t k = 0; k < m_rows.size(); ++k) {
        // Only with both implementations does a new algorithm start after a gap, which keeps each
        // algorithm's pair together.
        if (m_both && k > 0 && m_rows[k].algorithm != m_rows[k - 1].algorithm)
            y += GroupGap;
        m_tops.push_back(y);
        y += height();
    }
    m_bottom = y;
}

std::string SizeRows::fill(std::size_t k) const
{
    // Hatched rows point to the pattern that draw defines under hatchId, so draw must add it to
    // the same picture.
    return hatched(k) ? "url(#" + hatchId(m_rows[k].algorithm) + ")"
                      : std::string(style(m_rows[k].algorithm).colour);
}

void SizeRows::draw(Svg& svg, double right) const
{
    if (m_both) {
        // The grey hatching serves only the key; each algorithm with a textbook row gets one in
        // its own colour, which fill refers to.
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
        // A textbook row right under its algorithm's row is labelled only „Lehrbuch“; one without
        // that row above also names the algorithm.
        const bool underItsAlgorithm =
            hatched(k) && k > 0 && m_rows[k - 1].algorithm == m_rows[k].algorithm;
        svg.text(right, middle(k) + 4.5,
                 underItsAlgorithm ? "Lehrbuch"
                                   : escape(caption(m_rows[k].algorithm) +
                                            std::string(hatched(k) ? ", Lehrbuch" : "")),
                 "end", underItsAlgorithm ? " font-style=\"italic\"" : "");
    }
}

std::string SizeRows::hatchId(core::Algorithm algorithm) const
{
    // The chart's id comes first, so two pictures on one page do not define the same pattern id.
    return m_id + "-" + core::algorithmInfo(algorithm).name;
}

std::string SizeRows::hatching(const std::string& id, const char* colour, const char* tint)
{
    // A 6-pixel tile of tint with a 2.5-pixel stripe of colour, turned 45 degrees, gives slanting
    // stripes.
    return "<pattern id=\"" + id +
           "\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\" "
           "patternTransform=\"rotate(45)\"><rect width=\"6\" height=\"6\" fill=\"" +
           tint + "\"/><rect width=\"2.5\" height=\"6\" fill=\"" + colour + "\"/></pattern>\n";
}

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
    // The axis runs from 0 to highest rounded up to a whole step: highest 230 gives step 50 and
    // end 250. The 1e-9 keeps an exact multiple such as 250 from gaining a step; with nothing
    // above 0 the axis ends at one step.
    const double highest = *std::max_element(values.begin(), values.end());
    const double step = niceStep(highest);
    const double end = highest > 0 ? std::ceil(highest / step - 1e-9) * step : step;
    const auto x = [&](double value) {
        return Left + value / end * (Right - Left);
    };
    // Gridlines start at the first row, below the key when there is one.
    const double gridTop = rows.size() > 0 ? rows.top(0) : top;
    // Half a step of slack keeps the last tick at end despite rounding in the repeated additions.
    for (double t = 0; t <= end + step / 2; t += step) {
        svg.line(x(t), gridTop, x(t), bottom, GridColour, 1, Crisp);
        svg.text(x(t), bottom + 18, escape(tickText(t, end)), "middle", " class=\"tick\"");
    }
    rows.draw(svg, Left - 10);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const double middle = rows.middle(k);
        // A negative value draws a bar of width 0; textbook bars get an outline in the algorithm's
        // colour around their hatching.
        svg.rect(Left, middle - 8, std::max(0.0, x(values[k]) - Left), 16, rows.fill(k).c_str(),
                 rows.hatched(k) ? std::string(" class=\"bar textbook\" stroke=\"") +
                                       style(rows[k].algorithm).colour + "\" stroke-width=\"1\""
                                 : std::string(" class=\"bar\""));
        svg.text(x(values[k]) + 6, middle + 4.5, escape(valueText(values[k])));
    }
    return svg.finish();
}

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
        // Durations are clamped to at least 1 so that the logarithm stays finite, so a zero
        // minimum is drawn at 1; lowest stays 0 until the first summary.
        const double minimum = std::max(1.0, double(s->durations.minimum));
        lowest = lowest > 0 ? std::min(lowest, minimum) : minimum;
        highest = std::max(highest, double(s->durations.maximum));
    }
    Svg svg(900, static_cast<int>(bottom + 34), title);
    // The axis's upper end is never below its lower one, even if every maximum is smaller than the
    // clamped minimum.
    const LogAxis x(lowest, std::max(highest, lowest), Left, Right);
    logGrid(svg, x, true, top, bottom,
            [](double ns) { return durationTick(ns, durationUnit(ns)); });
    rows.draw(svg, Left - 10);
    // summaries[k] is drawn in row k, so both lists must be in the same order.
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
        // The box is at least one pixel wide, so equal quartiles still show; hatched rows fill it
        // with their pattern, others with the tint.
        svg.rect(q1, middle - 8, std::max(1.0, q3 - q1), 16,
                 rows.hatched(k) ? rows.fill(k).c_str() : look.tint,
                 std::string(" stroke=\"") + look.colour + "\" stroke-width=\"1.4\"" +
                     (rows.hatched(k) ? " class=\"box textbook\"" : " class=\"box\""));
        svg.line(median, middle - 8, median, middle + 8, TextColour, 2.4);
    }
    // The frame is drawn last, over the ends of the rows' lines.
    svg.rect(Left, top, Right - Left, bottom - top, "none",
             std::string(" stroke=\"") + AxisColour + "\" stroke-width=\"1\"");
    return svg.finish();
}

} // namespace batch::detail

#pragma once

#include "cli/batch_run.h"
#include "cli/machine.h"
#include "cli/report_svg.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The report's charts drawn from a BatchResult, each as one self-contained SVG picture: the
// values over n on log-log axes, and per presort mode and size the bars of one value per
// algorithm and the spread of the runs. The page around them is cli/batch_report.cpp's.
namespace batch::detail {

const char* caption(core::Algorithm algorithm);

// The algorithms measured, in the order of the window's tabs.
std::vector<core::Algorithm> measured(const BatchResult& result);

std::vector<int> sortedSizes(const Options& options);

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
                        const LogLogChart& chart);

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
    SizeRows(std::vector<SizeRow> rows, bool both, std::string id);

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
    std::string fill(std::size_t k) const;

    // The hatchings, the key and the rows' labels, right-aligned at right.
    void draw(Svg& svg, double right) const;

private:
    static constexpr double KeyHeight = 24;
    static constexpr double GroupGap = 6;

    std::string hatchId(core::Algorithm algorithm) const;

    // Stripes of colour on tint, slanting, so that they tell the row apart in grey as well.
    static std::string hatching(const std::string& id, const char* colour, const char* tint);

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
                     const std::function<std::string(double, double)>& tickText);

// Per row a line from the fastest to the slowest run, a box over the middle half of the runs
// and a mark at the median, on a logarithmic axis.
std::string spreadChart(const std::string& title, const SizeRows& rows,
                        const std::vector<const AlgorithmSummary*>& summaries);

} // namespace batch::detail

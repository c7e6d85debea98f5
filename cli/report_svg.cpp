/*
 * Implements the drawing helpers the charts share: a style per algorithm looked up by its enum
 * value, text escaping, coordinate formatting, a step for linear axes, markers and logarithmic
 * grids. Everything is appended to an Svg as markup strings, and nothing here decides what a chart
 * shows.
 */
#include "cli/report_svg.h"

#include "core/text/number_text.h"
#include "core/text/printable_text.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <utility>

namespace batch::detail {

namespace {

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

} // namespace

const SeriesStyle& style(core::Algorithm algorithm)
{
    // The table is indexed by the enumerator's value, so its entries must follow the order of
    // core::Algorithm.
    return Styles[static_cast<std::size_t>(algorithm)];
}

std::string escape(std::string_view raw)
{
    // printableText runs first and the escaping works on its result; only the four characters that
    // could end text or an attribute are replaced.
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

std::string at(double value)
{
    return core::fixedNumber(value, 1);
}

double niceStep(double highest)
{
    if (!(highest > 0))
        return 1;
    // Aims at five parts: highest 37 gives raw 7.4, magnitude 1 and fraction 7.4, rounded up to
    // factor 10, so a step of 10. With nothing above 0, NaN included, the step is 1.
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

void marker(Svg& svg, Marker kind, double x, double y, const char* colour)
{
    // r is the marker's base size; each shape scales its offsets by it, and the filled shapes get
    // a thin white edge that sets them off from lines beneath.
    constexpr double r = 4.6;
    const std::string filled =
        std::string(" fill=\"") + colour + "\" stroke=\"#ffffff\"" + " stroke-width=\"0.8\"";
    const auto polygon = [&](std::initializer_list<std::pair<double, double>> points) {
        std::string text = "<polygon points=\"";
        for (const auto& [dx, dy] : points)
            text += at(x + dx * r) + "," + at(y + dy * r) + " ";
        // Replaces the trailing space after the last point with the attribute's closing quote.
        text.back() = '"';
        svg.raw(text + filled + "/>\n");
    };
    // Plus and cross are unfilled strokes, so they get a thicker line in the colour instead of the
    // white edge.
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
        strokes(std::string(1, 'M').append(at(x - 1.3 * r)) + " " + at(y) + "H" + at(x + 1.3 * r) +
                "M" + at(x) + " " + at(y - 1.3 * r) + "V" + at(y + 1.3 * r));
        break;
    case Marker::Cross:
        strokes(std::string(1, 'M').append(at(x - r)) + " " + at(y - r) + "L" + at(x + r) + " " +
                at(y + r) + "M" + at(x + r) + " " + at(y - r) + "L" + at(x - r) + " " + at(y + r));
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

void logGrid(Svg& svg, const LogAxis& axis, bool horizontalAxis, double across0, double across1,
             const std::function<std::string(double)>& label)
{
    for (int decade = axis.firstDecade; decade <= axis.lastDecade; ++decade) {
        const double base = std::pow(10.0, decade);
        // Minor lines at 2 to 9 times each decade stop before the last decade, whose multiples
        // would fall past the last decade line.
        for (int m = 2; m <= 9 && decade < axis.lastDecade; ++m) {
            const double p = axis(base * m);
            if (horizontalAxis)
                svg.line(p, across0, p, across1, MinorGridColour, 1, Crisp);
            else
                svg.line(across0, p, across1, p, MinorGridColour, 1, Crisp);
        }
    }
    // Decade lines come in a second pass so that they are drawn over the fainter minor lines.
    for (int decade = axis.firstDecade; decade <= axis.lastDecade; ++decade) {
        const double value = std::pow(10.0, decade);
        const double p = axis(value);
        if (horizontalAxis) {
            svg.line(p, across0, p, across1, GridColour, 1, Crisp);
            // Labels go below the plot on the x axis and, right-aligned, to the left of it on the
            // y axis.
            svg.text(p, across1 + 18, escape(label(value)), "middle", " class=\"tick\"");
        } else {
            svg.line(across0, p, across1, p, GridColour, 1, Crisp);
            svg.text(across0 - 8, p + 4.5, escape(label(value)), "end", " class=\"tick\"");
        }
    }
}

} // namespace batch::detail

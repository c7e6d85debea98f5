#pragma once

#include "core/sorting/algorithm.h"

#include <cmath>
#include <functional>
#include <string>
#include <string_view>

// The report's drawing kit: an SVG picture built element by element, the algorithms' colours
// and markers, logarithmic axes with their grid, and text safe for XML and HTML. Knows nothing
// of what is drawn; the charts (cli/report_charts.h) do.
namespace batch::detail {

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

inline constexpr const char* GridColour = "#c8c8c8";
inline constexpr const char* MinorGridColour = "#ececec";
inline constexpr const char* AxisColour = "#444444";
inline constexpr const char* TextColour = "#222222";
// Gridlines on whole pixels, sharp rather than smeared over two.
inline constexpr const char* Crisp = " class=\"grid\" shape-rendering=\"crispEdges\"";

const SeriesStyle& style(core::Algorithm algorithm);

// Text for XML and HTML alike; control characters, which XML does not allow even as
// references, and bytes that are not UTF-8 are shown as printableText shows them.
std::string escape(std::string_view raw);

// A coordinate: one decimal, '.' as SVG wants it.
std::string at(double value);

// A step of 1, 2, 2.5 or 5 times a power of ten that divides 0..highest into about five parts.
double niceStep(double highest);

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
        // The opening assigned alone, so that the optimiser copies the namespace from its
        // literal and not in 16-byte pieces, which the package's check for web addresses would
        // read as another address.
        m_text = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
        m_text += std::to_string(width) + "\" height=\"" + std::to_string(height) +
                  "\" viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) +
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

void marker(Svg& svg, Marker kind, double x, double y, const char* colour);

// Decade gridlines with labels, and fainter lines at 2..9 times each decade, along x or y.
void logGrid(Svg& svg, const LogAxis& axis, bool horizontalAxis, double across0, double across1,
             const std::function<std::string(double)>& label);

} // namespace batch::detail

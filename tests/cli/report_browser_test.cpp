// The HTML report as a real browser shows it: a report of known medians is rendered by headless
// Chromium to a PNG, and the lines of the log-log chart and the bars must stand where the data
// and the charts' own axis labels put them. The page is parsed by a real XML parser as well.
#include "cli/batch_main.h"
#include "cli/batch_report.h"
#include "spawn.h"
#include "test_folder.h"

#include <QImage>
#include <QXmlStreamReader>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using core::Algorithm;

// Three algorithms whose medians grow exactly like 4 µs (n/100)^2, 2 µs n/100 and 1 µs n/100.
struct Known
{
    Algorithm algorithm;
    double factorNs;
    double exponent;
    QRgb colour;
};
const Known Series[] = {
    {Algorithm::Bubble, 4000, 2, qRgb(0xd6, 0x27, 0x28)},
    {Algorithm::Index, 1000, 1, qRgb(0x2c, 0xa0, 0x2c)},
    {Algorithm::Merge, 2000, 1, qRgb(0x94, 0x67, 0xbd)},
};
const int Sizes[] = {100, 1000, 10000};
const QRgb Grid = qRgb(0xc8, 0xc8, 0xc8);

double medianOf(const Known& k, int n)
{
    return k.factorNs * std::pow(n / 100.0, k.exponent);
}

batch::BatchResult knownResult()
{
    batch::BatchResult result;
    result.options.runs = 5;
    result.options.sizes = {100, 1000, 10000};
    result.seed = 42;
    result.start = result.end = std::chrono::system_clock::now();
    for (const int n : Sizes)
        for (const Known& k : Series) {
            batch::AlgorithmSummary s;
            s.elements = n;
            s.algorithm = k.algorithm;
            const double median = medianOf(k, n);
            s.durations = {std::int64_t(0.8 * median), std::int64_t(median), median,
                           std::int64_t(1.5 * median)};
            s.lowerQuartile = 0.9 * median;
            s.upperQuartile = 1.1 * median;
            result.summaries.push_back(s);
        }
    for (const Known& k : Series) {
        std::vector<batch::SizePoint> points;
        for (const int n : Sizes)
            points.push_back({n, medianOf(k, n)});
        result.growth.push_back({core::PresortMode::Random, k.algorithm,
                                 core::Implementation::Optimised, k.exponent,
                                 batch::localExponents(points)});
    }
    return result;
}

bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// A tick label as the report writes it ("1.000", "2,5 µs", "10 ms") as a number of elements or
// nanoseconds.
double labelValue(const QString& label)
{
    for (const auto& [suffix, factor] : {std::pair{" Mio.", 1e6}, std::pair{" Mrd.", 1e9}})
        if (label.endsWith(suffix))
            return label.chopped(int(std::strlen(suffix))).replace(',', '.').toDouble() * factor;
    QString number = label.section(QChar(0x00a0), 0, 0);
    const QString unit = label.section(QChar(0x00a0), 1);
    number.remove('.').replace(',', '.');
    const std::map<QString, double> scale = {
        {"", 1}, {"ns", 1}, {"µs", 1e3}, {"ms", 1e6}, {"s", 1e9}};
    return number.toDouble() * scale.at(unit);
}

struct Tick
{
    double position;
    double value;
};

struct Bar
{
    QString kind;
    double width;
};

// Per SVG of the page its tick labels along x and along y, sorted by their position; every
// text of the SVG; and its bars (class "bar" or "bar textbook") from the top.
struct SvgTexts
{
    std::vector<Tick> xTicks;
    std::vector<Tick> yTicks;
    std::vector<QString> texts;
    std::vector<Bar> bars;
};

std::vector<SvgTexts> parsePage(const std::string& html, QString& error)
{
    std::vector<SvgTexts> svgs;
    QXmlStreamReader xml(QByteArray::fromStdString(html));
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"svg") {
            svgs.emplace_back();
            ++depth;
        } else if (xml.isEndElement() && xml.name() == u"svg") {
            --depth;
        } else if (xml.isStartElement() && xml.name() == u"text" && depth > 0) {
            const auto attributes = xml.attributes();
            const bool isTick = attributes.value("class") == u"tick";
            const bool alongX = attributes.value("text-anchor") == u"middle";
            const double x = attributes.value("x").toDouble();
            const double y = attributes.value("y").toDouble();
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            svgs.back().texts.push_back(text);
            if (isTick)
                (alongX ? svgs.back().xTicks : svgs.back().yTicks)
                    .push_back({alongX ? x : y, labelValue(text)});
        } else if (xml.isStartElement() && xml.name() == u"rect" && depth > 0 &&
                   xml.attributes().value("class").startsWith(u"bar")) {
            svgs.back().bars.push_back({xml.attributes().value("class").toString(),
                                        xml.attributes().value("width").toDouble()});
        }
    }
    error = xml.hasError() ? xml.errorString() + " in line " + QString::number(xml.lineNumber())
                           : QString();
    for (SvgTexts& svg : svgs)
        for (auto* ticks : {&svg.xTicks, &svg.yTicks})
            std::sort(ticks->begin(), ticks->end(),
                      [](const Tick& a, const Tick& b) { return a.position < b.position; });
    return svgs;
}

// Rows (or columns) where the gridline colour covers at least share of the span, merged where
// they touch.
std::vector<int> gridlines(const QImage& image, bool rows, int from, int to, int spanFrom,
                           int spanTo, double share)
{
    std::vector<int> found;
    for (int k = from; k < to; ++k) {
        int hits = 0;
        for (int s = spanFrom; s < spanTo; ++s)
            hits += near(rows ? image.pixel(s, k) : image.pixel(k, s), Grid, 3) ? 1 : 0;
        if (hits >= share * (spanTo - spanFrom) && (found.empty() || found.back() != k - 1))
            found.push_back(k);
    }
    return found;
}

// Where value lies between the gridlines of the first and the last tick, on a linear or a
// logarithmic scale.
double place(double value, const std::vector<Tick>& ticks, const std::vector<int>& lines, bool log)
{
    const auto f = [log](double v) {
        return log ? std::log10(v) : v;
    };
    const double t =
        (f(value) - f(ticks.front().value)) / (f(ticks.back().value) - f(ticks.front().value));
    return lines.front() + t * (lines.back() - lines.front());
}

bool colourAround(const QImage& image, double x, double y, QRgb colour, int radius)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (near(image.pixel(int(std::lround(x)) + dx, int(std::lround(y)) + dy), colour, 40))
                return true;
    return false;
}

// The page as headless Chromium shows it in a window 1000 pixels wide; a null image when it
// could not.
QImage rendered(const TestFolder& folder, const std::string& html)
{
    const std::string page = folder.file("bericht.html");
    const std::string shot = folder.file("bericht.png");
    TestFolder::write(page, html);
    if (waitFor(spawn({"chromium", "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                       "--no-first-run", "--disable-background-networking",
                       "--disable-component-update", "--disable-sync", "--hide-scrollbars",
                       "--force-device-scale-factor=1", "--user-data-dir=" + folder.file("profil"),
                       "--screenshot=" + shot, "--window-size=1000,1500", "file://" + page})) != 0)
        return {};
    return QImage(QString::fromStdString(shot)).convertToFormat(QImage::Format_RGB32);
}

TEST(ReportBrowserTest, LinesAndBarsStandWhereTheDataPutsThem)
{
    const batch::BatchResult result = knownResult();
    const std::string html = batch::toHtmlReport(result, {"sortierstatistik-batch", {}});
    QString error;
    const std::vector<SvgTexts> svgs = parsePage(html, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The growth chart, and per size the medians and the spread.
    ASSERT_EQ(svgs.size(), 1u + 2u * std::size(Sizes));
    const SvgTexts& growth = svgs[0];
    const SvgTexts& firstBars = svgs[1];
    for (const char* exponent : {"2,00", "1,00"})
        EXPECT_NE(std::find(growth.texts.begin(), growth.texts.end(), QString("n") + exponent),
                  growth.texts.end())
            << exponent << " in the legend";
    ASSERT_GE(growth.xTicks.size(), 2u);
    ASSERT_GE(growth.yTicks.size(), 2u);

    TestFolder folder;
    const QImage image = rendered(folder, html);
    ASSERT_FALSE(image.isNull()) << "chromium, from the package of that name, renders the report";

    // The growth chart: its horizontal gridlines are the first ones from the top, one per y
    // label, a decade apart; its vertical ones lie between them, one per x label.
    const std::vector<int> rows = gridlines(image, true, 0, image.height(), 0, image.width(), 0.3);
    ASSERT_GE(rows.size(), growth.yTicks.size());
    const std::vector<int> yLines(rows.begin(), rows.begin() + long(growth.yTicks.size()));
    for (std::size_t k = 2; k < yLines.size(); ++k)
        EXPECT_NEAR(yLines[k] - yLines[k - 1], yLines[1] - yLines[0], 1.5) << "decades apart";
    const std::vector<int> xLines =
        gridlines(image, false, 0, image.width(), yLines.front(), yLines.back(), 0.5);
    ASSERT_EQ(xLines.size(), growth.xTicks.size());
    // The y labels run from the top, which is the largest value.
    std::vector<Tick> yTicks(growth.yTicks.rbegin(), growth.yTicks.rend());
    std::vector<int> yUp(yLines.rbegin(), yLines.rend());
    for (const Known& k : Series) {
        std::optional<std::pair<double, double>> previous;
        for (const int n : Sizes) {
            const double x = place(n, growth.xTicks, xLines, true);
            const double y = place(medianOf(k, n), yTicks, yUp, true);
            const auto name = core::algorithmInfo(k.algorithm).name;
            EXPECT_TRUE(colourAround(image, x, y, k.colour, 1))
                << name << " at n = " << n << " expected at " << x << ", " << y;
            if (previous) {
                EXPECT_TRUE(colourAround(image, (x + previous->first) / 2,
                                         (y + previous->second) / 2, k.colour, 2))
                    << name << ": the line before n = " << n;
            }
            previous = {{x, y}};
        }
    }

    // The bars for 100 elements, the first below the growth chart: fastest on top, all from
    // the same zero line, each ending at its median on the chart's own axis.
    struct Extent
    {
        int row = -1;
        int left = 0;
        int right = 0;
    };
    const int below = yLines.back() + 60;
    std::map<Algorithm, Extent> bars;
    for (const Known& k : Series) {
        for (int y = below; y < image.height() && bars[k.algorithm].row < 0; ++y) {
            int x = 0;
            while (x < image.width() && !near(image.pixel(x, y), k.colour, 2))
                ++x;
            int end = x;
            while (end < image.width() && near(image.pixel(end, y), k.colour, 2))
                ++end;
            if (end - x >= 8)
                bars[k.algorithm] = {y, x, end};
        }
        ASSERT_GE(bars[k.algorithm].row, 0) << core::algorithmInfo(k.algorithm).name;
    }
    EXPECT_LT(bars[Algorithm::Index].row, bars[Algorithm::Merge].row);
    EXPECT_LT(bars[Algorithm::Merge].row, bars[Algorithm::Bubble].row);
    const std::vector<int> barLines =
        gridlines(image, false, 0, image.width(), bars[Algorithm::Index].row - 6,
                  bars[Algorithm::Bubble].row + 14, 0.3);
    ASSERT_EQ(barLines.size(), firstBars.xTicks.size());
    for (const Known& k : Series) {
        const Extent& bar = bars[k.algorithm];
        EXPECT_NEAR(bar.left, bars[Algorithm::Index].left, 1);
        EXPECT_NEAR(bar.left, barLines.front(), 1.5) << "from zero";
        EXPECT_NEAR(bar.right, place(medianOf(k, 100), firstBars.xTicks, barLines, false), 2)
            << core::algorithmInfo(k.algorithm).name;
    }
}

// Both implementations and the counts: each algorithm's textbook line is dashed in its colour
// where the textbook medians (three times the optimised) put it, the cache mark stands at the
// size whose array fills L1, and the counts chart has each count and the guide for n^2 where
// their values put them, labelled; the factor table gives 3,0×. Per size the medians chart has
// each algorithm's textbook bar, three times as long, under its optimised one, and the counts
// charts one bar per algorithm.
TEST(ReportBrowserTest, TextbookLinesCacheMarksAndCountsStandWhereTheDataPutsThem)
{
    batch::BatchResult result = knownResult();
    result.options.implementations = {core::Implementation::Optimised,
                                      core::Implementation::Textbook};
    result.options.count = true;
    const auto comparisonsOf = [](Algorithm a, int n) {
        return a == Algorithm::Bubble  ? double(n) * n / 2
               : a == Algorithm::Merge ? n * std::log2(double(n))
                                       : 0.0;
    };
    const std::size_t optimised = result.summaries.size();
    for (std::size_t k = 0; k < optimised; ++k) {
        batch::AlgorithmSummary& s = result.summaries[k];
        s.comparisons = comparisonsOf(s.algorithm, s.elements);
        s.counted = true;
        batch::AlgorithmSummary textbook = s;
        textbook.implementation = core::Implementation::Textbook;
        textbook.durations.median *= 3;
        result.summaries.push_back(textbook);
    }
    constexpr std::int64_t L1Bytes = 12'000;
    const batch::Machine machine{.caches = {{1, L1Bytes}}};
    const std::string html = batch::toHtmlReport(result, {"sortierstatistik-batch", machine});
    EXPECT_NE(html.find("Was die Maschine herausholt"), std::string::npos);
    EXPECT_NE(html.find("<td class=\"n\">3,0×</td>"), std::string::npos);
    QString error;
    const std::vector<SvgTexts> svgs = parsePage(html, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const SvgTexts& growth = svgs[0];
    const SvgTexts& counts = svgs[1];
    for (const char* label : {"L1"})
        EXPECT_NE(std::find(growth.texts.begin(), growth.texts.end(), label), growth.texts.end());
    for (const char* label : {"n", "n·log₂ n", "n²"})
        EXPECT_NE(std::find(counts.texts.begin(), counts.texts.end(), QString::fromUtf8(label)),
                  counts.texts.end())
            << label;
    // Per size: medians, spread, comparisons, exchanges.
    ASSERT_EQ(svgs.size(), 2u + 4u * std::size(Sizes));
    for (std::size_t size = 0; size < std::size(Sizes); ++size) {
        SCOPED_TRACE(Sizes[size]);
        const SvgTexts& medians = svgs[2 + 4 * size];
        ASSERT_EQ(medians.bars.size(), 2 * std::size(Series));
        for (std::size_t k = 0; k < medians.bars.size(); k += 2) {
            EXPECT_EQ(medians.bars[k].kind, "bar");
            EXPECT_EQ(medians.bars[k + 1].kind, "bar textbook");
            EXPECT_NEAR(medians.bars[k + 1].width, 3 * medians.bars[k].width, 0.5) << k;
        }
        for (const char* label : {"optimiert", "Lehrbuch"})
            EXPECT_NE(std::find(medians.texts.begin(), medians.texts.end(), label),
                      medians.texts.end())
                << label;
        for (std::size_t chart = 4; chart <= 5; ++chart)
            EXPECT_EQ(svgs[chart + 4 * size].bars.size(), std::size(Series));
    }

    TestFolder folder;
    const QImage image = rendered(folder, html);
    ASSERT_FALSE(image.isNull());

    // A chart's gridlines from the top of the page region given: y as the labels go, x between.
    struct Frame
    {
        std::vector<int> yUp;
        std::vector<Tick> yTicks;
        std::vector<int> xLines;
    };
    const auto frame = [&](const SvgTexts& svg, int from) {
        const std::vector<int> rows =
            gridlines(image, true, from, image.height(), 0, image.width(), 0.3);
        Frame f;
        const std::vector<int> yLines(rows.begin(), rows.begin() + long(svg.yTicks.size()));
        f.yUp.assign(yLines.rbegin(), yLines.rend());
        f.yTicks.assign(svg.yTicks.rbegin(), svg.yTicks.rend());
        f.xLines = gridlines(image, false, 0, image.width(), yLines.front(), yLines.back(), 0.5);
        return f;
    };
    const Frame time = frame(growth, 0);
    ASSERT_EQ(time.xLines.size(), growth.xTicks.size());
    const Known& bubble = Series[0];
    // The textbook line: at its markers, and dashed between them (its colour, then gaps).
    const auto at = [&](const Frame& f, const SvgTexts& svg, double n, double value) {
        return std::pair{place(n, svg.xTicks, f.xLines, true), place(value, f.yTicks, f.yUp, true)};
    };
    for (const int n : Sizes) {
        const auto [x, y] = at(time, growth, n, 3 * medianOf(bubble, n));
        EXPECT_TRUE(colourAround(image, x, y, bubble.colour, 1)) << n;
    }
    int inColour = 0;
    int gaps = 0;
    for (int k = 1; k < 60; ++k) {
        const double n = 1000 * std::pow(10.0, k / 60.0 * 0.85);
        const auto [x, y] = at(time, growth, n, 3 * medianOf(bubble, n));
        (colourAround(image, x, y, bubble.colour, 1) ? inColour : gaps) += 1;
    }
    EXPECT_GT(inColour, 15);
    EXPECT_GT(gaps, 5) << "dashed";
    // The cache mark: a dotted grey column where 12,000 bytes hold 3,000 elements.
    const double cacheX = place(L1Bytes / 4.0, growth.xTicks, time.xLines, true);
    int marks = 0;
    for (int y = time.yUp.back(); y < time.yUp.front(); ++y)
        for (int dx = -1; dx <= 1; ++dx)
            marks += near(image.pixel(int(std::lround(cacheX)) + dx, y), qRgb(0x7a, 0x7a, 0x7a), 8)
                         ? 1
                         : 0;
    EXPECT_GT(marks, 20) << "at x " << cacheX;

    // The counts chart, the next one down.
    const Frame count = frame(counts, time.yUp.front() + 60);
    ASSERT_EQ(count.xLines.size(), counts.xTicks.size());
    for (const int n : Sizes) {
        const auto [x, y] = at(count, counts, n, comparisonsOf(Algorithm::Bubble, n));
        EXPECT_TRUE(colourAround(image, x, y, bubble.colour, 1)) << "comparisons at " << n;
    }
    const auto [gx, gy] = at(count, counts, 2000, 2000.0 * 2000.0);
    EXPECT_TRUE(colourAround(image, gx, gy, qRgb(0x88, 0x88, 0x88), 2)) << "the guide for n²";
}

// Arguments reach the report as a shell would read them back, and control characters or bytes
// that are not UTF-8 in them leave it well-formed XML.
TEST(ReportTextTest, ControlCharactersFromTheCommandLineLeaveTheReportWellFormed)
{
    TestFolder folder;
    const std::string report = folder.file("r.html");
    const std::vector<std::string> args = {"sortierstatistik-batch",
                                           "-l",
                                           "1",
                                           "-e",
                                           "10",
                                           "-a",
                                           "quick",
                                           "-s",
                                           "1",
                                           "-b",
                                           report,
                                           "-o",
                                           folder.file("x\x01\x1b\xff y.csv")};
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(batch::runProgram(args, out, err), batch::ExitOk) << err.str();
    const std::string html = TestFolder::read(report);
    QString error;
    parsePage(html, error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_NE(html.find("$'" + folder.file("x\\001\\033\\377 y.csv") + "'"), std::string::npos);
}

} // namespace

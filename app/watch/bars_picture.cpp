/*
 * Turns an animation state into per-element colours and draws them into a pixel image. classify()
 * paints colours in layers onto the main array and the second field. BarsPicture::reset() fixes
 * the image size, value scale and row layout, and draw() then compares each row with the values
 * and colours it last drew, repainting only what differs. With at most one element per pixel
 * column each element is a bar; otherwise each column holds the dots of all elements that map to
 * it.
 */
#include "app/watch/bars_picture.h"

#include "core/sorting/sort_observer.h"
#include "core/watching/sort_animation.h"

#include <QRect>
#include <algorithm>

namespace watch {

namespace {

// Indexed by the enum's numeric value, so the entries follow BarColour's order; Context and RunA
// share the same blue.
constexpr QRgb Palette[BarColourCount] = {
    0xff9a9a9a, // Plain: grey
    0xff56b4e9, // SortedFront: sky blue
    0xff0072b2, // Context: blue
    0xff0072b2, // RunA: blue
    0xfff0e442, // RunB: yellow
    0xff009e73, // Final: bluish green
    0xffcc79a7, // Pivot: reddish purple
    0xffe69f00, // Compared: orange
    0xffd55e00, // Changed: vermilion
};

// Places inside the array colour it directly; other places are looked up as second-field places,
// and second-field indices beyond its size are dropped.
void paint(std::vector<BarColour>& array, std::vector<BarColour>& second, int place,
           BarColour colour)
{
    if (place >= 0 && place < static_cast<int>(array.size())) {
        array[std::size_t(place)] = colour;
    } else if (core::isSecondField(place)) {
        const int k = core::secondFieldIndex(place);
        if (k < static_cast<int>(second.size()))
            second[std::size_t(k)] = colour;
    }
}

// Clamped to the field, so a range reaching past either end colours only its part inside; an empty
// or inverted range colours nothing.
void paintRange(std::vector<BarColour>& field, int lo, int hi, BarColour colour)
{
    lo = std::max(lo, 0);
    hi = std::min(hi, static_cast<int>(field.size()));
    for (int i = lo; i < hi; ++i)
        field[std::size_t(i)] = colour;
}

} // namespace

QRgb rgbOf(BarColour colour)
{
    return Palette[static_cast<int>(colour)];
}

const char* meaningOf(BarColour colour, core::Algorithm algorithm)
{
    using core::Algorithm;
    switch (colour) {
    case BarColour::Plain:
        return "Element";
    case BarColour::Compared:
        return "verglichen";
    case BarColour::Changed:
        // Bubble, Simple and Quick exchange; every other algorithm moves, and both ends of a move
        // show this colour.
        return countsMoves(algorithm) ? "verschoben (woher und wohin)" : "vertauscht";
    case BarColour::Final:
        return "am endgültigen Platz";
    case BarColour::SortedFront:
        return algorithm == Algorithm::Minimax ? "sortierter vorderer Teil" : nullptr;
    case BarColour::Pivot:
        return algorithm == Algorithm::Quick ? "Pivot-Element" : nullptr;
    case BarColour::Context:
        switch (algorithm) {
        case Algorithm::Quick:
            return "Bereich des Durchlaufs";
        case Algorithm::Shell:
            return "Kette des einzufügenden Elements";
        case Algorithm::Index:
            return "wird gezählt";
        default:
            // A null meaning makes the legend leave the colour out.
            return nullptr;
        }
    case BarColour::RunA:
        return algorithm == Algorithm::Merge ? "erste Folge" : nullptr;
    case BarColour::RunB:
        return algorithm == Algorithm::Merge ? "zweite Folge" : nullptr;
    }
    return nullptr;
}

bool countsMoves(core::Algorithm algorithm)
{
    return algorithm != core::Algorithm::Bubble && algorithm != core::Algorithm::Simple &&
           algorithm != core::Algorithm::Quick;
}

bool showsSecondField(core::Algorithm algorithm)
{
    return algorithm == core::Algorithm::Merge || algorithm == core::Algorithm::Field ||
           algorithm == core::Algorithm::Bucket;
}

void classify(const core::AnimationState& s, std::vector<BarColour>& array,
              std::vector<BarColour>& second)
{
    // A finished run shows every array element as Final and the second field plain, with no other
    // layer.
    array.assign(s.values.size(), s.finished ? BarColour::Final : BarColour::Plain);
    second.assign(s.second.size(), BarColour::Plain);
    if (s.finished)
        return;
    paintRange(array, 0, s.sortedFront, BarColour::SortedFront);
    if (s.rangeLo >= 0)
        paintRange(array, s.rangeLo, s.rangeHi, BarColour::Context);
    // Shell's chain runs from the held element's place downward in steps of the gap, e.g. heldFrom
    // 9 and gap 4 colour places 9, 5 and 1.
    if (s.gap > 0 && s.heldFrom >= 0)
        for (int i = s.heldFrom; i >= 0; i -= s.gap)
            array[std::size_t(i)] = BarColour::Context;
    if (s.counted >= 0)
        paint(array, second, s.counted, BarColour::Context);
    if (s.runsLo >= 0) {
        // Merge's runs lie either in the array or in the second field, as the state says.
        std::vector<BarColour>& field = s.runsInArray ? array : second;
        paintRange(field, s.runsLo, s.runsMid, BarColour::RunA);
        paintRange(field, s.runsMid, s.runsHi, BarColour::RunB);
    }
    // Later layers overwrite earlier ones, so the order of these calls decides which colour wins;
    // the compared or changed places are painted last and stay on top.
    paintRange(array, 0, s.finalFront, BarColour::Final);
    if (s.pivot >= 0)
        paint(array, second, s.pivot, BarColour::Pivot);
    const bool changed =
        s.last == core::OperationKind::Exchange || s.last == core::OperationKind::Move;
    const BarColour last = changed ? BarColour::Changed : BarColour::Compared;
    paint(array, second, s.first, last);
    paint(array, second, s.other, last);
}

void BarsPicture::reset(QSize size, std::int32_t lowest, std::int32_t highest, bool secondRow)
{
    // Never empty, so bits() and the row arithmetic always have at least one pixel.
    m_image = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_image.fill(Background);
    m_bits = m_image.bits();
    m_stride = m_image.bytesPerLine();
    m_lowest = lowest;
    m_highest = highest;
    m_secondRow = secondRow;
    const int w = m_image.width();
    const int h = m_image.height();
    // The second field below, a third of the height, apart by a gap.
    const int secondHeight = secondRow ? h / 3 : 0;
    // E.g. height 320: a second row 106 high starting at y 214, a gap of 8, and a main row from 0
    // to 205. Without a second row the main row takes the whole height and the second row is
    // empty.
    const int gap = secondRow ? std::min(8, h / 20) : 0;
    m_rows[0] = Row{};
    m_rows[0].rect = QRect(0, 0, w, h - secondHeight - gap);
    m_rows[1] = Row{};
    m_rows[1].rect = QRect(0, h - secondHeight, w, secondHeight);
}

int BarsPicture::heightOf(const Row& row, std::int32_t value) const
{
    const int h = row.rect.height();
    if (m_highest <= m_lowest)
        return h / 2;
    // Linear from lowest to highest, with at least one pixel for the lowest: with lowest 0,
    // highest 100 and a row 101 high, value 50 gives 1 + 0.5 × 100 = 51. If all values are equal,
    // every bar stands at half height.
    const double share = (double(value) - m_lowest) / (double(m_highest) - m_lowest);
    return 1 + static_cast<int>(std::clamp(share, 0.0, 1.0) * (h - 1));
}

int BarsPicture::draw(const std::vector<std::int32_t>& values,
                      const std::vector<BarColour>& colours,
                      const std::vector<std::int32_t>& second,
                      const std::vector<std::uint8_t>& secondUsed,
                      const std::vector<BarColour>& secondColours)
{
    // A copy someone took keeps what it showed.
    if (!m_image.isDetached())
        m_bits = m_image.bits();
    int drawn = drawRow(m_rows[0], values, nullptr, colours);
    if (m_secondRow && !m_rows[1].rect.isEmpty())
        drawn += drawRow(m_rows[1], second, &secondUsed, secondColours);
    return drawn;
}

int BarsPicture::drawRow(Row& row, const std::vector<std::int32_t>& values,
                         const std::vector<std::uint8_t>* used,
                         const std::vector<BarColour>& colours)
{
    const int n = static_cast<int>(values.size());
    // On the first draw or when the element count changes, the whole row is taken over and its
    // area repainted, and n is returned.
    if (!row.drawn || static_cast<int>(row.values.size()) != n) {
        row.values = values;
        row.colours = colours;
        row.used = used ? *used : std::vector<std::uint8_t>(values.size(), 1);
        row.drawn = true;
        for (int y = row.rect.top(); y <= row.rect.bottom(); ++y)
            std::fill_n(line(y), m_image.width(), Background);
        const int w = row.rect.width();
        if (n <= w)
            for (int i = 0; i < n; ++i)
                drawBar(row, i, n);
        else
            for (int x = 0; x < w; ++x)
                drawColumn(row, x, n);
        return n;
    }
    const int w = row.rect.width();
    int changed = 0;
    // Dots share columns: a column is drawn once all its elements are up to date.
    m_columns.clear();
    for (int i = 0; i < n; ++i) {
        const std::size_t k = std::size_t(i);
        const std::uint8_t isUsed = used ? (*used)[k] : 1;
        // Unchanged elements cost nothing; without a used list every place counts as used.
        if (row.values[k] == values[k] && row.colours[k] == colours[k] && row.used[k] == isUsed)
            continue;
        row.values[k] = values[k];
        row.colours[k] = colours[k];
        row.used[k] = isUsed;
        ++changed;
        if (n <= w) {
            drawBar(row, i, n);
        } else {
            // Columns grow with i, so comparing with the last entry is enough to list each column
            // once.
            const int column = static_cast<int>(std::int64_t(i) * w / n);
            if (m_columns.empty() || m_columns.back() != column)
                m_columns.push_back(column);
        }
    }
    for (const int column : m_columns)
        drawColumn(row, column, n);
    return changed;
}

void BarsPicture::drawBar(const Row& row, int i, int n)
{
    const int w = row.rect.width();
    // Bar i covers columns i·w/n up to (i+1)·w/n. With w 640 and n 100, bar 3 covers 19 to 24 and,
    // being six wide, leaves column 24 blank as a gap.
    const int x0 = static_cast<int>(std::int64_t(i) * w / n);
    const int x1 = static_cast<int>(std::int64_t(i + 1) * w / n);
    // A gap between bars wide enough to have one.
    const int right = x1 - x0 >= 4 ? x1 - 1 : x1;
    const std::size_t k = std::size_t(i);
    const int height = row.used[k] ? heightOf(row, row.values[k]) : 0;
    const int top = row.rect.bottom() + 1 - height;
    const QRgb colour = rgbOf(row.colours[k]);
    for (int y = row.rect.top(); y <= row.rect.bottom(); ++y) {
        QRgb* pixels = line(y);
        std::fill(pixels + x0, pixels + right, y >= top ? colour : Background);
        std::fill(pixels + right, pixels + x1, Background);
    }
}

void BarsPicture::drawColumn(const Row& row, int column, int n)
{
    const int w = row.rect.width();
    const auto firstOf = [&](int x) {
        // The first element whose column i·w/n is at least x, rounded up: with n 1000 and w 300,
        // column 0 holds elements 0 to 3 and column 1 starts at element 4.
        return static_cast<int>((std::int64_t(x) * n + w - 1) / w);
    };
    const int first = firstOf(column);
    const int end = std::min(n, firstOf(column + 1));
    for (int y = row.rect.top(); y <= row.rect.bottom(); ++y)
        line(y)[column] = Background;
    // Plain dots first, so that highlighted ones stay on top.
    for (const bool highlighted : {false, true})
        for (int i = first; i < end; ++i) {
            const std::size_t k = std::size_t(i);
            if (!row.used[k] || (row.colours[k] != BarColour::Plain) != highlighted)
                continue;
            const int top = row.rect.bottom() + 1 - heightOf(row, row.values[k]);
            const QRgb colour = rgbOf(row.colours[k]);
            // Each dot is two pixels high, cut off at the row's bottom.
            for (int y = top; y <= std::min(top + 1, row.rect.bottom()); ++y)
                line(y)[column] = colour;
        }
}

} // namespace watch

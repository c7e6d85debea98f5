#pragma once

#include "core/sorting/algorithm.h"

#include <QImage>
#include <QRgb>
#include <QSize>
#include <cstdint>
#include <vector>

namespace core {
struct AnimationState;
}

// The picture of an animated run: the array as vertical bars (as dots where there are more
// elements than pixel columns), coloured by what the definition does with each element now.
namespace watch {

// What an element's colour says. Drawn over each other in this order, the last on top.
enum class BarColour : std::uint8_t {
    Plain,
    SortedFront,
    Context, // Quick's range, Shell's chain, the element Index-Sort counts
    RunA,
    RunB,
    Final,
    Pivot,
    Compared,
    Changed, // exchanged, or moved: source and target
};

inline constexpr int BarColourCount = 9;

// Apart for viewers with any common colour-vision deficiency too (Okabe and Ito's palette).
QRgb rgbOf(BarColour colour);

// What the colour means for the algorithm, in German, or nothing where the algorithm does not
// use it.
const char* meaningOf(BarColour colour, core::Algorithm algorithm);

// Whether the algorithm counts moves rather than exchanges.
bool countsMoves(core::Algorithm algorithm);

// Whether the algorithm's definition uses a second field of n places worth showing.
bool showsSecondField(core::Algorithm algorithm);

// The colours of the array's elements and the second field's places for the state.
void classify(const core::AnimationState& state, std::vector<BarColour>& array,
              std::vector<BarColour>& second);

// Draws the bars into an image and, from the second frame on, redraws only the columns whose
// elements changed value or colour, so that a frame costs what changed, not the whole area.
class BarsPicture
{
public:
    static constexpr QRgb Background = 0xffffffff;

    // Starts afresh at this size; values from lowest to highest fill the height.
    void reset(QSize size, std::int32_t lowest, std::int32_t highest, bool secondRow);

    // Draws the state; returns the number of elements drawn anew.
    int draw(const std::vector<std::int32_t>& values, const std::vector<BarColour>& colours,
             const std::vector<std::int32_t>& second, const std::vector<std::uint8_t>& secondUsed,
             const std::vector<BarColour>& secondColours);

    const QImage& image() const { return m_image; }
    // Where each row lies in the image.
    QRect arrayRect() const { return m_rows[0].rect; }
    QRect secondRect() const { return m_rows[1].rect; }

private:
    struct Row
    {
        QRect rect;
        std::vector<std::int32_t> values;
        std::vector<BarColour> colours;
        std::vector<std::uint8_t> used;
        bool drawn = false;
    };

    int drawRow(Row& row, const std::vector<std::int32_t>& values,
                const std::vector<std::uint8_t>* used, const std::vector<BarColour>& colours);
    void drawBar(const Row& row, int i, int n);
    void drawColumn(const Row& row, int column, int n);
    int heightOf(const Row& row, std::int32_t value) const;
    // Line y of the image, without the check for a shared copy that QImage::scanLine makes on
    // every call; draw() makes it once.
    QRgb* line(int y) { return reinterpret_cast<QRgb*>(m_bits + std::ptrdiff_t(y) * m_stride); }

    QImage m_image;
    uchar* m_bits = nullptr;
    qsizetype m_stride = 0;
    std::int32_t m_lowest = 0;
    std::int32_t m_highest = 0;
    bool m_secondRow = false;
    Row m_rows[2];
    std::vector<int> m_columns;
};

} // namespace watch

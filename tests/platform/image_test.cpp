// The retained canvas: line ends, text on an opaque ground, creation on first access.
#include "platform/fonts.h"
#include "platform/image.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Opaque ARGB values, matching what QImage::pixel returns for RGB32 pixels.
constexpr QRgb white = 0xffffffff;
constexpr QRgb black = 0xff000000;

class CanvasTest : public testing::Test
{
protected:
    // The image gets its size before any canvas access, since the canvas takes the image's size
    // when it is created.
    void SetUp() override { image.resize(600, 200); }

    // pixel goes through canvas(), which creates the canvas on first use. That is why image is
    // mutable in a const member.
    QRgb pixel(int x, int y) const { return image.canvas().bitmap().pixel(x, y); }

    mutable platform::Image image;
};

TEST_F(CanvasTest, IsCreatedWhiteWithTheImagesSizeAtFirstAccess)
{
    EXPECT_FALSE(image.hasCanvas());
    platform::Canvas& canvas = image.canvas();
    EXPECT_TRUE(image.hasCanvas());
    // Later accesses return the same canvas object rather than a new one.
    EXPECT_EQ(&image.canvas(), &canvas);
    EXPECT_EQ(canvas.bitmap().size(), QSize(600, 200));
    EXPECT_EQ(canvas.bitmap().format(), QImage::Format_RGB32);
    EXPECT_EQ(pixel(0, 0), white);
    EXPECT_EQ(pixel(599, 199), white);
    EXPECT_EQ(canvas.penColor(), QColor(Qt::black));
    EXPECT_EQ(canvas.brushColor(), QColor(Qt::white));
    EXPECT_EQ(canvas.fontColor(), QApplication::palette().color(QPalette::WindowText));
    EXPECT_EQ(canvas.font().pixelSize(), 11);
}

TEST_F(CanvasTest, LinesLeaveTheirEndPointOut)
{
    platform::Canvas& canvas = image.canvas();
    canvas.moveTo(15, 10);
    canvas.lineTo(15, 165);
    // A line from y 10 to 165 covers rows 10 through 164 and leaves out 165.
    for (int y = 10; y <= 164; ++y)
        ASSERT_EQ(pixel(15, y), black) << y;
    EXPECT_EQ(pixel(15, 165), white);
    EXPECT_EQ(pixel(15, 9), white);
    // The pen ends on the omitted end point, so the next line starts there.
    EXPECT_EQ(canvas.penPosition(), QPoint(15, 165));

    canvas.lineTo(550, 165);
    for (int x = 15; x <= 549; ++x)
        ASSERT_EQ(pixel(x, 165), black) << x;
    EXPECT_EQ(pixel(550, 165), white);
    EXPECT_EQ(pixel(14, 165), white);
    EXPECT_EQ(pixel(16, 164), white) << "one pixel wide";
    EXPECT_EQ(pixel(16, 166), white);
}

TEST_F(CanvasTest, SlantedLinesAreConnectedAndWithoutTheEndPoint)
{
    platform::Canvas& canvas = image.canvas();
    canvas.setPenColor(Qt::red);
    canvas.moveTo(10, 100);
    // dx 30 is larger than dy 10, so the line steps one column at a time.
    canvas.lineTo(40, 90); // flat, up to the right
    canvas.lineTo(43, 60); // steep
    EXPECT_EQ(pixel(10, 100), QColor(Qt::red).rgb());
    // The first line leaves out this point, but the second line begins on it.
    EXPECT_EQ(pixel(40, 90), QColor(Qt::red).rgb()) << "the second line starts there";
    EXPECT_EQ(pixel(43, 60), white);
    // Every column of the flat line holds exactly one pixel.
    for (int x = 10; x < 40; ++x) {
        int count = 0;
        for (int y = 85; y <= 101; ++y)
            count += pixel(x, y) == QColor(Qt::red).rgb();
        EXPECT_EQ(count, 1) << x;
    }
}

TEST_F(CanvasTest, LinesAreClippedToTheBitmap)
{
    platform::Canvas& canvas = image.canvas();
    canvas.moveTo(-50, 5);
    // The line runs past both edges but still fills columns 0 through 599, and the pen keeps the
    // unclipped end point 700, 5.
    canvas.lineTo(700, 5);
    EXPECT_EQ(pixel(0, 5), black);
    EXPECT_EQ(pixel(599, 5), black);
    EXPECT_EQ(canvas.penPosition(), QPoint(700, 5));
}

TEST_F(CanvasTest, TextStandsOnAnOpaqueGroundBelowItsTopLeft)
{
    platform::Canvas& canvas = image.canvas();
    // The pen sits elsewhere, so the text's position comes from textOut's arguments.
    canvas.moveTo(0, 0);
    canvas.setBrushColor(Qt::yellow);
    canvas.textOut(100, 50, "8000");

    const QFont font = canvas.font();
    // The ground box is the text's advance width by the font's line height, starting at the text's
    // top-left point.
    const int width = QFontMetrics(font).horizontalAdvance("8000");
    const int height = platform::lineHeight(font);
    int dark = 0;
    for (int y = 50; y < 50 + height; ++y)
        for (int x = 100; x < 100 + width; ++x) {
            const QColor c = image.canvas().bitmap().pixelColor(x, y);
            if (c.lightness() < 100)
                ++dark;
            else
                EXPECT_GT(c.red(), 100) << "ground or antialiased ink at " << x << "," << y;
        }
    EXPECT_GT(dark, 20) << "the digits are drawn in the dark font colour";
    EXPECT_EQ(pixel(100, 50), QColor(Qt::yellow).rgb()) << "opaque ground in the brush colour";
    // Pixels just outside each side of the box stay white, so the ground covers exactly width by
    // height.
    EXPECT_EQ(pixel(99, 55), white);
    EXPECT_EQ(pixel(100 + width, 55), white);
    EXPECT_EQ(pixel(110, 49), white);
    EXPECT_EQ(pixel(110, 50 + height), white);
}

TEST_F(CanvasTest, DrawingRepaintsTheImage)
{
    image.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&image));
    image.canvas().moveTo(0, 0);
    image.canvas().lineTo(100, 0);
    QApplication::processEvents();
    // grab captures what the widget shows, proving the line drawn after showing has been
    // repainted.
    const QImage shown = image.grab().toImage();
    EXPECT_EQ(shown.pixel(50, 0), black);
    EXPECT_EQ(shown.pixel(50, 1), white);
}

} // namespace

/*
 * Keeps a retained bitmap that the program draws into and a widget that shows it. Canvas owns an
 * RGB32 image, a pen position and colours, and every drawing call paints into the image and then
 * asks its owning Image to repaint. Image creates its canvas lazily, at the widget's size at that
 * moment, and its paint handler copies the bitmap unscaled to the top-left corner.
 */
#include "platform/image.h"

#include "platform/fonts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <cstdlib>

namespace platform {

Canvas::Canvas(Image& owner, QSize size)
    : m_owner(owner), m_bitmap(size, QImage::Format_RGB32),
      m_fontColor(QApplication::palette().color(QPalette::WindowText)),
      m_font(layoutFont(QStringLiteral("MS Sans Serif"), 11))
{
    // A new canvas starts all white, and its font colour follows the application palette's window
    // text.
    m_bitmap.fill(Qt::white);
}

void Canvas::lineTo(int x, int y)
{
    // Bresenham by hand: the classic canvas leaves the end point out and sets whole pixels
    // without antialiasing, which QPainter does not offer in that combination.
    const QRgb color = m_penColor.rgb();
    const int width = m_bitmap.width();
    const int height = m_bitmap.height();
    qint64 px = m_penPos.x();
    qint64 py = m_penPos.y();
    // The distances are taken in 64 bits so that far-apart int coordinates cannot overflow. dy is
    // kept negative so that a single error term tracks both axes.
    const qint64 dx = std::llabs(qint64{x} - px);
    const qint64 dy = -std::llabs(qint64{y} - py);
    const int sx = px < x ? 1 : -1;
    const int sy = py < y ? 1 : -1;
    qint64 error = dx + dy;
    // From (0,0) to (3,1) this sets (0,0), (1,0) and (2,1) and stops on reaching (3,1) without
    // painting it. When start and end are the same point, nothing is drawn.
    while (px != x || py != y) {
        // Points off the bitmap are skipped but still walked, so a line may start or end outside
        // the canvas.
        if (px >= 0 && px < width && py >= 0 && py < height)
            reinterpret_cast<QRgb*>(m_bitmap.scanLine(int(py)))[px] = color;
        const qint64 twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            px += sx;
        }
        if (twice <= dx) {
            error += dx;
            py += sy;
        }
    }
    m_penPos = {x, y};
    m_owner.update();
}

void Canvas::textOut(int x, int y, const QString& text)
{
    const QFontMetrics metrics(m_font);
    QPainter painter(&m_bitmap);
    // The opaque ground is as wide as the text's advance and one line high, in the brush colour.
    painter.fillRect(QRect(x, y, metrics.horizontalAdvance(text), lineHeight(m_font)),
                     m_brushColor);
    painter.setFont(m_font);
    painter.setPen(m_fontColor);
    // drawText takes a baseline, so the top-left corner is moved down by the font's ascent.
    painter.drawText(x, y + lineAscent(m_font), text);
    painter.end();
    m_owner.update();
}

void Canvas::fillRect(const QRect& rect)
{
    QPainter painter(&m_bitmap);
    painter.fillRect(rect, m_brushColor);
    painter.end();
    m_owner.update();
}

Image::Image(QWidget* parent) : QWidget(parent)
{}

Canvas& Image::canvas()
{
    // A later resize of the widget leaves the existing bitmap at its first size.
    if (!m_canvas)
        m_canvas.emplace(*this, size());
    return *m_canvas;
}

void Image::paintEvent(QPaintEvent*)
{
    // Until canvas() is first called, the widget paints nothing of its own.
    if (!m_canvas)
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, m_canvas->bitmap());
}

} // namespace platform

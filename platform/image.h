#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QWidget>
#include <optional>

namespace platform {

class Image;

// A retained bitmap with a pen position, in the manner of a classic drawing canvas: lines
// leave their end point unpainted, text is set on an opaque ground in the brush colour.
class Canvas
{
public:
    Canvas(Image& owner, QSize size);

    QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor& color) { m_penColor = color; }
    QColor brushColor() const { return m_brushColor; }
    void setBrushColor(const QColor& color) { m_brushColor = color; }
    QFont font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor& color) { m_fontColor = color; }

    QPoint penPosition() const { return m_penPos; }
    void moveTo(int x, int y) { m_penPos = {x, y}; }
    // Draws a 1-pixel line from the pen position to (x, y), without the end point, and moves
    // the pen there.
    void lineTo(int x, int y);
    // Writes text with its top-left corner at (x, y).
    void textOut(int x, int y, const QString& text);
    // Fills a rectangle with the brush colour.
    void fillRect(const QRect& rect);

    const QImage& bitmap() const { return m_bitmap; }

private:
    Image& m_owner;
    QImage m_bitmap;
    QColor m_penColor = Qt::black;
    QColor m_brushColor = Qt::white;
    QColor m_fontColor;
    QFont m_font;
    QPoint m_penPos;
};

// Shows a bitmap that the program draws, unscaled at its top-left corner. The bitmap is
// created white, with the image's size, at the first access to canvas().
class Image : public QWidget
{
    Q_OBJECT
public:
    explicit Image(QWidget* parent = nullptr);

    bool hasCanvas() const { return m_canvas.has_value(); }
    Canvas& canvas();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<Canvas> m_canvas;
};

} // namespace platform

/*
 * Registers substitute faces, builds fonts sized in pixels, and measures lines by rounding ascent
 * and descent up separately, so the sum can be one pixel more than a single rounding would give.
 */
#include "platform/fonts.h"

#include <QFontMetricsF>
#include <cmath>

namespace platform {

void registerFontSubstitutes()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

QFont layoutFont(const QString& face, int pixelHeight, bool bold, bool italic)
{
    QFont font(face);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

namespace {

// Rounds up, ignoring what is left of float noise above a whole pixel.
int roundUp(qreal value)
{
    // An ascent of 10.005 gives ceil(9.995) = 10, not 11, while 10.02 gives ceil(10.01) = 11.
    return int(std::ceil(value - 0.01));
}

} // namespace

int lineHeight(const QFont& font)
{
    const QFontMetricsF metrics(font);
    return roundUp(metrics.ascent()) + roundUp(metrics.descent());
}

int lineAscent(const QFont& font)
{
    return roundUp(QFontMetricsF(font).ascent());
}

} // namespace platform

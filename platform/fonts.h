#pragma once

#include <QFont>
#include <QString>

namespace platform {

// Maps the faces the window was laid out with to metric-compatible free faces: "MS Sans
// Serif" to Liberation Sans, "Times New Roman" to Liberation Serif, "Courier New" to
// Liberation Mono. Call once after the application object exists.
void registerFontSubstitutes();

// A font of the given face whose characters are pixelHeight pixels high (the em height
// without internal leading, as the layout gives it).
QFont layoutFont(const QString& face, int pixelHeight, bool bold = false, bool italic = false);

// The height of a line of the font as the layout measured text: ascent and descent each
// rounded up to whole pixels (13 for layoutFont("MS Sans Serif", 11), where QFontMetrics,
// which rounds to nearest, says 12).
int lineHeight(const QFont& font);
// The ascent rounded up likewise: the baseline's distance from the top of a line.
int lineAscent(const QFont& font);

} // namespace platform

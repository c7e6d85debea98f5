#pragma once

#include <QPushButton>

namespace platform {

// Push button with an 18 x 18 picture left of its caption. The kind sets the caption (unless
// one is given) and the picture: OK a green tick, Abort a red cross, Retry two green arrows
// bent into a circle, Close an open door. A Close button closes its window when clicked.
class BitButton : public QPushButton
{
    Q_OBJECT
public:
    enum class Kind { Ok, Abort, Retry, Close };

    explicit BitButton(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }

    // The caption a kind brings: "OK", "Abbrechen", "&Wiederholen", "S&chließen".
    static QString kindCaption(Kind kind);
    // The kind's 18 x 18 picture; its olive background (128, 128, 0) is transparent.
    static QPixmap kindPicture(Kind kind);

private:
    Kind m_kind;
};

} // namespace platform

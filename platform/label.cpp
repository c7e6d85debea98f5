#include "platform/label.h"

namespace platform {

Label::Label(const QString& caption, QWidget* parent) : QLabel(caption, parent)
{}

void Label::setCaption(const QString& caption)
{
    setText(caption);
    // resize() keeps the top-left corner.
    resize(sizeHint());
}

StaticText::StaticText(const QString& caption, QWidget* parent) : Label(caption, parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Its own window paints its own background.
    setAutoFillBackground(true);
}

} // namespace platform

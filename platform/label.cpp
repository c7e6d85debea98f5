/*
 * Labels that resize to fit each new caption, shifting left only as far as needed to stay inside
 * their container's contents.
 */
#include "platform/label.h"

#include <QtGlobal>

namespace platform {

Label::Label(const QString& caption, QWidget* parent) : QLabel(caption, parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Label::setCaption(const QString& caption)
{
    setText(caption);
    const QSize size = sizeHint();
    int left = x() + m_shiftedLeft;
    m_shiftedLeft = 0;
    if (const QWidget* container = parentWidget()) {
        const QRect inside = container->contentsRect();
        // The shift is the overflow past the right edge, capped so the label never starts left of
        // the contents. With contents 0..99, left 80 and width 40, the shift is 20.
        m_shiftedLeft = qBound(0, left + size.width() - (inside.right() + 1), left - inside.left());
    }
    setGeometry(left - m_shiftedLeft, y(), size.width(), size.height());
}

StaticText::StaticText(const QString& caption, QWidget* parent) : Label(caption, parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Its own window paints its own background.
    setAutoFillBackground(true);
}

} // namespace platform

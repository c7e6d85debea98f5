/*
 * Keeps a 16-bit position inside a range and steps it by one from two auto-repeating arrow buttons
 * that take no focus. Each button's click goes to step() with its own direction. setRange() and
 * setPosition() only clamp the stored position, so only step() emits clicked().
 */
#include "platform/up_down.h"

#include <QToolButton>
#include <algorithm>

namespace platform {

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    setFocusPolicy(Qt::NoFocus);
    const struct
    {
        QToolButton* button;
        Qt::ArrowType arrow;
        Button kind;
    } parts[] = {{m_up, Qt::UpArrow, Button::Up}, {m_down, Qt::DownArrow, Button::Down}};
    for (const auto& part : parts) {
        part.button->setArrowType(part.arrow);
        part.button->setAutoRepeat(true);
        part.button->setFocusPolicy(Qt::NoFocus);
        connect(part.button, &QToolButton::clicked, this, [this, kind = part.kind] { step(kind); });
    }
}

void UpDown::setRange(qint16 minimum, qint16 maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    setPosition(m_position);
}

void UpDown::setPosition(qint16 position)
{
    // Ordering the bounds lets a range given high-to-low still clamp, since std::clamp needs its
    // low bound not above its high one.
    const qint16 low = std::min(m_minimum, m_maximum);
    const qint16 high = std::max(m_minimum, m_maximum);
    m_position = std::clamp(position, low, high);
}

void UpDown::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The upper button takes the rounded-down half: at height 21 it gets 10 pixels and the lower
    // one 11.
    const int upHeight = height() / 2;
    m_up->setGeometry(0, 0, width(), upHeight);
    m_down->setGeometry(0, upHeight, width(), height() - upHeight);
}

void UpDown::step(Button button)
{
    if (button == Button::Up) {
        if (m_position >= m_maximum)
            return;
        ++m_position;
    } else {
        if (m_position <= m_minimum)
            return;
        --m_position;
    }
    emit clicked(button);
}

} // namespace platform

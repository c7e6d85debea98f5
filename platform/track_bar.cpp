#include "platform/track_bar.h"

#include "platform/slider_keys.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionSlider>

namespace platform {

TrackBar::TrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
    setSingleStep(1);
    setPageStep(2);
    setFocusPolicy(Qt::StrongFocus);
    // The wheel turned up moves towards the minimum, as the keys Up and PageUp do.
    setInvertedControls(true);

    // A real change reports at once; an action that left the position where it was reports
    // when its event has been handled (see event()).
    connect(this, &QAbstractSlider::valueChanged, this, [this] {
        m_changedSeen = true;
        emit changed();
    });
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderNoAction)
            m_actionSeen = true;
    });
    // Letting go of the thumb ends the drag, which is an action of its own.
    connect(this, &QAbstractSlider::sliderReleased, this, [this] { m_actionSeen = true; });
}

void TrackBar::setPosition(int position)
{
    setValue(qBound(minimum(), position, maximum()));
}

bool TrackBar::event(QEvent* event)
{
    // Handlers of changed() may run nested event loops that deliver further events here, so
    // each event keeps its own record.
    const bool outerAction = m_actionSeen;
    const bool outerChanged = m_changedSeen;
    m_actionSeen = false;
    m_changedSeen = false;

    const bool result = QSlider::event(event);

    const bool unchangedAction = m_actionSeen && !m_changedSeen;
    m_actionSeen = outerAction;
    m_changedSeen = outerChanged;
    if (unchangedAction)
        emit changed();
    return result;
}

void TrackBar::keyPressEvent(QKeyEvent* event)
{
    const SliderAction action = detail::classicKeyAction(*event);
    if (action == SliderNoAction) {
        QSlider::keyPressEvent(event);
        return;
    }
    triggerAction(action);
}

} // namespace platform

namespace platform {

// The style would draw a tick as tall as the space below the groove, which at 1000 positions
// turns into a solid black band; classic track bars draw short marks, longer at both ends.
void TrackBar::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);

    if (tickInterval() <= 0 || maximum() <= minimum())
        return;
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const int span = width() - handle.width();
    const int top = handle.bottom() + 3;
    painter.setPen(palette().color(QPalette::WindowText));
    for (int value = minimum(); value <= maximum(); value += tickInterval()) {
        const int x =
            QStyle::sliderPositionFromValue(minimum(), maximum(), value, span) + handle.width() / 2;
        const bool end = value == minimum() || value + tickInterval() > maximum();
        painter.drawLine(x, top, x, top + (end ? 5 : 3));
    }
}

} // namespace platform

#pragma once

#include <QAbstractSlider>
#include <QKeyEvent>

namespace platform::detail {

// The scroll action a key stands for on the classic horizontal track bar and scroll bar:
// Left/Up and PageUp towards the minimum, Right/Down and PageDown towards the maximum, Home
// and End to the ends. Qt's own mapping depends on the inversion flags and differs from
// release to release, so the controls map keys themselves. Modified keys map to no action.
inline QAbstractSlider::SliderAction classicKeyAction(const QKeyEvent& event)
{
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QAbstractSlider::SliderNoAction;
    switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        return QAbstractSlider::SliderSingleStepSub;
    case Qt::Key_Right:
    case Qt::Key_Down:
        return QAbstractSlider::SliderSingleStepAdd;
    case Qt::Key_PageUp:
        return QAbstractSlider::SliderPageStepSub;
    case Qt::Key_PageDown:
        return QAbstractSlider::SliderPageStepAdd;
    case Qt::Key_Home:
        return QAbstractSlider::SliderToMinimum;
    case Qt::Key_End:
        return QAbstractSlider::SliderToMaximum;
    default:
        return QAbstractSlider::SliderNoAction;
    }
}

} // namespace platform::detail

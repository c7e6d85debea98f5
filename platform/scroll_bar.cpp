#include "platform/scroll_bar.h"

#include "platform/slider_keys.h"

#include <QPalette>
#include <QtGlobal>

namespace platform {

ScrollBar::ScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent)
{
    setSingleStep(1);
    // The thumb keeps its minimal size; page actions use the large step instead.
    setPageStep(0);
    setFocusPolicy(Qt::StrongFocus);
    // The track is a checker of white and the 3-D face colour whatever colour the container
    // has, as the platform draws it; the style would take the container's colour instead.
    QPalette own = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        own.setBrush(group, QPalette::Window, own.brush(group, QPalette::Button));
    setPalette(own);
    connect(this, &QAbstractSlider::valueChanged, this, &ScrollBar::changed);
    connect(this, &QAbstractSlider::actionTriggered, this, &ScrollBar::applyLargeStep);
}

void ScrollBar::setMaximum(int maximum)
{
    // The enable comes first so that a handler of the resulting changed() sees an enabled bar.
    if (maximum < value())
        setEnabled(true);
    QScrollBar::setMaximum(maximum);
}

void ScrollBar::applyLargeStep(int action)
{
    // Called between Qt's own step (by the page size 0, so none) and the commit of the slider
    // position to the value, which is where Qt lets a handler adjust the position.
    qint64 delta = 0;
    if (action == QAbstractSlider::SliderPageStepAdd)
        delta = m_largeStep;
    else if (action == QAbstractSlider::SliderPageStepSub)
        delta = -qint64{m_largeStep};
    else
        return;
    const qint64 target =
        qBound(qint64{minimum()}, qint64{sliderPosition()} + delta, qint64{maximum()});
    setSliderPosition(int(target));
}

void ScrollBar::keyPressEvent(QKeyEvent* event)
{
    const SliderAction action = detail::classicKeyAction(*event);
    if (action == SliderNoAction) {
        QScrollBar::keyPressEvent(event);
        return;
    }
    triggerAction(action);
}

} // namespace platform

/*
 * Keeps a BarsPicture the size of the widget and feeds it the shown animation's state; paintEvent
 * only copies the image. A resize, or a different animation, forces a full restart of the picture.
 */
#include "app/watch/bars_view.h"

#include <QPainter>
#include <algorithm>

BarsView::BarsView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void BarsView::restart(const core::SortAnimation& animation)
{
    const auto& input = animation.input();
    // The scale is fixed from the unsorted input, so values keep their heights while the run
    // proceeds; an empty input gives a scale from 0 to 0.
    const auto [lowest, highest] = std::minmax_element(input.begin(), input.end());
    m_picture.reset(size(), input.empty() ? 0 : *lowest, input.empty() ? 0 : *highest,
                    watch::showsSecondField(animation.algorithm()));
    m_stale = false;
}

void BarsView::show(const core::SortAnimation& animation)
{
    if (m_stale || m_shown != &animation || m_picture.image().size() != size())
        restart(animation);
    m_shown = &animation;
    const core::AnimationState& s = animation.state();
    watch::classify(s, m_colours, m_secondColours);
    if (m_picture.draw(s.values, m_colours, s.second, s.secondUsed, m_secondColours) > 0)
        update();
}

void BarsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture.image());
}

void BarsView::resizeEvent(QResizeEvent*)
{
    m_stale = true;
    if (m_shown != nullptr)
        show(*m_shown);
}

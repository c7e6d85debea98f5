#include "platform/progress_bar.h"

#include <QPainter>
#include <QResizeEvent>
#include <limits>
#include <qdrawutil.h>

namespace platform {

namespace {

// The bevel around the bar and the gap between bevel and blocks, in pixels.
constexpr int bevelWidth = 1;
constexpr int innerGap = 1;
constexpr int inset = bevelWidth + innerGap;
// Space between two blocks.
constexpr int blockGap = 2;

} // namespace

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ProgressBar::setMinimum(int minimum)
{
    m_minimum = minimum;
    m_fullFrom = m_maximum > m_minimum ? m_maximum : std::numeric_limits<int>::max();
    refresh();
}

void ProgressBar::setMaximum(int maximum)
{
    m_maximum = maximum;
    m_fullFrom = m_maximum > m_minimum ? m_maximum : std::numeric_limits<int>::max();
    refresh();
}

int ProgressBar::shownPosition() const
{
    return qMax(m_minimum, qMin(m_position, m_maximum));
}

void ProgressBar::refresh()
{
    m_shownFull = m_position >= m_fullFrom;
    const int width = filledWidth(shownPosition());
    if (width == m_shownWidth)
        return;
    m_shownWidth = width;
    update();
}

int ProgressBar::filledWidth(int position) const
{
    const int inner = qMax(0, width() - 2 * inset);
    const qint64 range = qint64{m_maximum} - m_minimum;
    if (range <= 0)
        return 0;
    return int(qint64{inner} * (qint64{position} - m_minimum) / range);
}

void ProgressBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The resize repaints anyway; only the record of what is on screen must follow.
    m_shownWidth = filledWidth(shownPosition());
}

void ProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    painter.fillRect(rect(), pal.brush(QPalette::Button));
    qDrawShadePanel(&painter, rect(), pal, true, bevelWidth);

    const QRect inner = rect().adjusted(inset, inset, -inset, -inset);
    if (inner.isEmpty() || m_shownWidth <= 0)
        return;
    // Whole blocks, as the classic bar draws them: the last one may reach past the filled
    // width but never past the bar.
    const int blockWidth = qMax(1, inner.height() * 2 / 3);
    painter.setClipRect(inner);
    const QBrush block = pal.brush(QPalette::Highlight);
    const int end = inner.left() + m_shownWidth;
    for (int x = inner.left(); x < end; x += blockWidth + blockGap)
        painter.fillRect(QRect(x, inner.top(), blockWidth, inner.height()), block);
}

} // namespace platform

#include "platform/tab_control.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QToolButton>
#include <qdrawutil.h>

namespace platform {

namespace {

// Paints the arrows that scroll the tab row as the platform does: a raised button in the 3-D
// face colour with its whole frame, the arrow greyed while it cannot scroll. Qt draws a
// disabled one with the frame of the disabled colours, which loses its dark bottom and right
// edges.
class ScrollArrowPainter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto* arrow = static_cast<QToolButton*>(watched);
        QPainter painter(arrow);
        QPalette frame = arrow->palette();
        frame.setCurrentColorGroup(QPalette::Active);
        const bool down = arrow->isDown();
        const QBrush face = frame.brush(QPalette::Button);
        qDrawWinButton(&painter, arrow->rect(), frame, down, &face);

        QStyleOption glyph;
        glyph.initFrom(arrow);
        glyph.rect = arrow->rect().adjusted(2, 2, -2, -2).translated(down ? 1 : 0, down ? 1 : 0);
        const auto indicator = arrow->arrowType() == Qt::LeftArrow ? QStyle::PE_IndicatorArrowLeft
                                                                   : QStyle::PE_IndicatorArrowRight;
        arrow->style()->drawPrimitive(indicator, &glyph, &painter, arrow);
        return true;
    }
};

} // namespace

TabControl::TabControl(const QStringList& tabs, QWidget* parent)
    : QWidget(parent), m_tabBar(new QTabBar(this))
{
    m_tabBar->setUsesScrollButtons(true);
    m_tabBar->setExpanding(false);
    m_tabBar->setDrawBase(false);
    for (const QString& tab : tabs)
        m_tabBar->addTab(tab);
    // The arrows that scroll the tab row are not stops of the keyboard order.
    auto* painter = new ScrollArrowPainter(this);
    for (QToolButton* arrow : m_tabBar->findChildren<QToolButton*>()) {
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->installEventFilter(painter);
    }
    // The body is painted under the tab row; only the row changes with the index.
    connect(m_tabBar, &QTabBar::currentChanged, this, qOverload<>(&QWidget::update));
}

int TabControl::tabIndex() const
{
    return m_tabBar->currentIndex();
}

void TabControl::setTabIndex(int index)
{
    m_tabBar->setCurrentIndex(index);
}

void TabControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_tabBar->setGeometry(0, 0, width(), m_tabBar->sizeHint().height());
}

void TabControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    option.shape = m_tabBar->shape();
    option.tabBarSize = m_tabBar->sizeHint();
    option.tabBarRect = m_tabBar->geometry();
    option.selectedTabRect = m_tabBar->tabRect(m_tabBar->currentIndex());
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    option.rect = rect().adjusted(0, m_tabBar->height() - overlap, 0, 0);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
}

} // namespace platform

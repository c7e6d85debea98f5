#include "platform/tab_control.h"

#include <QAbstractButton>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace platform {

TabControl::TabControl(const QStringList& tabs, QWidget* parent)
    : QWidget(parent), m_tabBar(new QTabBar(this))
{
    m_tabBar->setUsesScrollButtons(true);
    m_tabBar->setExpanding(false);
    m_tabBar->setDrawBase(false);
    for (const QString& tab : tabs)
        m_tabBar->addTab(tab);
    // The arrows that scroll the tab row are not stops of the keyboard order.
    for (QAbstractButton* arrow : m_tabBar->findChildren<QAbstractButton*>())
        arrow->setFocusPolicy(Qt::NoFocus);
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

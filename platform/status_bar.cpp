/*
 * Lays out a bar of two sunken text labels and a size grip, all children of the widget. The
 * constructor makes the labels, and placePanels() sets every child's geometry from the current
 * size. It runs again on each resize and each change of the first panel's width.
 */
#include "platform/status_bar.h"

#include <QApplication>
#include <QLabel>
#include <QSizeGrip>

namespace platform {

namespace {

// Room between the bar's top edge and the panels, and between the text and a panel's left edge.
constexpr int topMargin = 2;
constexpr int textIndent = 3;

} // namespace

StatusBar::StatusBar(QWidget* parent) : QWidget(parent), m_grip(new QSizeGrip(this))
{
    // The panels inherit this font, so their text matches the font the application keeps for
    // QStatusBar.
    setFont(QApplication::font("QStatusBar"));
    for (QLabel*& panel : m_panels) {
        panel = new QLabel(this);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setLineWidth(1);
        panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        panel->setIndent(textIndent);
        panel->setTextFormat(Qt::PlainText);
    }
    placePanels();
}

void StatusBar::setFirstPanelWidth(int width)
{
    m_firstWidth = width;
    placePanels();
}

QString StatusBar::panelText(int index) const
{
    return panel(index)->text();
}

void StatusBar::setPanelText(int index, const QString& text)
{
    panel(index)->setText(text);
}

QLabel* StatusBar::panel(int index) const
{
    Q_ASSERT(index >= 0 && index < panelCount());
    return m_panels[index];
}

void StatusBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePanels();
}

void StatusBar::placePanels()
{
    const QSize grip = m_grip->sizeHint();
    const int panelHeight = qMax(0, height() - topMargin);
    m_grip->setGeometry(width() - grip.width(), height() - grip.height(), grip.width(),
                        grip.height());
    m_panels[0]->setGeometry(0, topMargin, m_firstWidth, panelHeight);
    // Panel 1 starts where panel 0 ends and stops at the grip's left edge. For example, width 800,
    // a grip 16 wide and the default first width 350 give it 434 pixels. qMax keeps the width at 0
    // when the bar is narrower than that.
    m_panels[1]->setGeometry(m_firstWidth, topMargin,
                             qMax(0, width() - grip.width() - m_firstWidth), panelHeight);
}

} // namespace platform

#include "platform/form.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace platform {

Form::Form(QSize clientSize, QWidget* parent)
    : QScrollArea(parent), m_client(new QWidget), m_clientSize(clientSize)
{
    setFrameShape(QFrame::NoFrame);
    // The window itself is no stop of the keyboard order; only its controls are.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_client->setMinimumSize(clientSize);
    setWidget(m_client);
    // The client grows with the window but never below its laid-out size, where the scroll
    // bars take over.
    setWidgetResizable(true);
    m_client->installEventFilter(this);
    resize(clientSize);
}

void Form::setDefaultButton(QPushButton* button)
{
    if (m_defaultButton)
        m_defaultButton->setDefault(false);
    m_defaultButton = button;
    if (m_defaultButton) {
        m_defaultButton->setDefault(true);
        m_defaultButton->setAutoDefault(true);
    }
}

void Form::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (!enter || modifiers != Qt::NoModifier) {
        QScrollArea::keyPressEvent(event);
        return;
    }
    // Only keys the focused control left alone get here: a push button takes Enter itself.
    event->accept();
    if (m_defaultButton && m_defaultButton->isEnabled() && m_defaultButton->isVisible())
        m_defaultButton->click();
}

void Form::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    layoutBottom();
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_client && event->type() == QEvent::Resize)
        layoutBottom();
    return QScrollArea::eventFilter(watched, event);
}

void Form::layoutBottom()
{
    if (!m_bottom)
        return;
    const int height = m_bottom->height();
    m_bottom->setGeometry(0, m_client->height() - height, m_client->width(), height);
}

} // namespace platform

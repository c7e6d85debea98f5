#include "platform/form.h"

#include "platform/close_request.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>
#include <algorithm>

namespace platform {

Form::Form(QSize clientSize, QWidget* parent)
    : QWidget(parent), m_scroller(new QScrollArea(this)), m_client(new QWidget),
      m_clientSize(clientSize)
{
    m_scroller->setFrameShape(QFrame::NoFrame);
    // The window itself is no stop of the keyboard order; only its controls are.
    m_scroller->setFocusPolicy(Qt::NoFocus);
    m_scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_client->setMinimumSize(clientSize);
    m_scroller->setWidget(m_client);
    // The client grows with the window but never below its laid-out size, where the scroll
    // bars take over.
    m_scroller->setWidgetResizable(true);
    resize(clientSize);
    m_closeRequests = std::make_unique<CloseRequestWhileBlocked>(this);
}

Form::~Form() = default;

void Form::setBottomWidget(QWidget* widget)
{
    m_bottom = widget;
    if (m_bottom) {
        // It stays where it is when the area above it scrolls.
        m_bottom->setParent(this);
        m_bottom->show();
    }
    layoutParts();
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

bool Form::focusNextPrevChild(bool next)
{
    // Qt asks here for the next control also when the focused one is being disabled or hidden,
    // and would hand the focus on along the keyboard order: a button that disables itself
    // would pass Enter to the next button ("Wiederholen", then "Schließen").
    QWidget* focused = focusWidget();
    if (focused && (!focused->isEnabled() || !focused->isVisibleTo(this))) {
        focused->clearFocus();
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void Form::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (!enter || modifiers != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Only keys the focused control left alone get here: a push button takes Enter itself.
    event->accept();
    if (m_defaultButton && m_defaultButton->isEnabled() && m_defaultButton->isVisible())
        m_defaultButton->click();
}

void Form::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_placed || !isWindow())
        return;
    m_placed = true;
    // The frame is the window manager's and unknown until it shows the window: place the
    // client area now, so that the window appears on the screen, and the whole frame at the
    // first exposure.
    placeOnScreen();
    if (QWindow* handle = windowHandle())
        handle->installEventFilter(this);
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    QWindow* handle = windowHandle();
    if (watched == handle && event->type() == QEvent::Expose && handle->isExposed()) {
        handle->removeEventFilter(this);
        placeOnScreen();
    }
    return QWidget::eventFilter(watched, event);
}

void Form::placeOnScreen()
{
    const QScreen* where = screen();
    QWindow* handle = windowHandle();
    if (!where || !handle)
        return;
    // The window's own frame margins: the widget's copy of them follows only moves.
    const QMargins margins = handle->frameMargins();
    const QRect frame = geometry().marginsAdded(margins);
    const QPoint to = placeWithin(frame, where->availableGeometry());
    if (to != frame.topLeft())
        setGeometry(QRect(to + QPoint(margins.left(), margins.top()), size()));
}

void Form::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void Form::layoutParts()
{
    const int bottomHeight = m_bottom ? m_bottom->height() : 0;
    m_client->setMinimumSize(m_clientSize.width(), m_clientSize.height() - bottomHeight);
    m_scroller->setGeometry(0, 0, width(), height() - bottomHeight);
    if (m_bottom)
        m_bottom->setGeometry(0, height() - bottomHeight, width(), bottomHeight);
}

QPoint placeWithin(const QRect& frame, const QRect& available)
{
    const auto axis = [](int position, int size, int areaStart, int areaSize) {
        if (size >= areaSize)
            return areaStart;
        return std::clamp(position, areaStart, areaStart + areaSize - size);
    };
    return {axis(frame.x(), frame.width(), available.x(), available.width()),
            axis(frame.y(), frame.height(), available.y(), available.height())};
}

} // namespace platform

#include "platform/input_hold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

namespace platform {

namespace {

// Input reaches a top-level QWindow first and is dispatched to widgets from there; access keys
// arrive as shortcut events at the widget they belong to.
bool isUserInput(const QObject* receiver, const QEvent* event)
{
    switch (event->type()) {
    case QEvent::Shortcut:
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::NativeGesture:
        return receiver->isWindowType();
    default:
        return false;
    }
}

} // namespace

InputHold::InputHold(int intervalMs) : m_intervalMs(intervalMs)
{
    m_clock.start();
    QCoreApplication::instance()->installEventFilter(this);
}

InputHold::~InputHold()
{
    QCoreApplication::instance()->removeEventFilter(this);
    for (auto& [receiver, event] : m_held) {
        if (receiver)
            QCoreApplication::postEvent(receiver, event.release());
    }
}

void InputHold::pump()
{
    QElapsedTimer spent;
    spent.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    m_pumpedNs += spent.nsecsElapsed();
    m_clock.restart();
}

bool InputHold::eventFilter(QObject* watched, QEvent* event)
{
    // Asking whether a key is a shortcut is answered later, when the key itself is delivered.
    if (event->type() == QEvent::ShortcutOverride)
        return true;
    if (!isUserInput(watched, event))
        return false;
    // A run of moves to one place matters only by its last position.
    if (event->type() == QEvent::MouseMove && !m_held.empty() && m_held.back().first == watched &&
        m_held.back().second->type() == QEvent::MouseMove) {
        m_held.back().second.reset(event->clone());
        return true;
    }
    m_held.emplace_back(watched, event->clone());
    return true;
}

} // namespace platform

#include "platform/input_hold.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <iterator>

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
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

InputHold::~InputHold()
{
    QCoreApplication::instance()->removeEventFilter(this);
    QGuiApplication::restoreOverrideCursor();
    if (m_held.empty())
        return;
    // Delivered once the work has handed control back, one after the other, each made just
    // before it is sent.
    auto held = std::make_shared<std::vector<Held>>(std::move(m_held));
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [held] {
            for (const Held& input : *held) {
                if (!input.receiver)
                    continue;
                const std::unique_ptr<QEvent> event = input.make();
                QCoreApplication::sendEvent(input.receiver, event.get());
            }
        },
        Qt::QueuedConnection);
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
    if (clickedAtOnce(watched, event))
        return true;
    // A run of moves to one place matters only by its last position.
    if (event->type() == QEvent::MouseMove && !m_held.empty() &&
        m_held.back().receiver == watched && m_held.back().type == QEvent::MouseMove) {
        m_held.back() = keep(watched, event);
        return true;
    }
    m_held.push_back(keep(watched, event));
    return true;
}

InputHold::Held InputHold::keep(QObject* receiver, const QEvent* event)
{
    Held held{receiver, event->type(), Qt::NoButton, {}, {}};
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        held.button = mouse->button();
        held.position = mouse->position();
        held.make = [type = mouse->type(), position = mouse->position(),
                     scene = mouse->scenePosition(), global = mouse->globalPosition(),
                     button = mouse->button(), buttons = mouse->buttons(),
                     modifiers = mouse->modifiers(), device = mouse->pointingDevice(),
                     time = mouse->timestamp()] {
            auto made = std::make_unique<QMouseEvent>(type, position, scene, global, button,
                                                      buttons, modifiers, device);
            made->setTimestamp(time);
            return std::unique_ptr<QEvent>(std::move(made));
        };
        break;
    }
    case QEvent::Wheel: {
        const auto* wheel = static_cast<const QWheelEvent*>(event);
        held.make = [position = wheel->position(), global = wheel->globalPosition(),
                     pixels = wheel->pixelDelta(), angle = wheel->angleDelta(),
                     buttons = wheel->buttons(), modifiers = wheel->modifiers(),
                     phase = wheel->phase(), inverted = wheel->inverted(),
                     device = wheel->pointingDevice(), time = wheel->timestamp()] {
            auto made = std::make_unique<QWheelEvent>(position, global, pixels, angle, buttons,
                                                      modifiers, phase, inverted,
                                                      Qt::MouseEventNotSynthesized, device);
            made->setTimestamp(time);
            return std::unique_ptr<QEvent>(std::move(made));
        };
        break;
    }
    default: {
        std::shared_ptr<const QEvent> copy(event->clone());
        held.make = [copy] {
            return std::unique_ptr<QEvent>(copy->clone());
        };
        break;
    }
    }
    return held;
}

QAbstractButton* InputHold::atOnceButtonAt(QObject* window, QPointF position) const
{
    for (const QPointer<QAbstractButton>& button : m_atOnce) {
        if (!button || !button->isEnabled() || !button->isVisible())
            continue;
        QWidget* top = button->window();
        if (top->windowHandle() != window)
            continue;
        QWidget* hit = top->childAt(position.toPoint());
        if (hit == button || button->isAncestorOf(hit))
            return button;
    }
    return nullptr;
}

// Recognises a click on one of the buttons that act at once: its access key, or a release of
// the left mouse button on it after a held press on it. The press is taken out of the held
// input, so that it is not delivered later without its release.
bool InputHold::clickedAtOnce(QObject* watched, QEvent* event)
{
    QAbstractButton* button = nullptr;
    if (event->type() == QEvent::Shortcut) {
        for (const QPointer<QAbstractButton>& candidate : m_atOnce) {
            if (candidate && candidate == watched)
                button = candidate;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const auto* release = static_cast<QMouseEvent*>(event);
        if (release->button() != Qt::LeftButton)
            return false;
        button = atOnceButtonAt(watched, release->position());
        const auto press = std::find_if(m_held.rbegin(), m_held.rend(), [&](const Held& held) {
            return held.receiver == watched && held.type == QEvent::MouseButtonPress &&
                   held.button == Qt::LeftButton;
        });
        if (!button || press == m_held.rend() || atOnceButtonAt(watched, press->position) != button)
            return false;
        m_held.erase(std::next(press).base());
    }
    if (!button)
        return false;
    button->click();
    return true;
}

} // namespace platform

#include "platform/input_hold.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>
#include <QWheelEvent>
#include <QWidget>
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

// The top-level widget whose window an input event's receiver belongs to: the window of a
// widget, the widget of a window, the widget an action or a shortcut sits on.
QWidget* windowOf(QObject* receiver)
{
    for (QObject* object = receiver; object != nullptr; object = object->parent()) {
        if (auto* widget = qobject_cast<QWidget*>(object))
            return widget->window();
        if (auto* window = qobject_cast<QWindow*>(object)) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->windowHandle() == window)
                    return top;
            return nullptr;
        }
    }
    return nullptr;
}

// Whether a modal window that is open now keeps the user's input from top, as it keeps the
// window system's input: an application-modal one from every other window, a window-modal one
// from the windows it belongs to; never from the windows that belong to it.
bool blockedByModal(const QWidget* top)
{
    const auto owns = [](const QWidget* owner, const QWidget* window) {
        for (const QWidget* w = window->parentWidget(); w != nullptr; w = w->parentWidget())
            if (w == owner)
                return true;
        return false;
    };
    for (const QWidget* modal : QApplication::topLevelWidgets()) {
        if (modal == top || !modal->isVisible() || modal->windowModality() == Qt::NonModal ||
            owns(modal, top))
            continue;
        if (modal->windowModality() == Qt::ApplicationModal)
            return true;
        for (const QWidget* w = modal->parentWidget(); w != nullptr; w = w->parentWidget())
            if (w->window() == top)
                return true;
    }
    return false;
}

// Notes, while held input is delivered, every window that a modal window blocks meanwhile,
// also one that a nested event loop (a dialog's exec()) has closed again before the next piece
// is delivered: what the user did next was meant for a window without that dialog.
class BlockedWindows : public QObject
{
public:
    BlockedWindows() { QCoreApplication::instance()->installEventFilter(this); }
    ~BlockedWindows() override { QCoreApplication::instance()->removeEventFilter(this); }
    BlockedWindows(const BlockedWindows&) = delete;
    BlockedWindows& operator=(const BlockedWindows&) = delete;

    bool contains(const QWidget* window) const { return m_windows.contains(window); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowBlocked)
            if (const QWidget* window = windowOf(watched))
                m_windows.insert(window);
        return false;
    }

private:
    QSet<const QWidget*> m_windows;
};

} // namespace

InputHold::InputHold(int intervalMs) : m_intervalMs(intervalMs)
{
    ++s_active;
    m_clock.start();
    QCoreApplication::instance()->installEventFilter(this);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

InputHold::~InputHold()
{
    --s_active;
    QCoreApplication::instance()->removeEventFilter(this);
    QGuiApplication::restoreOverrideCursor();
    if (m_held.empty())
        return;
    // Delivered once the work has handed control back, one after the other, each made just
    // before it is sent. Sent straight to its receiver, input would pass a modal dialog that
    // the live input would not: what a modal window keeps from its receiver now, or kept from
    // it since the delivery began, is dropped.
    auto held = std::make_shared<std::vector<Held>>(std::move(m_held));
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [held] {
            const BlockedWindows blocked;
            for (const Held& input : *held) {
                if (!input.receiver)
                    continue;
                const QWidget* window = windowOf(input.receiver);
                if (window != nullptr && (blocked.contains(window) || blockedByModal(window)))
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
    if (pressedAtOnce(watched, event) || clickedAtOnce(watched, event))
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

const InputHold::AtOnce* InputHold::atOnceButtonAt(QObject* window, QPointF position) const
{
    for (const AtOnce& entry : m_atOnce) {
        QAbstractButton* button = entry.button;
        if (!button || !button->isEnabled() || !button->isVisible())
            continue;
        QWidget* top = button->window();
        if (top->windowHandle() != window)
            continue;
        QWidget* hit = top->childAt(position.toPoint());
        if (hit == button || button->isAncestorOf(hit))
            return &entry;
    }
    return nullptr;
}

// Recognises a click on one of the buttons that act at once: its access key, or a release of
// the left mouse button on it after a held press on it. A button that is clicked at once takes
// its press out of the held input, so that the press is not delivered later without its
// release; a button that is only noticed leaves both in it.
bool InputHold::clickedAtOnce(QObject* watched, QEvent* event)
{
    const AtOnce* found = nullptr;
    auto press = m_held.rend();
    if (event->type() == QEvent::Shortcut) {
        for (const AtOnce& entry : m_atOnce) {
            if (entry.button && entry.button == watched)
                found = &entry;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const auto* release = static_cast<QMouseEvent*>(event);
        if (release->button() != Qt::LeftButton)
            return false;
        found = atOnceButtonAt(watched, release->position());
        press = std::find_if(m_held.rbegin(), m_held.rend(), [&](const Held& held) {
            return held.receiver == watched && held.type == QEvent::MouseButtonPress &&
                   held.button == Qt::LeftButton;
        });
        if (!found || press == m_held.rend() || atOnceButtonAt(watched, press->position) != found)
            return false;
    }
    if (!found)
        return false;
    if (found->notice) {
        // Kept, to be delivered with the rest.
        found->notice();
        return false;
    }
    if (press != m_held.rend())
        m_held.erase(std::next(press).base());
    found->button->click();
    return true;
}

// A press of a key that acts at once in its window, or the release that belongs to it.
bool InputHold::pressedAtOnce(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    for (AtOnceKey& entry : m_keys) {
        if (key->key() != entry.key || !entry.window || entry.window->windowHandle() != watched)
            continue;
        if (event->type() == QEvent::KeyRelease) {
            if (!entry.down)
                return false;
            if (!key->isAutoRepeat())
                entry.down = false;
            return true;
        }
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        entry.down = true;
        entry.act();
        return true;
    }
    return false;
}

} // namespace platform

#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;

namespace platform {

// Keeps the program's windows alive while a long piece of work holds the user-interface
// thread. poll(), called often from the work, lets pending repaints, exposures and window
// system messages (the close request among them) through every interval; the user's input
// (mouse, keys, wheel, shortcuts) is held back meanwhile and delivered, in order, when the
// hold ends. So a click made during the work waits for it instead of being lost, and the
// desktop never sees a window that has stopped answering. While input is held, the program's
// windows show the busy cursor. A few chosen ways to end or stop the work act at once.
class InputHold : public QObject
{
    Q_OBJECT
public:
    // Ten repaints a second keep the bars moving smoothly enough; each costs the sort time.
    static constexpr int DefaultIntervalMs = 100;

    explicit InputHold(int intervalMs = DefaultIntervalMs);
    // Ends the hold and posts the held input to where it was going.
    ~InputHold() override;

    // Cheap enough to call thousands of times a second: reads the clock and, once the
    // interval has passed, handles what is pending.
    void poll()
    {
        if (m_clock.hasExpired(m_intervalMs))
            pump();
    }
    // Handles what is pending now, input held back.
    void pump();
    // Forgets the held input, for when the windows it was meant for are going away.
    void dropHeldInput() { m_held.clear(); }

    // A click on the button (pressed and released on it) or its access key is taken out of
    // the held input and clicks it at once: the way to end the program must not wait.
    void clickAtOnce(QAbstractButton* button) { m_atOnce.push_back({button, {}}); }
    // A click on the button or its access key calls notice at once and stays in the held
    // input, so that the button is clicked when the hold ends, in its order among the rest:
    // the work can stop early for a command that waits for its end.
    void noticeClick(QAbstractButton* button, std::function<void()> notice)
    {
        m_atOnce.push_back({button, std::move(notice)});
    }
    // A press of the key without modifiers in window (its own input, not that of another
    // window) is taken out of the held input, with its release, and calls act at once: a way
    // to stop the work that must not wait for its end.
    void keyAtOnce(QWidget* window, int key, std::function<void()> act)
    {
        m_keys.push_back({window, key, std::move(act), false});
    }

    std::size_t heldCount() const { return m_held.size(); }
    // Whether some work holds the user-interface thread now, so that what runs beside it (an
    // animation's timer) can stand back.
    static bool anyActive() { return s_active > 0; }
    // Time spent handling pending events so far, so that work timed around poll() can leave
    // it out.
    std::int64_t pumpedNanoseconds() const { return m_pumpedNs; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One piece of held input, made anew when it is delivered: the mouse events of a device
    // share its current point, so a kept copy would carry wherever the pointer went last.
    struct Held
    {
        QPointer<QObject> receiver;
        QEvent::Type type;
        Qt::MouseButton button = Qt::NoButton; // mouse events: the button and where it was
        QPointF position;
        std::function<std::unique_ptr<QEvent>()> make;
    };

    // A button that acts at once: clicked when notice is empty, else noticed.
    struct AtOnce
    {
        QPointer<QAbstractButton> button;
        std::function<void()> notice;
    };
    struct AtOnceKey
    {
        QPointer<QWidget> window;
        int key;
        std::function<void()> act;
        bool down; // pressed, so that its release is taken out as well
    };

    static Held keep(QObject* receiver, const QEvent* event);
    const AtOnce* atOnceButtonAt(QObject* window, QPointF position) const;
    bool clickedAtOnce(QObject* watched, QEvent* event);
    bool pressedAtOnce(QObject* watched, QEvent* event);

    static inline int s_active = 0;
    QElapsedTimer m_clock;
    int m_intervalMs;
    std::int64_t m_pumpedNs = 0;
    std::vector<Held> m_held;
    std::vector<AtOnce> m_atOnce;
    std::vector<AtOnceKey> m_keys;
};

} // namespace platform

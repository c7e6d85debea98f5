#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>
#include <cstdint>

namespace platform {

// Lets the window manager's close request (the close box, Alt+F4) close a window while a modal
// dialog blocks it: Qt drops the request then, and the window could be closed only by closing
// the dialog first. The window closes as QWidget::close() closes it, so its close handlers run
// and may close the dialog with it. Acts on X11 (the xcb platform); elsewhere it does nothing.
class CloseRequestWhileBlocked : public QAbstractNativeEventFilter
{
public:
    explicit CloseRequestWhileBlocked(QWidget* window);
    ~CloseRequestWhileBlocked() override;
    CloseRequestWhileBlocked(const CloseRequestWhileBlocked&) = delete;
    CloseRequestWhileBlocked& operator=(const CloseRequestWhileBlocked&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QPointer<QWidget> m_window;
    std::uint32_t m_protocols = 0;
    std::uint32_t m_delete = 0;
};

} // namespace platform

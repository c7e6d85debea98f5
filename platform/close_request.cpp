/*
 * Watches the raw xcb events for a WM_DELETE_WINDOW client message aimed at the one window and,
 * while a modal widget is active, queues that window's close() and consumes the message. The
 * constructor looks up both atoms once and installs the filter only on the xcb platform; the
 * destructor removes it.
 */
#include "platform/close_request.h"

#include <QApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace platform {

namespace {

std::uint32_t internAtom(xcb_connection_t* connection, const char* name)
{
    // With only_if_exists set to 1 the server creates no atom, so a name it does not know, or a
    // failed request, yields XCB_ATOM_NONE.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 1, std::uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const std::uint32_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return atom;
}

} // namespace

CloseRequestWhileBlocked::CloseRequestWhileBlocked(QWidget* window) : m_window(window)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        return;
    m_protocols = internAtom(x11->connection(), "WM_PROTOCOLS");
    m_delete = internAtom(x11->connection(), "WM_DELETE_WINDOW");
    qApp->installNativeEventFilter(this);
}

CloseRequestWhileBlocked::~CloseRequestWhileBlocked()
{
    if (m_protocols != XCB_ATOM_NONE && qApp != nullptr)
        qApp->removeNativeEventFilter(this);
}

bool CloseRequestWhileBlocked::nativeEventFilter(const QByteArray& eventType, void* message,
                                                 qintptr* /*result*/)
{
    if (eventType != "xcb_generic_event_t" || !m_window || m_protocols == XCB_ATOM_NONE)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit marks an event delivered through SendEvent, as the window manager delivers this
    // message; masking it off keeps such events.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* request = static_cast<const xcb_client_message_event_t*>(message);
    if (request->format != 32 || request->type != m_protocols ||
        request->data.data32[0] != m_delete || !m_window->windowHandle() ||
        request->window != xcb_window_t(m_window->winId()))
        return false;
    // Unblocked, the window takes the request the ordinary way.
    if (QApplication::activeModalWidget() == nullptr)
        return false;
    // Queued, close() runs from the event loop after the filter has returned, and returning true
    // keeps Qt from handling the message further.
    QMetaObject::invokeMethod(m_window.data(), &QWidget::close, Qt::QueuedConnection);
    return true;
}

} // namespace platform

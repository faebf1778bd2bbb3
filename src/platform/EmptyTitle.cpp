/*
 * Keeps a window's title as shown by the X11 window manager empty while its Qt title is empty.
 * KeepEmptyTitle attaches a filter object to the window and writes the empty title at once. The
 * filter writes it again whenever Qt may have written its own. Each write replaces WM_NAME and
 * _NET_WM_NAME with zero-length values over Qt's xcb connection. Without an X11 application or a
 * native window, nothing is written.
 */
#include "platform/EmptyTitle.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// Waits for the server's reply; XCB_ATOM_NONE when there is none. The reply is released with free,
// as xcb requires.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// Writes the empty title over the one Qt gave the window manager.
void writeEmptyTitle(QWidget* w) {
    if (!w->isWindow() || !w->windowTitle().isEmpty()) return;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    const WId id = w->internalWinId();
    if (!x11 || !id) return;
    xcb_connection_t* c = x11->connection();
    if (!c) return;
    const auto window = static_cast<xcb_window_t>(id);
    // Static, so each atom is looked up once per process, on the first call's connection.
    static const xcb_atom_t netWmName = atom(c, "_NET_WM_NAME");
    static const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    if (netWmName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, netWmName, utf8, 8, 0, nullptr);
    xcb_flush(c);
}

class EmptyTitleKeeper : public QObject {
public:
    explicit EmptyTitleKeeper(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::WinIdChange:   // the native window was made: Qt wrote its own title
        case QEvent::Show:          // made and not yet mapped
        case QEvent::WindowTitleChange:  // Qt has written the new title
            if (auto* w = qobject_cast<QWidget*>(watched)) writeEmptyTitle(w);
            break;
        default: break;
        }
        // Never consumes the event, so the widget still handles it.
        return false;
    }
};

}  // namespace

void KeepEmptyTitle(QWidget* window) {
    if (!window) return;
    // Parented to the window, so it is deleted with it.
    new EmptyTitleKeeper(window);
    writeEmptyTitle(window);  // a window made already
}

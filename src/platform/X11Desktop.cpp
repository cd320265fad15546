/*
 * Asks the X server directly, through the xcb connection Qt opened, for the default screen's size
 * in millimetres and whether a compositing manager holds that screen's selection. Each query gives
 * nullopt when there is no X connection or the server's reply is missing or unusable.
 */
#include "X11Desktop.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <xcb/xcb.h>

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_screen_t* DefaultScreen(xcb_connection_t* connection) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Steps the roots iterator forward by the screen number from DISPLAY. A number past the last
    // screen leaves rem at 0, which gives nullptr.
    for (int i = X11ScreenNumber(); it.rem && i > 0; --i)
        xcb_screen_next(&it);
    return it.rem ? it.data : nullptr;
}

} // namespace

xcb_connection_t* X11Connection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

int X11ScreenNumber() {
    // The number Qt opened the display with ("host:0.1"); 0 unless DISPLAY names another.
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype colon = display.lastIndexOf(':');
    const qsizetype dot = display.indexOf('.', colon);
    // For "host:0.1", the colon is at index 4 and the dot at index 6, so mid(7) gives 1. ":0" has
    // no dot after its colon and gives 0. A DISPLAY with no colon also gives 0.
    return colon >= 0 && dot > colon ? display.mid(dot + 1).toInt() : 0;
}

std::optional<QSizeF> X11ScreenMillimetres() {
    xcb_connection_t* connection = X11Connection();
    if (!connection) return std::nullopt;
    const xcb_screen_t* screen = DefaultScreen(connection);
    // A side of zero millimetres is taken as no answer rather than returned as a size.
    if (!screen || screen->width_in_millimeters == 0 || screen->height_in_millimeters == 0)
        return std::nullopt;
    return QSizeF(screen->width_in_millimeters, screen->height_in_millimeters);
}

std::optional<bool> X11CompositorRunning() {
    xcb_connection_t* connection = X11Connection();
    if (!connection) return std::nullopt;
    const std::string name = "_NET_WM_CM_S" + std::to_string(X11ScreenNumber());
    // The atom name depends on the screen, "_NET_WM_CM_S0" for screen 0. Each xcb reply is
    // malloc'd, and Reply frees it with std::free.
    Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.data()), nullptr));
    if (!atom) return std::nullopt;
    Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
    if (!owner) return std::nullopt;
    return owner->owner != XCB_NONE;
}

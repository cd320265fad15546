#include "X11Placement.h"

#include "X11Desktop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

bool IsViewable(xcb_connection_t* connection, xcb_window_t window) {
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    if (!reply) return false;
    const bool viewable = reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

// The top-level window that holds `window` on the screen: the window manager's frame around it,
// or the window itself when it has none.
xcb_window_t TopLevelOf(xcb_connection_t* connection, xcb_window_t window) {
    for (int depth = 0; depth < 8; ++depth) {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
        if (!tree) return window;
        const xcb_window_t parent = tree->parent, root = tree->root;
        std::free(tree);
        if (parent == root || parent == XCB_NONE) return window;
        window = parent;
    }
    return window;
}

// Whether the window manager lists `window` among the windows it manages (_NET_CLIENT_LIST);
// false too where it keeps no such list.
bool ListedByWindowManager(xcb_connection_t* connection, xcb_window_t window) {
    static const char name[] = "_NET_CLIENT_LIST";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    if (!atom) return false;
    const xcb_atom_t list = atom->atom;
    std::free(atom);
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, list, XCB_ATOM_WINDOW, 0, 4096),
        nullptr);
    if (!reply) return false;
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_window_t));
    const bool listed = std::find(windows, windows + count, window) != windows + count;
    std::free(reply);
    return listed;
}

} // namespace

void X11Placement::RequestNoDecorations(QWidget& window) {
    X11RequestNoDecorations(window.internalWinId());
}

void X11Placement::RequestNoShadow(QWidget& window) {
    X11RequestNoShadow(window.internalWinId());
}

void X11Placement::RequestNormalLayer(QWidget& window) {
    X11RequestNormalLayer(window.internalWinId());
}

void X11Placement::WaitUntilUnmapped(QWidget& window, int timeoutMs) {
    QCoreApplication::processEvents();
    xcb_connection_t* connection = X11Connection();
    if (!connection || !window.internalWinId()) return;
    const auto id = static_cast<xcb_window_t>(window.internalWinId());
    QElapsedTimer clock;
    clock.start();
    // The window first, then the frame that a window manager unmaps after it: until then the
    // frame still shows the window's last picture.
    while (IsViewable(connection, id) && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const xcb_window_t frame = TopLevelOf(connection, id);
    while (frame != id && IsViewable(connection, frame) && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // A compositing window manager draws the window until it has taken in the unmap, which it
    // says by leaving the window out of its list: a picture of the screen asked for earlier may
    // still hold it (GNOME under Wayland, where XWayland hands the unmap on).
    while (ListedByWindowManager(connection, id) && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // A round trip: everything the server was asked before it is done when the reply comes.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    QCoreApplication::processEvents();
}

#include "X11Placement.h"

#include "X11Desktop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>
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
    // A round trip: everything the server was asked before it is done when the reply comes.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    QCoreApplication::processEvents();
}

/*
 * Reads and sets X server state over the xcb connection Qt already holds: the default screen's
 * size in millimetres, its resource database, whether RandR outputs report sizes, whether a
 * compositor owns its selection, and hints on the program's windows. Without an X connection each
 * query gives nullopt and each request does nothing. Every xcb reply is owned by a Reply, which
 * frees it with free when it goes out of scope.
 */
#include "X11Desktop.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <xcb/randr.h>
#include <xcb/xcb.h>

namespace {

// xcb hands replies back in malloc'd memory that the caller must free.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_screen_t* DefaultScreen(xcb_connection_t* connection) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Steps through the roots to the screen number from DISPLAY; a number past the last root
    // leaves none, and the result is null.
    for (int i = X11ScreenNumber(); it.rem && i > 0; --i)
        xcb_screen_next(&it);
    return it.rem ? it.data : nullptr;
}

} // namespace

xcb_connection_t* X11Connection() {
    // Null when there is no application or Qt does not run on xcb.
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

int X11ScreenNumber() {
    // The number Qt opened the display with ("host:0.1"); 0 unless DISPLAY names another.
    const QByteArray display = qgetenv("DISPLAY");
    // For "host:0.1" the colon is at 4, the dot after it at 6, and the number read is 1; ":0" has
    // no dot after its colon and gives 0.
    const qsizetype colon = display.lastIndexOf(':');
    const qsizetype dot = display.indexOf('.', colon);
    return colon >= 0 && dot > colon ? display.mid(dot + 1).toInt() : 0;
}

std::optional<QSizeF> X11ScreenMillimetres() {
    xcb_connection_t* connection = X11Connection();
    if (!connection) return std::nullopt;
    const xcb_screen_t* screen = DefaultScreen(connection);
    // A side of 0 means the server does not know the size, which is no answer.
    if (!screen || screen->width_in_millimeters == 0 || screen->height_in_millimeters == 0)
        return std::nullopt;
    return QSizeF(screen->width_in_millimeters, screen->height_in_millimeters);
}

std::optional<std::string> X11ResourceDatabase() {
    xcb_connection_t* connection = X11Connection();
    const xcb_screen_t* screen = connection ? DefaultScreen(connection) : nullptr;
    if (!screen) return std::nullopt;
    // A desktop's database is a few kilobytes; a longer one is read as far as this.
    constexpr uint32_t MostWords = 64 * 1024;
    // The length is in 32-bit words, so at most 256 KiB of the property comes back.
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, screen->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0,
                         MostWords),
        nullptr));
    // No property, or one not of 8-bit text, is an empty database rather than no answer.
    if (!reply || reply->type != XCB_ATOM_STRING || reply->format != 8) return std::string();
    const int length = xcb_get_property_value_length(reply.get());
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       length > 0 ? std::size_t(length) : 0);
}

std::optional<bool> X11OutputsReportNoSize() {
    xcb_connection_t* connection = X11Connection();
    const xcb_screen_t* screen = connection ? DefaultScreen(connection) : nullptr;
    if (!screen) return std::nullopt;
    // True only when some output is connected and none of the connected ones gives both sides;
    // false at the first that does; nullopt when none is connected or a request fails.
    Reply<xcb_randr_get_screen_resources_current_reply_t> resources(
        xcb_randr_get_screen_resources_current_reply(
            connection, xcb_randr_get_screen_resources_current(connection, screen->root), nullptr));
    if (!resources) return std::nullopt;
    const xcb_randr_output_t* outputs =
        xcb_randr_get_screen_resources_current_outputs(resources.get());
    const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
    bool anyConnected = false;
    for (int i = 0; i < count; ++i) {
        Reply<xcb_randr_get_output_info_reply_t> info(xcb_randr_get_output_info_reply(
            connection,
            xcb_randr_get_output_info(connection, outputs[i], resources->config_timestamp),
            nullptr));
        if (!info || info->connection != XCB_RANDR_CONNECTION_CONNECTED) continue;
        anyConnected = true;
        if (info->mm_width != 0 && info->mm_height != 0) return false;
    }
    return anyConnected ? std::optional<bool>(true) : std::nullopt;
}

namespace {

// Sets a 32-bit property of `window`, of the type named like the property unless given.
void SetCardinals(xcb_connection_t* connection, xcb_window_t window, const char* name,
                  const uint32_t* values, uint32_t count, xcb_atom_t type = XCB_ATOM_NONE) {
    // Interned with only_if_exists 0, so the atom is made when the server lacks it.
    Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    if (!atom) return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom->atom,
                        type == XCB_ATOM_NONE ? atom->atom : type, 32, count, values);
}

} // namespace

void X11RequestNoDecorations(unsigned long window) {
    xcb_connection_t* connection = X11Connection();
    if (!connection || !window) return;
    constexpr uint32_t DecorationsGiven = 2;
    // The first word flags the decorations field, the third, whose 0 asks for no decorations; the
    // property's type is its own atom, which SetCardinals uses when no type is given.
    const uint32_t hints[5] = {DecorationsGiven, 0, 0, 0, 0};
    SetCardinals(connection, xcb_window_t(window), "_MOTIF_WM_HINTS", hints, 5);
}

void X11RequestNoShadow(unsigned long window) {
    xcb_connection_t* connection = X11Connection();
    if (!connection || !window) return;
    // Frame extents of the window's own say that it draws its frame, shadow included, itself:
    // compositors that shadow undecorated and override-redirect windows (GNOME's) then draw none.
    const uint32_t noExtents[4] = {0, 0, 0, 0};
    SetCardinals(connection, xcb_window_t(window), "_GTK_FRAME_EXTENTS", noExtents, 4,
                 XCB_ATOM_CARDINAL);
}

void X11RequestNormalLayer(unsigned long window) {
    xcb_connection_t* connection = X11Connection();
    xcb_screen_t* screen = connection ? DefaultScreen(connection) : nullptr;
    if (!screen || !window) return;
    static const char name[] = "_WIN_LAYER";
    Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr));
    if (!atom) return;
    constexpr uint32_t NormalLayer = 4;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window);
    message.type = atom->atom;
    message.data.data32[0] = NormalLayer;
    // A client message to the root window with these masks is how a window manager receives it;
    // the flush sends it now, as nothing else here may flush.
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

std::optional<bool> X11CompositorRunning() {
    xcb_connection_t* connection = X11Connection();
    if (!connection) return std::nullopt;
    // The compositing manager of screen n owns the selection named with n, the number taken from
    // DISPLAY.
    const std::string name = "_NET_WM_CM_S" + std::to_string(X11ScreenNumber());
    Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.data()), nullptr));
    if (!atom) return std::nullopt;
    Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
    if (!owner) return std::nullopt;
    return owner->owner != XCB_NONE;
}

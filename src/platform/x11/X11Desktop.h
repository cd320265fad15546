// What the X server itself says about the desktop, beyond what Qt reports. Off X11 every answer
// is "unknown".
#pragma once

#include <QSizeF>
#include <optional>
#include <string>

struct xcb_connection_t;

// The program's X connection and its default screen's number, or nullptr off X11.
xcb_connection_t* X11Connection();
int X11ScreenNumber();

// The size in millimetres that the X server gives for its whole screen (what xdpyinfo prints).
std::optional<QSizeF> X11ScreenMillimetres();

// The X resource database that the desktop keeps on the root window (RESOURCE_MANAGER, what
// `xrdb -query` prints); empty when there is none.
std::optional<std::string> X11ResourceDatabase();

// Whether every connected output reports a physical size of 0 mm, as a virtual or unknown
// display does. RandR then lists its monitor with a size guessed at 96 dpi.
std::optional<bool> X11OutputsReportNoSize();

// Asks the window manager for no decorations at all through the Motif hints, with every field
// but the decorations zero. Qt leaves MWM_FUNC_ALL in the functions field, which i3 reads as
// the decorations and so draws a title bar around a frameless window.
void X11RequestNoDecorations(unsigned long window);
// Asks a compositing manager to draw no shadow beside the window.
void X11RequestNoShadow(unsigned long window);

// Asks the window manager to put a mapped window back into the normal layer through the older
// _WIN_LAYER convention. icewm keeps a window that was mapped with _NET_WM_STATE_ABOVE in its
// top layer and ignores the request to remove that state; this brings it out.
void X11RequestNormalLayer(unsigned long window);

// Whether a compositing manager owns the _NET_WM_CM_Sn selection of the default screen.
std::optional<bool> X11CompositorRunning();

// What the X server itself says about the desktop, beyond what Qt reports. Off X11 every answer
// is "unknown".
#pragma once

#include <QSizeF>
#include <optional>

struct xcb_connection_t;

// The program's X connection and its default screen's number, or nullptr off X11.
xcb_connection_t* X11Connection();
int X11ScreenNumber();

// The size in millimetres that the X server gives for its whole screen (what xdpyinfo prints).
std::optional<QSizeF> X11ScreenMillimetres();

// Whether a compositing manager owns the _NET_WM_CM_Sn selection of the default screen.
std::optional<bool> X11CompositorRunning();

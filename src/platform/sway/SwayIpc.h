// sway's IPC socket ($SWAYSOCK). sway centres a floating X window on every move or resize that the
// window asks for through X; a command on this socket is how a program places its own window.
#pragma once

#include <QRect>

namespace SwayIpc {

// Asks sway to give the floating X window `window` exactly `bounds`, in layout coordinates
// (XWayland's own). Sway's answers are read and dropped; false when the command could not be
// sent, as when the session is not sway's.
bool PlaceWindow(unsigned long window, const QRect& bounds);

} // namespace SwayIpc

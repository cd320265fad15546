// sway's IPC socket ($SWAYSOCK). sway centres a floating X window on every move or resize that the
// window asks for through X; a command on this socket is how a program places its own window.
#pragma once

#include <QRect>

namespace SwayIpc {

// Asks sway to give the floating X window `window` exactly `bounds`, in layout coordinates
// (XWayland's own). Sway's answers are read and dropped; false when the command could not be
// sent, as when the session is not sway's.
bool PlaceWindow(unsigned long window, const QRect& bounds);

// Puts the seat's pointer at `point` (layout coordinates) and waits, at most a fifth of a second,
// until sway has done it; false when it could not be asked or did not answer.
bool SetPointer(const QPoint& point);

} // namespace SwayIpc

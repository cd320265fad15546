// sway centres a floating X window on every move or resize the window asks for through X: the
// program's own placing goes to sway as a command on its IPC socket, and a drag is sway's own.
#pragma once

#include "X11Placement.h"

class SwayPlacement final : public X11Placement {
public:
    SwayPlacement() : X11Placement(true) {}

    bool PlacesFloatingWindows() const override { return true; }
    bool Place(QWidget& window, const QRect& bounds) override;
};

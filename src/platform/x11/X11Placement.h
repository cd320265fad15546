// Window-manager conventions on an X server (plain X11, or XWayland under a compositor that
// places X windows by its own rule): Motif hints, the older _WIN_LAYER, and waiting for an unmap.
#pragma once

#include "WindowPlacement.h"

class X11Placement : public WindowPlacement {
public:
    // `keepsFirstPlace`: whether the window manager answers a request to move a window it has
    // just managed (false under a Wayland compositor).
    explicit X11Placement(bool keepsFirstPlace) : keepsFirstPlace_(keepsFirstPlace) {}

    bool KeepsFirstPlace() const override { return keepsFirstPlace_; }
    void RequestNoDecorations(QWidget& window) override;
    void RequestNoShadow(QWidget& window) override;
    void RequestNormalLayer(QWidget& window) override;
    void WaitUntilUnmapped(QWidget& window, int timeoutMs) override;

private:
    bool keepsFirstPlace_;
};

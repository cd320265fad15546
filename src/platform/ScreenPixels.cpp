#include "ScreenPixels.h"

#include "DesktopPortal.h"
#include "WlrScreencopy.h"

#include <QGuiApplication>

std::unique_ptr<ScreenPixels> ChooseScreenPixels() {
    // In an X11 session the X server sees the whole screen; through XWayland it sees only X
    // windows, and the compositor has to give the rest: through its own screen copy where it
    // offers one, through the desktop portal otherwise.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return nullptr;
    if (auto wlroots = WlrScreencopy::Connect()) return wlroots;
    return std::make_unique<DesktopPortal>();
}
QString NoScreenPixelsNotice() {
    return QStringLiteral(
        "The desktop does not let the ruler read the screen, so the magnifier and point to point "
        "show only the ruler's own windows, and other programs' windows and the desktop "
        "background are left out.");
}

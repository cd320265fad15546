// The one place where the session's backends are chosen. A new way of reading the screen or a new
// compositor's placement is a folder of its own and a line here.
#include "ScreenReader.h"
#include "WindowPlacement.h"

#include "DesktopPortal.h"
#include "LayerShell.h"
#include "SwayIpc.h"
#include "SwayPlacement.h"
#include "WlrScreencopy.h"
#include "X11Desktop.h"
#include "X11Placement.h"
#include "X11ScreenReader.h"

#include <QtGlobal>

namespace {

bool WaylandSession() {
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// sway sets its socket for the programs it runs, XWayland's among them.
bool SwaySession() {
    return !qEnvironmentVariableIsEmpty("SWAYSOCK");
}

std::unique_ptr<ScreenReader> ThroughScreenCopy() {
    auto wlroots = WlrScreencopy::Connect();
    // sway draws its pointer into its copies where it draws the pointer itself; only its IPC can
    // move the pointer out of the way.
    if (wlroots && SwaySession()) wlroots->LeavePointerOut(SwayIpc::SetPointer);
    return wlroots;
}

std::unique_ptr<ScreenReader> ThroughPortal() {
    auto portal = std::make_unique<DesktopPortal>();
    // Where the compositor stretches X windows (KWin as it comes), covers at its pixels come from
    // its layer shell, connected for the first one.
    portal->MakeCoversWith([shell = std::shared_ptr<LayerShell>(), tried = false](
                               const QRect& area, const QSize& pixels,
                               CoverLevel level) mutable -> std::unique_ptr<DeviceCover> {
        if (!std::exchange(tried, true)) shell = LayerShell::Connect();
        return shell ? shell->Cover(area, pixels, level) : nullptr;
    });
    return portal;
}

} // namespace

std::unique_ptr<ScreenReader> ChooseScreenReader() {
    const QByteArray forced = qgetenv("TESSERY_SCREEN_READER");
    if (forced == "x11") return std::make_unique<X11ScreenReader>();
    if (forced == "wlroots")
        if (auto wlroots = ThroughScreenCopy()) return wlroots;
    if (forced == "portal") return ThroughPortal();
    if (!forced.isEmpty()) return std::make_unique<NullScreenReader>();
    // In an X11 session the X server sees the whole screen; through XWayland it sees only X
    // windows, and the compositor has to give the rest: through its own screen copy where it
    // offers one, through the desktop portal otherwise.
    if (!WaylandSession()) return std::make_unique<X11ScreenReader>();
    if (auto wlroots = ThroughScreenCopy()) return wlroots;
    return ThroughPortal();
}

std::unique_ptr<WindowPlacement> ChooseWindowPlacement() {
    QByteArray kind = qgetenv("TESSERY_PLACEMENT");
    if (kind.isEmpty()) {
        kind = SwaySession()     ? "sway"
               : X11Connection() ? "x11"
                                 : "plain";
    }
    if (kind == "sway") return std::make_unique<SwayPlacement>();
    if (kind == "x11") return std::make_unique<X11Placement>(!WaylandSession());
    return std::make_unique<WindowPlacement>();
}

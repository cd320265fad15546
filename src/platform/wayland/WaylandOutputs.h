// The outputs of a Wayland session as the compositor itself describes them: the names a monitor
// keeps from session to session ("DP-1"), where XWayland only says "XWAYLAND0".
#pragma once

#include <QRect>
#include <QString>
#include <vector>

struct WaylandOutput {
    QString name;
    // The output's place in the compositor's layout (desktop pixels).
    QRect logicalArea;
    // Its current mode in device pixels, upright as the monitor is turned; empty when not said.
    QSize devicePixels;
    // The whole-number scale it announces (wl_output's), 1 when not said.
    int scale = 1;
};

// Asks the session's compositor (WAYLAND_DISPLAY) once; empty outside a Wayland session, or when
// the compositor names no output.
std::vector<WaylandOutput> ReadWaylandOutputs();

// The output that XWayland shows as the X monitor at `geometry`: the one whose layout area is
// exactly there, else the one whose area times the same factor is (a compositor that hands X
// device pixels); null when none.
const WaylandOutput* OutputAt(const QRect& geometry, const std::vector<WaylandOutput>& outputs);

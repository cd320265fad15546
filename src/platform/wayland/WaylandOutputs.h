// The outputs of a Wayland session as the compositor itself describes them: the names a monitor
// keeps from session to session ("DP-1"), where XWayland only says "XWAYLAND0".
#pragma once

#include <QRect>
#include <QString>
#include <vector>

struct WaylandOutput {
    QString name;
    // The output's place in the compositor's layout, in the coordinates X windows have there.
    QRect logicalArea;
};

// Asks the session's compositor (WAYLAND_DISPLAY) once; empty outside a Wayland session, or when
// the compositor names no output.
std::vector<WaylandOutput> ReadWaylandOutputs();

// The name of the X monitor `xName` at `geometry`: the compositor's own for the output that stands
// exactly there, else `xName` as it is.
QString OutputNameFor(const QString& xName, const QRect& geometry,
                      const std::vector<WaylandOutput>& outputs);

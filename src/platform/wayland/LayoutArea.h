// An output's place in the compositor's layout, as xdg-output tells it in two events, for a
// connection that keeps its outputs: the area is made of both once they are known sound.
#pragma once

#include <QRect>

struct wl_output;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

struct LayoutArea {
    QPoint place;
    QSize size;
    QRect area;

    // Asks for the place of `output` and keeps it here as it comes; the xdg-output object is the
    // caller's to destroy.
    zxdg_output_v1* Follow(zxdg_output_manager_v1* manager, wl_output* output);
};

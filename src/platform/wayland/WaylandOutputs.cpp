/*
 * Opens a private Wayland connection, binds every wl_output and the xdg-output manager from the
 * registry, and describes each output from both protocols. Two roundtrips put it in order. The
 * first handles the registry and sends the binds. By the end of the second, the outputs' own
 * events and the xdg-output events have both been handled, since each was asked for before it.
 * Each Output is passed to the listeners as their data, so it is held through unique_ptr and keeps
 * its address while the vector grows. OutputAt then matches an X monitor's geometry to one of the
 * described outputs, exactly or by a common scale factor.
 */
#include "WaylandOutputs.h"

#include "ScreenPictures.h"
#include "xdg-output-unstable-v1-client-protocol.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <wayland-client.h>

namespace {

// One bound wl_output with its xdg-output object and everything both have said about it.
struct Output {
    wl_output* output = nullptr;
    zxdg_output_v1* xdgOutput = nullptr;
    WaylandOutput described;
    // As the compositor said; the logical area is made of them once they are known sound.
    QPoint place;
    QSize size;
    // The current mode exactly as sent, before it is turned upright.
    QSize mode;
    bool turned = false; // a quarter turn: the mode's width is the upright height
};

// Owns every object of the one connection; any early return in ReadWaylandOutputs tears them down
// through the destructor.
struct Session {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    zxdg_output_manager_v1* manager = nullptr;
    std::vector<std::unique_ptr<Output>> outputs;

    // Children go first (xdg-output objects, then outputs), then the manager and the registry, and
    // the display is disconnected last.
    ~Session() {
        for (const auto& output : outputs) {
            if (output->xdgOutput) zxdg_output_v1_destroy(output->xdgOutput);
            if (output->output) wl_output_destroy(output->output);
        }
        if (manager) zxdg_output_manager_v1_destroy(manager);
        if (registry) wl_registry_destroy(registry);
        if (display) wl_display_disconnect(display);
    }
};

// The current mode, turned upright; a mode that is no size is left unsaid.
void Upright(Output& output) {
    // Example: a 2560x1440 mode on an output turned 90 degrees becomes 1440x2560. A 0x0 mode
    // leaves devicePixels empty.
    const QSize mode = output.turned ? output.mode.transposed() : output.mode;
    output.described.devicePixels = mode.width() > 0 && mode.height() > 0 ? mode : QSize();
}

// wl_output version 4 names the output too; every event needs a handler all the same.
void Geometry(void* data, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
              const char*, int32_t transform) {
    auto* output = static_cast<Output*>(data);
    // The flipped quarter turns swap width and height as well; the plain flip and the 180-degree
    // turn do not.
    output->turned = transform == WL_OUTPUT_TRANSFORM_90 || transform == WL_OUTPUT_TRANSFORM_270 ||
                     transform == WL_OUTPUT_TRANSFORM_FLIPPED_90 ||
                     transform == WL_OUTPUT_TRANSFORM_FLIPPED_270;
    // Geometry and mode can come in either order, so both of them recompute the upright size.
    Upright(*output);
}
void Mode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    // Every mode is announced, but only the current one is kept.
    if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
    auto* output = static_cast<Output*>(data);
    output->mode = {width, height};
    Upright(*output);
}
void OutputDone(void*, wl_output*) {}
void Scale(void* data, wl_output*, int32_t factor) {
    // When no scale event comes, the default of 1 stays.
    static_cast<Output*>(data)->described.scale = factor;
}
void OutputName(void* data, wl_output*, const char* name) {
    auto* output = static_cast<Output*>(data);
    // The name from xdg-output always overwrites this one, so wl_output's name survives only when
    // xdg-output sends none.
    if (output->described.name.isEmpty()) output->described.name = QString::fromUtf8(name);
}
void OutputDescription(void*, wl_output*, const char*) {}
const wl_output_listener OutputListener{Geometry, Mode,       OutputDone,
                                        Scale,    OutputName, OutputDescription};

void LogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
    auto* output = static_cast<Output*>(data);
    output->place = {x, y};
    // Recomputed on each of the two events, so the area is final once both have arrived.
    output->described.logicalArea = ReportedMonitorArea(output->place, output->size);
}
void LogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
    auto* output = static_cast<Output*>(data);
    output->size = {width, height};
    output->described.logicalArea = ReportedMonitorArea(output->place, output->size);
}
void XdgDone(void*, zxdg_output_v1*) {}
void XdgName(void* data, zxdg_output_v1*, const char* name) {
    // Overwrites any name from wl_output, whichever of the two came first.
    static_cast<Output*>(data)->described.name = QString::fromUtf8(name);
}
void XdgDescription(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener XdgOutputListener{LogicalPosition, LogicalSize, XdgDone, XdgName,
                                                XdgDescription};

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
            uint32_t version) {
    auto* session = static_cast<Session*>(data);
    const std::string_view which(interface);
    // Bound at version 4 at most, the first version with the name event. On an older compositor
    // the names come only from xdg-output.
    if (which == wl_output_interface.name) {
        auto output = std::make_unique<Output>();
        output->output = static_cast<wl_output*>(
            wl_registry_bind(registry, name, &wl_output_interface, std::min(version, 4u)));
        wl_output_add_listener(output->output, &OutputListener, output.get());
        session->outputs.push_back(std::move(output));
    } else if (which == zxdg_output_manager_v1_interface.name) {
        // Capped at version 3; the name event that XdgName handles comes from this manager's
        // objects.
        session->manager = static_cast<zxdg_output_manager_v1*>(wl_registry_bind(
            registry, name, &zxdg_output_manager_v1_interface, std::min(version, 3u)));
    }
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener RegistryListener{Global, GlobalRemove};

} // namespace

std::vector<WaylandOutput> ReadWaylandOutputs() {
    // No WAYLAND_DISPLAY means no Wayland session, and no connection is attempted.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return {};
    Session session;
    session.display = wl_display_connect(nullptr);
    if (!session.display) return {};
    session.registry = wl_display_get_registry(session.display);
    wl_registry_add_listener(session.registry, &RegistryListener, &session);
    // Without the manager no output gets a logical area, so none could be returned.
    if (wl_display_roundtrip(session.display) < 0 || !session.manager) return {};
    for (const auto& output : session.outputs) {
        // Made only for the outputs found in the first roundtrip; their events arrive in the
        // second.
        output->xdgOutput = zxdg_output_manager_v1_get_xdg_output(session.manager, output->output);
        zxdg_output_v1_add_listener(output->xdgOutput, &XdgOutputListener, output.get());
    }
    if (wl_display_roundtrip(session.display) < 0) return {};
    std::vector<WaylandOutput> outputs;
    for (const auto& output : session.outputs)
        if (!output->described.name.isEmpty() && !output->described.logicalArea.isEmpty())
            outputs.push_back(output->described);
    return outputs;
}

const WaylandOutput* OutputAt(const QRect& geometry, const std::vector<WaylandOutput>& outputs) {
    if (geometry.isEmpty()) return nullptr;
    for (const WaylandOutput& output : outputs)
        if (output.logicalArea == geometry) return &output;
    // XWayland rounds each of the scaled edges to a whole pixel.
    const auto near = [](double value, int wanted) { return std::abs(value - wanted) <= 1; };
    for (const WaylandOutput& output : outputs) {
        const QRect area = output.logicalArea;
        // Example: an output at 1920,0 sized 1280x720 in the layout, shown by X at 2880,0 sized
        // 1920x1080. The factor is 1920/1280 = 1.5, 1920*1.5 = 2880, 0*1.5 = 0 and 720*1.5 = 1080,
        // so it matches to within a pixel.
        const double factor = double(geometry.width()) / area.width();
        if (near(area.x() * factor, geometry.x()) && near(area.y() * factor, geometry.y()) &&
            near(area.height() * factor, geometry.height()))
            return &output;
    }
    // No output matched, exactly or scaled.
    return nullptr;
}

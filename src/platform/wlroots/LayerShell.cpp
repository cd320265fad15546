/*
 * Holds one private Wayland connection with the globals a LayerCover needs, and a list of outputs
 * that follows the registry, each with its layout area. It makes covers on the output that holds a
 * given area. Connect binds everything in a first roundtrip and gives xdg-output objects to
 * outputs announced before the manager. It then runs a second roundtrip, so every area is known
 * before it returns. After that a socket notifier dispatches events from Qt's event loop, so
 * outputs added or removed later keep the list current. Covers hold this connection's display and
 * globals, so they must be destroyed before the LayerShell.
 */
#include "LayerShell.h"

#include "LayoutArea.h"
#include "WaylandEvents.h"
#include "viewporter-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

#include <QSocketNotifier>
#include <string_view>
#include <wayland-client.h>

// How long the compositor may take to place a new cover.
static constexpr int ConfigureTimeoutMs = 1000;

// The registry name lets GlobalRemove find the output; the LayoutArea base receives the xdg-output
// events.
struct LayerShell::Output : LayoutArea {
    uint32_t name = 0;
    wl_output* output = nullptr;
    zxdg_output_v1* xdgOutput = nullptr;
};

struct LayerShell::Listeners {
    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t version) {
        auto* self = static_cast<LayerShell*>(data);
        LayerCover::Globals& g = self->globals_;
        const std::string_view which(interface);
        // Version 4 is required because Show uses wl_surface_damage_buffer. An older compositor
        // leaves this unbound, and Setup then fails.
        if (which == wl_compositor_interface.name && version >= 4) {
            g.compositor = static_cast<wl_compositor*>(
                wl_registry_bind(registry, name, &wl_compositor_interface, 4));
        } else if (which == wl_shm_interface.name) {
            g.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        } else if (which == zwlr_layer_shell_v1_interface.name) {
            g.layerShell = static_cast<zwlr_layer_shell_v1*>(
                wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, 1));
        } else if (which == wp_viewporter_interface.name) {
            g.viewporter = static_cast<wp_viewporter*>(
                wl_registry_bind(registry, name, &wp_viewporter_interface, 1));
        } else if (which == zxdg_output_manager_v1_interface.name) {
            self->xdgOutputs_ = static_cast<zxdg_output_manager_v1*>(
                wl_registry_bind(registry, name, &zxdg_output_manager_v1_interface, 2));
        } else if (which == wl_output_interface.name) {
            auto output = std::make_unique<Output>();
            output->name = name;
            output->output = static_cast<wl_output*>(
                wl_registry_bind(registry, name, &wl_output_interface, 1));
            // When the manager is already bound the output is followed at once; otherwise Setup
            // does it after the first roundtrip.
            if (self->xdgOutputs_)
                output->xdgOutput = output->Follow(self->xdgOutputs_, output->output);
            self->outputs_.push_back(std::move(output));
        }
    }
    static void GlobalRemove(void* data, wl_registry*, uint32_t name) {
        auto* self = static_cast<LayerShell*>(data);
        // An output that goes away is destroyed and dropped, so no later cover is placed on it.
        std::erase_if(self->outputs_, [name](const auto& o) {
            if (o->name != name) return false;
            Destroy(*o);
            return true;
        });
    }
    static void Destroy(Output& output) {
        // The xdg-output object goes before the wl_output it describes.
        if (output.xdgOutput) zxdg_output_v1_destroy(output.xdgOutput);
        if (output.output) wl_output_destroy(output.output);
    }
};

namespace {
const wl_registry_listener RegistryListener{LayerShell::Listeners::Global,
                                            LayerShell::Listeners::GlobalRemove};
} // namespace

// Null when the connection or any needed global is missing; the destructor of the half-set object
// frees whatever was bound.
std::unique_ptr<LayerShell> LayerShell::Connect() {
    std::unique_ptr<LayerShell> self(new LayerShell);
    if (!self->Setup()) return nullptr;
    return self;
}

bool LayerShell::Setup() {
    // A null name connects to the session's compositor as libwayland finds it from the
    // environment.
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return false;
    globals_.display = display;
    registry_ = wl_display_get_registry(display);
    wl_registry_add_listener(registry_, &RegistryListener, this);
    if (wl_display_roundtrip(display) < 0 || !globals_.compositor || !globals_.shm ||
        !globals_.layerShell || !globals_.viewporter || !xdgOutputs_)
        return false;
    // Outputs announced before the manager was bound are described now.
    for (auto& output : outputs_)
        if (!output->xdgOutput) output->xdgOutput = output->Follow(xdgOutputs_, output->output);
    // Brings in the xdg-output events, so every output's area is known before Cover is first
    // called.
    if (wl_display_roundtrip(display) < 0) return false;
    // From here on, events come through Qt's loop with a zero timeout, so a handler never blocks.
    notifier_ = std::make_unique<QSocketNotifier>(wl_display_get_fd(display),
                                                  QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [display] { DispatchWaylandEvents(display, 0); });
    return true;
}

LayerShell::~LayerShell() {
    // The notifier goes first, so no dispatch runs while the objects are torn down.
    notifier_.reset();
    for (auto& output : outputs_) Listeners::Destroy(*output);
    outputs_.clear();
    // Bound at version 1, which has no destroy request, so only the client-side proxy is freed.
    if (globals_.layerShell) wl_proxy_destroy(reinterpret_cast<wl_proxy*>(globals_.layerShell));
    if (globals_.viewporter) wp_viewporter_destroy(globals_.viewporter);
    if (globals_.compositor) wl_compositor_destroy(globals_.compositor);
    if (globals_.shm) wl_shm_destroy(globals_.shm);
    if (xdgOutputs_) zxdg_output_manager_v1_destroy(xdgOutputs_);
    if (registry_) wl_registry_destroy(registry_);
    // The display is disconnected last, after every object made on it.
    if (globals_.display) wl_display_disconnect(globals_.display);
}

std::unique_ptr<DeviceCover> LayerShell::Cover(const QRect& area, const QSize& pixels,
                                               CoverLevel level) {
    // The first output whose layout area holds the whole area is used, so an area that spans two
    // outputs gets no cover.
    for (const auto& output : outputs_) {
        if (!output->area.contains(area)) continue;
        wl_display* display = globals_.display;
        // The wait blocks on this connection for up to a second and dispatches events for other
        // objects too in the meantime.
        return LayerCover::Make(globals_, output->output, output->area, area, pixels, level,
                                [display](const std::function<bool()>& done) {
                                    return WaitForWayland(display, done, ConfigureTimeoutMs);
                                });
    }
    return nullptr;
}

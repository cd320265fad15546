/*
 * Builds a layer-shell surface on one output, backed by a single shared-memory buffer that
 * picture_ paints into, and keeps it shown and placed. Make sets every surface property before one
 * first commit. It then waits through the caller's Wait until the compositor configures or closes
 * the surface, and returns only a configured one. Show and MoveTo each commit and flush at once,
 * and both do nothing once Closed has been seen. The destructor destroys the role object before
 * the surface and buffer, then flushes so the compositor learns of it without waiting for other
 * traffic.
 */
#include "LayerCover.h"

#include "viewporter-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"

#include <wayland-client.h>

struct LayerCover::Listeners {
    static void Configure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t,
                          uint32_t) {
        auto* self = static_cast<LayerCover*>(data);
        // The configure must be acked before the next commit that attaches a buffer. The size it
        // suggests is ignored, since the cover set its own.
        zwlr_layer_surface_v1_ack_configure(layer, serial);
        self->configured_ = true;
    }
    static void Closed(void* data, zwlr_layer_surface_v1*) {
        // The output went away: the compositor shows the surface no more.
        static_cast<LayerCover*>(data)->closed_ = true;
    }
};

// Entries follow the protocol's event order: configure, then closed.
static const zwlr_layer_surface_v1_listener LayerListener{LayerCover::Listeners::Configure,
                                                          LayerCover::Listeners::Closed};

std::unique_ptr<LayerCover> LayerCover::Make(const Globals& globals, wl_output* output,
                                             const QRect& outputArea, const QRect& area,
                                             const QSize& pixels, CoverLevel level,
                                             const Wait& wait) {
    // Every global must have been bound and both sizes must be non-empty; otherwise no object is
    // created.
    if (!globals.display || !globals.compositor || !globals.shm || !globals.layerShell ||
        !globals.viewporter || area.isEmpty() || pixels.isEmpty())
        return nullptr;
    // Four bytes a pixel with unpadded rows: a 2560x1440 cover has a stride of 10240 and takes
    // 14745600 bytes.
    const ShmOffer offer{WL_SHM_FORMAT_XRGB8888, uint32_t(pixels.width()),
                         uint32_t(pixels.height()), uint32_t(pixels.width()) * 4};
    std::unique_ptr<LayerCover> cover(new LayerCover);
    cover->globals_ = globals;
    cover->outputArea_ = outputArea;
    cover->areaSize_ = area.size();
    if (!cover->buffer_.Make(globals.shm, offer)) return nullptr;
    // The QImage does not own this memory; it is usable only while buffer_ holds it, and what is
    // painted into it is what Show sends.
    cover->picture_ = QImage(cover->buffer_.data, pixels.width(), pixels.height(),
                             int(offer.stride), QImage::Format_RGB32);

    cover->surface_ = wl_compositor_create_surface(globals.compositor);
    // Nothing of the surface takes the pointer: it goes to the windows beneath.
    wl_region* nowhere = wl_compositor_create_region(globals.compositor);
    // An empty input region takes no input anywhere on the surface.
    wl_surface_set_input_region(cover->surface_, nowhere);
    wl_region_destroy(nowhere);
    cover->viewport_ = wp_viewporter_get_viewport(globals.viewporter, cover->surface_);
    // The buffer is `pixels` in size but is shown at the area's size in layout units, for example
    // 2880x1620 pixels into a 1920x1080 area on an output scaled 1.5.
    wp_viewport_set_destination(cover->viewport_, area.width(), area.height());
    cover->layer_ = zwlr_layer_shell_v1_get_layer_surface(
        globals.layerShell, cover->surface_, output,
        level == CoverLevel::Screen ? ZWLR_LAYER_SHELL_V1_LAYER_TOP
                                    : ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY,
        "tessery-cover");
    zwlr_layer_surface_v1_add_listener(cover->layer_, &LayerListener, cover.get());
    // The requested size is in layout units, the same as the viewport's destination.
    zwlr_layer_surface_v1_set_size(cover->layer_, uint32_t(area.width()),
                                   uint32_t(area.height()));
    zwlr_layer_surface_v1_set_anchor(cover->layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                        ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
    // Placed from the output's own corner, whatever panels keep for themselves.
    zwlr_layer_surface_v1_set_exclusive_zone(cover->layer_, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        cover->layer_, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    // Margins count from the top-left anchor: with the output at 1920,0 and the area at 2020,50,
    // the top margin is 50 and the left margin 100.
    const QPoint margin = area.topLeft() - outputArea.topLeft();
    zwlr_layer_surface_v1_set_margin(cover->layer_, margin.y(), 0, 0, margin.x());
    // This first commit carries no buffer, which layer-shell requires before the first configure.
    wl_surface_commit(cover->surface_);
    LayerCover* made = cover.get();
    // Closed counts as failure. On a timeout, the unique_ptr destroys the half-made cover on
    // return.
    if (!wait([made] { return made->configured_ || made->closed_; }) || made->closed_)
        return nullptr;
    return cover;
}

LayerCover::~LayerCover() {
    // The role object goes before the viewport and the surface it belongs to, and the buffer after
    // them.
    if (layer_) zwlr_layer_surface_v1_destroy(layer_);
    if (viewport_) wp_viewport_destroy(viewport_);
    if (surface_) wl_surface_destroy(surface_);
    buffer_.Release();
    // Without a flush, the destroy requests could stay queued until other traffic sends them.
    if (globals_.display) wl_display_flush(globals_.display);
}

void LayerCover::Show(const QRect& part) {
    // Clipped to the buffer; damage is given in buffer pixels, not layout units.
    const QRect shown = part & picture_.rect();
    if (closed_ || shown.isEmpty()) return;
    // The same buffer is attached again each time, so the compositor reads whatever picture_ holds
    // now.
    wl_surface_attach(surface_, buffer_.buffer, 0, 0);
    wl_surface_damage_buffer(surface_, shown.x(), shown.y(), shown.width(), shown.height());
    wl_surface_commit(surface_);
    wl_display_flush(globals_.display);
}

bool LayerCover::MoveTo(const QPoint& place) {
    // A place that would put any part of the cover off its output is refused, and nothing changes.
    if (closed_ || !outputArea_.contains(QRect(place, areaSize_))) return false;
    const QPoint margin = place - outputArea_.topLeft();
    // Only the margins change; the size and anchor stay as set, and the commit applies the change.
    zwlr_layer_surface_v1_set_margin(layer_, margin.y(), 0, 0, margin.x());
    wl_surface_commit(surface_);
    wl_display_flush(globals_.display);
    return true;
}

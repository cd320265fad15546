// A cover made of a layer-shell surface of a wlroots compositor: above every window (the top
// layer for a cover of the screen, the overlay layer above it for a tool's, since sway stacks
// the surfaces of one layer newest first), with an empty input region so that the pointer reaches the X windows beneath, never
// given the keyboard, and showing a buffer of the monitor's own pixels stretched by a viewport
// to the area's size in layout coordinates, which is one buffer pixel to one monitor pixel.
#pragma once

#include "DeviceCover.h"
#include "ShmBuffer.h"

#include <functional>
#include <memory>

struct wl_compositor;
struct wl_display;
struct wl_output;
struct wl_shm;
struct wl_surface;
struct wp_viewport;
struct wp_viewporter;
struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;

class LayerCover final : public DeviceCover {
public:
    // What the compositor offers that a cover needs, on one connection.
    struct Globals {
        wl_display* display = nullptr;
        wl_compositor* compositor = nullptr;
        wl_shm* shm = nullptr;
        zwlr_layer_shell_v1* layerShell = nullptr;
        wp_viewporter* viewporter = nullptr;
    };
    // Handles the connection's events until `done` holds; false when it did not in time.
    using Wait = std::function<bool(const std::function<bool()>& done)>;

    // A cover of `area` on the output whose layout area is `outputArea`, with `pixels` pixels;
    // null when the compositor lacks a global or would not configure the surface.
    static std::unique_ptr<LayerCover> Make(const Globals& globals, wl_output* output,
                                            const QRect& outputArea, const QRect& area,
                                            const QSize& pixels, CoverLevel level,
                                            const Wait& wait);
    ~LayerCover() override;

    void Show(const QRect& part) override;
    bool MoveTo(const QPoint& place) override;

    struct Listeners;

private:
    LayerCover() = default;

    Globals globals_;
    QRect outputArea_;
    QSize areaSize_;
    wl_surface* surface_ = nullptr;
    zwlr_layer_surface_v1* layer_ = nullptr;
    wp_viewport* viewport_ = nullptr;
    ShmBuffer buffer_;
    bool configured_ = false;
    bool closed_ = false;
};

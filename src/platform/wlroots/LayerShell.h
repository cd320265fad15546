// The compositor's layer shell on a connection of the program's own, for covers where the
// screen's pixels come another way (KWin, whose screen is read through the desktop portal).
#pragma once

#include "DeviceCover.h"
#include "LayerCover.h"

#include <QRect>
#include <memory>
#include <vector>

struct wl_registry;
struct zxdg_output_manager_v1;
class QSocketNotifier;

class LayerShell {
public:
    // Null outside a Wayland session, or where the compositor lacks what a cover needs.
    static std::unique_ptr<LayerShell> Connect();
    ~LayerShell();

    // A cover of `area` (X screen coordinates, which are the layout's here) with `pixels`
    // pixels, on the output that holds it; null when none does.
    std::unique_ptr<DeviceCover> Cover(const QRect& area, const QSize& pixels, CoverLevel level);

    struct Output;
    struct Listeners;

private:
    LayerShell() = default;
    bool Setup();

    LayerCover::Globals globals_;
    wl_registry* registry_ = nullptr;
    zxdg_output_manager_v1* xdgOutputs_ = nullptr;
    std::vector<std::unique_ptr<Output>> outputs_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

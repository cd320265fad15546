#include "WlrScreencopy.h"

#include "LayerCover.h"
#include "LayoutArea.h"
#include "ShmBuffer.h"
#include "ShmFrame.h"
#include "WaylandEvents.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

#include <QCursor>
#include <QPainter>
#include <QSocketNotifier>
#include <QTransform>
#include <cstring>
#include <wayland-client.h>

namespace {

// The magnifier reads several times a second while it is up; a second without a read ends the
// stream, so an idle ruler costs the compositor nothing.
constexpr int StreamIdleMs = 1000;
// A freeze waits this long at most for the compositor's next frame.
constexpr int CaptureTimeoutMs = 2000;
// How far from its hot spot a pointer's picture reaches, in X pixels, with room for large themes.
constexpr int PointerReach = 128;

// The monitor's upright picture from a frame as the output holds it. The output's transform
// turns the upright picture a quarter counter-clockwise for each step, after a mirror for the
// flipped ones; undone, that is as many quarters clockwise, then the mirror.
QImage Upright(const QImage& frame, int32_t transform) {
    const int quarters = transform % 4;
    QImage turned = quarters == 0 ? frame : frame.transformed(QTransform().rotate(90 * quarters));
    if (transform >= WL_OUTPUT_TRANSFORM_FLIPPED) turned.mirror(true, false);
    return turned;
}

} // namespace

// Where the compositor puts the output is its LayoutArea.
struct WlrScreencopy::Output : LayoutArea {
    WlrScreencopy* owner = nullptr;
    uint32_t name = 0;
    wl_output* output = nullptr;
    zxdg_output_v1* xdgOutput = nullptr;
    // How the compositor turns the output's pixels to show them (wl_output's transform): a
    // frame comes as the output has it, and is turned to the monitor's own upright picture.
    int32_t transform = WL_OUTPUT_TRANSFORM_NORMAL;
    // One capture for the magnifier's stream and one for a freeze can run at once.
    std::unique_ptr<Capture> stream, snapshot;
    ShmBuffer streamBuffer, snapshotBuffer;
    QImage picture;
    bool failed = false;
};

struct WlrScreencopy::Capture {
    Output* output = nullptr;
    bool stream = false;
    zwlr_screencopy_frame_v1* frame = nullptr;
    ShmOffer offer;
    bool offered = false, requested = false, yInvert = false;
    bool finished = false;
    ~Capture() {
        if (frame) zwlr_screencopy_frame_v1_destroy(frame);
    }
};

struct WlrListeners {
    static const wl_output_listener OutputListener;

    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t version) {
        auto* self = static_cast<WlrScreencopy*>(data);
        const std::string_view which(interface);
        if (which == wl_shm_interface.name) {
            self->shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        } else if (which == wl_output_interface.name) {
            auto output = std::make_unique<WlrScreencopy::Output>();
            output->owner = self;
            output->name = name;
            output->output = static_cast<wl_output*>(
                wl_registry_bind(registry, name, &wl_output_interface, 1));
            wl_output_add_listener(output->output, &WlrListeners::OutputListener, output.get());
            self->outputs_.push_back(std::move(output));
        } else if (which == zxdg_output_manager_v1_interface.name) {
            self->xdgOutputs_ = static_cast<zxdg_output_manager_v1*>(wl_registry_bind(
                registry, name, &zxdg_output_manager_v1_interface, std::min(version, 2u)));
        } else if (which == wl_compositor_interface.name && version >= 4) {
            // Version 4 for damage in buffer pixels.
            self->compositor_ = static_cast<wl_compositor*>(
                wl_registry_bind(registry, name, &wl_compositor_interface, 4));
        } else if (which == zwlr_layer_shell_v1_interface.name) {
            self->layerShell_ = static_cast<zwlr_layer_shell_v1*>(
                wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, 1));
        } else if (which == wp_viewporter_interface.name) {
            self->viewporter_ = static_cast<wp_viewporter*>(
                wl_registry_bind(registry, name, &wp_viewporter_interface, 1));
        } else if (which == zwlr_screencopy_manager_v1_interface.name) {
            self->managerVersion_ = std::min(version, 3u);
            self->manager_ = static_cast<zwlr_screencopy_manager_v1*>(wl_registry_bind(
                registry, name, &zwlr_screencopy_manager_v1_interface, self->managerVersion_));
        }
    }
    static void GlobalRemove(void* data, wl_registry*, uint32_t name) {
        auto* self = static_cast<WlrScreencopy*>(data);
        std::erase_if(self->outputs_, [name](const auto& o) { return o->name == name; });
    }

    static void OutputGeometry(void* data, wl_output*, int32_t, int32_t, int32_t, int32_t,
                               int32_t, const char*, const char*, int32_t transform) {
        static_cast<WlrScreencopy::Output*>(data)->transform = transform;
    }
    static void OutputMode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {}
    static void OutputDone(void*, wl_output*) {}
    static void OutputScale(void*, wl_output*, int32_t) {}
    static void OutputName(void*, wl_output*, const char*) {}
    static void OutputDescription(void*, wl_output*, const char*) {}


    static void Buffer(void* data, zwlr_screencopy_frame_v1*, uint32_t format, uint32_t width,
                       uint32_t height, uint32_t stride) {
        auto* capture = static_cast<WlrScreencopy::Capture*>(data);
        // An offer we cannot read, or whose sizes do not add up, is passed over.
        const ShmOffer offer{format, width, height, stride};
        if (capture->offered || ShmOfferBytes(offer) == 0) return;
        capture->offered = true;
        capture->offer = offer;
        // Before version 3 the shared-memory offer is the only one: copy at once.
        if (capture->output->owner->managerVersion_ < 3) Request(capture);
    }
    static void BufferDone(void* data, zwlr_screencopy_frame_v1*) {
        Request(static_cast<WlrScreencopy::Capture*>(data));
    }
    static void Request(WlrScreencopy::Capture* capture) {
        if (capture->requested) return;
        capture->requested = true;
        WlrScreencopy::Output& output = *capture->output;
        WlrScreencopy* self = output.owner;
        ShmBuffer& buffer = capture->stream ? output.streamBuffer : output.snapshotBuffer;
        if (!capture->offered ||
            (!buffer.Fits(capture->offer) && !buffer.Make(self->shm_, capture->offer)))
            return self->CaptureDone(*capture, false);
        if (capture->stream && self->managerVersion_ >= 2)
            zwlr_screencopy_frame_v1_copy_with_damage(capture->frame, buffer.buffer);
        else
            zwlr_screencopy_frame_v1_copy(capture->frame, buffer.buffer);
    }
    static void Flags(void* data, zwlr_screencopy_frame_v1*, uint32_t flags) {
        static_cast<WlrScreencopy::Capture*>(data)->yInvert =
            flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT;
    }
    static void Ready(void* data, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {
        auto* capture = static_cast<WlrScreencopy::Capture*>(data);
        capture->output->owner->CaptureDone(*capture, true);
    }
    static void Failed(void* data, zwlr_screencopy_frame_v1*) {
        auto* capture = static_cast<WlrScreencopy::Capture*>(data);
        capture->output->owner->CaptureDone(*capture, false);
    }
    static void Damage(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t, uint32_t) {}
    static void Dmabuf(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {}
};

// Every event has a handler: a compositor may send one that a version-1 binding does not have.
const wl_output_listener WlrListeners::OutputListener{
    WlrListeners::OutputGeometry, WlrListeners::OutputMode,  WlrListeners::OutputDone,
    WlrListeners::OutputScale,    WlrListeners::OutputName, WlrListeners::OutputDescription};

namespace {

const wl_registry_listener RegistryListener{WlrListeners::Global, WlrListeners::GlobalRemove};
const zwlr_screencopy_frame_v1_listener FrameListener{
    WlrListeners::Buffer, WlrListeners::Flags,  WlrListeners::Ready,     WlrListeners::Failed,
    WlrListeners::Damage, WlrListeners::Dmabuf, WlrListeners::BufferDone};

} // namespace

std::unique_ptr<WlrScreencopy> WlrScreencopy::Connect() {
    std::unique_ptr<WlrScreencopy> self(new WlrScreencopy);
    if (!self->Setup()) return nullptr;
    return self;
}

bool WlrScreencopy::Setup() {
    display_ = wl_display_connect(nullptr);
    if (!display_) return false;
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &RegistryListener, this);
    if (wl_display_roundtrip(display_) < 0 || !shm_ || !manager_ || outputs_.empty())
        return false;
    for (auto& output : outputs_) {
        if (!xdgOutputs_) continue;
        output->xdgOutput = output->Follow(xdgOutputs_, output->output);
    }
    if (wl_display_roundtrip(display_) < 0) return false;
    notifier_ = std::make_unique<QSocketNotifier>(wl_display_get_fd(display_),
                                                  QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { DispatchEvents(0); });
    return true;
}

WlrScreencopy::~WlrScreencopy() {
    notifier_.reset();
    for (auto& output : outputs_) {
        output->stream.reset();
        output->snapshot.reset();
        output->streamBuffer.Release();
        output->snapshotBuffer.Release();
        if (output->xdgOutput) zxdg_output_v1_destroy(output->xdgOutput);
        if (output->output) wl_output_destroy(output->output);
    }
    outputs_.clear();
    if (manager_) zwlr_screencopy_manager_v1_destroy(manager_);
    // Version 1 of the layer shell has no destructor request: only the proxy goes.
    if (layerShell_) wl_proxy_destroy(reinterpret_cast<wl_proxy*>(layerShell_));
    if (viewporter_) wp_viewporter_destroy(viewporter_);
    if (compositor_) wl_compositor_destroy(compositor_);
    if (xdgOutputs_) zxdg_output_manager_v1_destroy(xdgOutputs_);
    if (shm_) wl_shm_destroy(shm_);
    if (registry_) wl_registry_destroy(registry_);
    if (display_) wl_display_disconnect(display_);
}

std::vector<QRect> WlrScreencopy::OutputAreas() const {
    std::vector<QRect> areas;
    for (const auto& output : outputs_) areas.push_back(output->area);
    return areas;
}

void WlrScreencopy::StartCapture(Output& output, bool stream) {
    auto capture = std::make_unique<Capture>();
    capture->output = &output;
    capture->stream = stream;
    capture->frame = zwlr_screencopy_manager_v1_capture_output(manager_, 0, output.output);
    zwlr_screencopy_frame_v1_add_listener(capture->frame, &FrameListener, capture.get());
    (stream ? output.stream : output.snapshot) = std::move(capture);
    wl_display_flush(display_);
}

void WlrScreencopy::CaptureDone(Capture& capture, bool ok) {
    if (capture.finished) return;
    capture.finished = true;
    // A stream frame asked for before the magnifier stopped reading comes whenever the screen
    // next changes, with whatever it showed then: nobody reads it, and it is no picture of now.
    if (capture.stream && !Streaming()) return;
    Output& output = *capture.output;
    if (ok) {
        const ShmBuffer& buffer = capture.stream ? output.streamBuffer : output.snapshotBuffer;
        ok = ReadShmFrame(buffer.data, buffer.size, buffer.offer, capture.yInvert, output.picture);
        if (ok && output.transform != WL_OUTPUT_TRANSFORM_NORMAL)
            output.picture = Upright(output.picture, output.transform);
    }
    output.failed = !ok;
    if (ok) picturesTaken_.start();
    pictures_.clear();
    for (const auto& o : outputs_) pictures_.push_back({o->area, o->picture});
    // The next frame of the stream is asked for when this one is in, while the magnifier reads.
    if (capture.stream && ok && Streaming()) {
        QMetaObject::invokeMethod(
            notifier_.get(),
            [this, name = output.name] {
                for (auto& o : outputs_)
                    if (o->name == name && Streaming() && o->stream && o->stream->finished)
                        StartCapture(*o, true);
            },
            Qt::QueuedConnection);
    }
}

bool WlrScreencopy::Streaming() const {
    return lastRead_.isValid() && lastRead_.elapsed() < StreamIdleMs;
}

bool WlrScreencopy::DispatchEvents(int timeoutMs) {
    return DispatchWaylandEvents(display_, timeoutMs);
}

bool WlrScreencopy::WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    return WaitForWayland(display_, done, timeoutMs);
}

bool WlrScreencopy::Refresh() {
    if (outputs_.empty()) return false;
    return movePointer_ ? CaptureWithoutPointer() : CaptureAll();
}

bool WlrScreencopy::CaptureAll() {
    for (auto& output : outputs_) StartCapture(*output, false);
    const bool arrived = WaitUntil(
        [this] {
            for (const auto& o : outputs_)
                if (!o->snapshot || !o->snapshot->finished) return false;
            return true;
        },
        CaptureTimeoutMs);
    bool ok = arrived;
    for (auto& output : outputs_) {
        ok = ok && !output->failed;
        output->snapshot.reset();
    }
    return ok;
}

// Two copies: one with the pointer in the first output's bottom-right corner, one with it in the
// top-left corner. The first copy is kept, but for the block around the bottom-right corner,
// which the second shows without the pointer. Then the pointer goes back where it was.
bool WlrScreencopy::CaptureWithoutPointer() {
    const QRect first = outputs_.front()->area;
    if (first.width() <= 3 * PointerReach || first.height() <= 3 * PointerReach)
        return CaptureAll();
    const QPoint back = QCursor::pos();
    const QPoint corner = first.bottomRight();
    if (!movePointer_(corner)) return CaptureAll();
    bool ok = CaptureAll();
    std::vector<QImage> kept;
    for (const auto& output : outputs_) kept.push_back(output->picture);
    ok = ok && movePointer_(first.topLeft()) && CaptureAll();
    movePointer_(back);
    if (!ok) return false;

    const QRect block(corner - QPoint(PointerReach, PointerReach),
                      QSize(2 * PointerReach + 1, 2 * PointerReach + 1));
    for (std::size_t i = 0; i < outputs_.size(); ++i) {
        Output& output = *outputs_[i];
        const QRect part = (block & output.area).translated(-output.area.topLeft());
        QImage& picture = kept[i];
        if (!part.isEmpty() && picture.size() == output.picture.size()) {
            const QRect pixelsOfPart = PicturePixels(part, output.area.size(), picture.size());
            QPainter painter(&picture);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(pixelsOfPart.topLeft(), output.picture, pixelsOfPart);
        }
        output.picture = picture;
    }
    pictures_.clear();
    for (const auto& o : outputs_) pictures_.push_back({o->area, o->picture});
    return true;
}

void WlrScreencopy::Copy(const QRect& area, QImage& target, const QPoint& at) {
    const bool wasStreaming = Streaming();
    lastRead_.start();
    bool havePictures = !pictures_.empty();
    for (const auto& output : outputs_) havePictures = havePictures && !output->picture.isNull();
    // After an idle the last pictures may be long out of date, and with the screen at rest the
    // restarted stream brings no new one: one copy now (a freeze has just taken its own). The
    // pointer stays where it is.
    if (!havePictures || (!wasStreaming && picturesTaken_.elapsed() > StreamIdleMs)) CaptureAll();
    if (!wasStreaming)
        for (auto& output : outputs_)
            if (!output->stream || output->stream->finished) StartCapture(*output, true);
    CopyFromPictures(pictures_, area, target, at);
}

QImage WlrScreencopy::DevicePicture(const QRect& area) const {
    for (const auto& output : outputs_) {
        QImage picture = FinerPicture({output->area, output->picture}, area);
        if (!picture.isNull()) return picture;
    }
    return {};
}

std::unique_ptr<DeviceCover> WlrScreencopy::CoverAtDevicePixels(const QRect& area,
                                                                CoverLevel level) {
    const LayerCover::Globals globals{display_, compositor_, shm_, layerShell_, viewporter_};
    for (const auto& output : outputs_) {
        const QSize pixels = FinerPixels({output->area, output->picture}, area).size();
        if (pixels.isEmpty()) continue;
        return LayerCover::Make(globals, output->output, output->area, area, pixels, level,
                                [this](const std::function<bool()>& done) {
                                    return WaitUntil(done, CaptureTimeoutMs);
                                });
    }
    return nullptr;
}

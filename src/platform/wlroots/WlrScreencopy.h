// The screen's pixels from a wlroots compositor (sway and its kin), through its screen copy
// protocol into shared memory: a picture of each output, mapped to X coordinates by the output's
// logical place. While the magnifier reads, new frames keep coming (after damage); a freeze takes
// a picture of its own.
#pragma once

#include "ScreenPictures.h"
#include "ScreenReader.h"

#include <QElapsedTimer>
#include <memory>
#include <vector>

struct wl_compositor;
struct wl_display;
struct wl_registry;
struct wl_shm;
struct wp_viewporter;
struct zwlr_layer_shell_v1;
struct zxdg_output_manager_v1;
struct zwlr_screencopy_manager_v1;
class QSocketNotifier;

class WlrScreencopy final : public ScreenReader {
public:
    // Connects to the session's compositor; null when there is none or it offers no screen copy.
    static std::unique_ptr<WlrScreencopy> Connect();
    ~WlrScreencopy() override;

    void Copy(const QRect& area, QImage& target, const QPoint& at) override;
    bool Refresh() override;
    QString Problem() const override { return {}; }
    QImage DevicePicture(const QRect& area) const override;
    std::unique_ptr<DeviceCover> CoverAtDevicePixels(const QRect& area,
                                                     CoverLevel level) override;

    // The outputs' places in X coordinates, as the compositor reports them.
    std::vector<QRect> OutputAreas() const;

    // Where the compositor draws its pointer into the copies (sway does wherever it draws the
    // pointer itself, not on a plane of its own), a freeze moves the pointer away with this
    // (layout coordinates, true once done) and puts it back after.
    using PointerMover = std::function<bool(const QPoint&)>;
    void LeavePointerOut(PointerMover move) { movePointer_ = std::move(move); }

    struct Output;
    struct Capture;

private:
    WlrScreencopy() = default;
    bool Setup();
    void StartCapture(Output& output, bool stream);
    void CaptureDone(Capture& capture, bool ok);
    // Handles what the compositor sent, waiting at most `timeoutMs` for something to arrive.
    bool DispatchEvents(int timeoutMs);
    bool WaitUntil(const std::function<bool()>& done, int timeoutMs);
    bool Streaming() const;
    bool CaptureAll();
    bool CaptureWithoutPointer();

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_shm* shm_ = nullptr;
    zxdg_output_manager_v1* xdgOutputs_ = nullptr;
    zwlr_screencopy_manager_v1* manager_ = nullptr;
    // For covers; any may be missing.
    wl_compositor* compositor_ = nullptr;
    zwlr_layer_shell_v1* layerShell_ = nullptr;
    wp_viewporter* viewporter_ = nullptr;
    unsigned managerVersion_ = 0;
    std::vector<std::unique_ptr<Output>> outputs_;
    std::vector<MonitorPicture> pictures_;
    std::unique_ptr<QSocketNotifier> notifier_;
    // When the magnifier last read: the stream runs while it reads.
    QElapsedTimer lastRead_;
    // When the pictures were last taken.
    QElapsedTimer picturesTaken_;
    PointerMover movePointer_;

    friend struct WlrListeners;
};

// Video streams read from PipeWire in plain memory, in the GUI thread: PipeWire's loop is driven by
// Qt's event loop through its file descriptor, so there is no thread and no lock. Each stream keeps
// only its newest frame, held in PipeWire's own buffer until a newer one comes, and reads crop it
// there: a frame nobody reads is never copied.
#pragma once

#include <QImage>
#include <QRect>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct pw_loop;
struct pw_context;
struct pw_core;
struct spa_hook;
class QSocketNotifier;

class PipeWireStreams {
public:
    // One video stream and where it stands in X screen coordinates. An empty area's size is taken
    // from the frames, at the area's top-left.
    struct Source {
        uint32_t node = 0;
        QRect area;
    };

    // Connects over `fd` (a PipeWire connection; taken over, closed on failure) to the nodes of
    // `sources`. Null when PipeWire refuses at once; later failures are reported through Ended.
    static std::unique_ptr<PipeWireStreams> Connect(int fd, const std::vector<Source>& sources);
    ~PipeWireStreams();

    // Copies `area` from the newest frames into `target` at `at`, mapped as ScreenPictures maps
    // a monitor's picture; pixels no frame shows leave the target as it was.
    void Copy(const QRect& area, QImage& target, const QPoint& at) const;
    // The newest frame's pixels of `area` where its stream shows all of it with more pixels
    // than X has (ScreenPictures' FinerPicture); null otherwise.
    QImage DevicePicture(const QRect& area) const;
    // Pauses or resumes every stream: a paused stream costs the producer nothing, and its last
    // frame stays readable.
    void SetActive(bool active);
    bool Active() const { return active_; }
    // Whether any stream has given a frame since the connection.
    bool FrameSeen() const { return frameSeen_; }
    // Waits at most `timeoutMs` until every stream that shows part of `area` holds a frame that
    // arrived after `since`, reading PipeWire meanwhile; false when none shows the area, one
    // gave no such frame in time, or the connection ended.
    using Clock = std::chrono::steady_clock;
    bool WaitForFrames(const QRect& area, Clock::time_point since, int timeoutMs);

    // Called once when the connection or a stream ended, from inside PipeWire's dispatch: it must
    // not destroy the streams there.
    std::function<void()> Ended;

    struct Stream;

private:
    PipeWireStreams() = default;
    bool Setup(int fd, const std::vector<Source>& sources);
    void Iterate();
    void ReportEnd();

    pw_loop* loop_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    std::unique_ptr<spa_hook> coreListener_;
    std::vector<std::unique_ptr<Stream>> streams_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool active_ = true;
    bool ended_ = false;
    bool frameSeen_ = false;

    friend struct PipeWireListeners;
};

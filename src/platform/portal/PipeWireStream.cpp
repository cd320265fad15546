/*
 * Receives a screen cast's video through PipeWire, on a private loop driven by Qt's event loop.
 * Connect takes the portal's descriptor and makes one stream for each source. Each stream
 * negotiates a raw format, keeps only its newest valid buffer and hands older ones back to the
 * producer. WaitForFrames runs the loop in place until every stream covering an area has a frame
 * newer than a given moment. Copy and DevicePicture read the held buffers as Format_RGB32 views,
 * swapping red and blue where the format needs it. A stream error, a core error or a loop failure
 * is reported once through Ended.
 */
#include "PipeWireStream.h"

#include "PipeWireFrame.h"
#include "ScreenPictures.h"

#include <QSocketNotifier>
#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>
#include <spa/utils/result.h>

#include <cerrno>
#include <unistd.h>

namespace {

void InitPipeWire() {
    // The static's initializer makes pw_init run once, on the first Setup, however many
    // connections follow.
    static const bool done = [] {
        pw_init(nullptr, nullptr);
        return true;
    }();
    (void)done;
}

} // namespace

// One for each source. Its owner pointer lets the listener callbacks, which get only the Stream,
// reach the streams object.
struct PipeWireStreams::Stream {
    PipeWireStreams* owner = nullptr;
    QRect area;
    pw_stream* stream = nullptr;
    // The hook is registered by address, so it must not move. Keeping each Stream behind a
    // unique_ptr in streams_ holds it in place.
    spa_hook listener{};
    // This becomes true once the stream reaches paused or streaming. Only a later unconnected
    // state then counts as an end, not the unconnected state a stream starts in.
    bool connected = false;
    // The negotiated format.
    int width = 0, height = 0;
    bool redFirst = false;
    // The newest frame, whose buffer stays ours until a newer one arrives.
    pw_buffer* held = nullptr;
    HeldFrame frame;
    // This is compared with the `since` moment in WaitForFrames, so it is set only when a frame is
    // accepted.
    PipeWireStreams::Clock::time_point arrived{};

    // Where the newest frame stands in X screen coordinates; empty without a frame.
    QRect Where() const {
        if (!frame.pixels) return {};
        // With an empty source area, the frame stands at the area's top-left at its own pixel
        // size. Otherwise the source's area is used as it is, whatever the frame's size.
        return area.isEmpty() ? QRect(area.topLeft(), QSize(frame.width, frame.height)) : area;
    }
};

struct PipeWireListeners {
    using Stream = PipeWireStreams::Stream;

    static void StateChanged(void* data, pw_stream_state, pw_stream_state state, const char*) {
        auto* s = static_cast<Stream*>(data);
        if (state == PW_STREAM_STATE_PAUSED || state == PW_STREAM_STATE_STREAMING)
            s->connected = true;
        // A stream that was linked and is no longer (its node went away), or any error.
        if (state == PW_STREAM_STATE_ERROR ||
            (state == PW_STREAM_STATE_UNCONNECTED && s->connected))
            s->owner->ReportEnd();
    }

    static void ParamChanged(void* data, uint32_t id, const spa_pod* param) {
        auto* s = static_cast<Stream*>(data);
        // Only a Format parameter is acted on. A null one, or one ReadVideoFormat refuses, leaves
        // the previous size and byte order in place.
        if (id != SPA_PARAM_Format || !param) return;
        const std::optional<VideoFormat> format = ReadVideoFormat(param);
        if (!format) return;
        s->width = format->width;
        s->height = format->height;
        s->redFirst = format->redFirst;

        // Plain memory only, and the producer may say which part of the buffer is the picture.
        uint8_t storage[512];
        spa_pod_builder b = SPA_POD_BUILDER_INIT(storage, sizeof(storage));
        const spa_pod* params[3];
        // The buffer types offered match the two types LocateFrame reads. The header metadata lets
        // it drop corrupted buffers, and the crop metadata tells it which part is the picture.
        params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &b, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_dataType,
            SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr))));
        params[1] = static_cast<const spa_pod*>(
            spa_pod_builder_add_object(&b, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta,
                                       SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Header),
                                       SPA_PARAM_META_size, SPA_POD_Int(sizeof(spa_meta_header))));
        params[2] = static_cast<const spa_pod*>(
            spa_pod_builder_add_object(&b, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta,
                                       SPA_PARAM_META_type, SPA_POD_Id(SPA_META_VideoCrop),
                                       SPA_PARAM_META_size, SPA_POD_Int(sizeof(spa_meta_region))));
        pw_stream_update_params(s->stream, params, 3);
    }

    static void RemoveBuffer(void* data, pw_buffer* buffer) {
        auto* s = static_cast<Stream*>(data);
        // Only the held buffer matters here, since every other buffer has already been queued
        // back. Clearing frame means Copy never reads memory the stream has taken away.
        if (s->held != buffer) return;
        s->held = nullptr;
        s->frame = {};
    }

    static void Process(void* data) {
        auto* s = static_cast<Stream*>(data);
        pw_buffer* newest = nullptr;
        // Drains the queue and returns all but the newest buffer to the producer. With three
        // buffers A, B and C waiting, A and B are queued back and C is kept.
        while (pw_buffer* buffer = pw_stream_dequeue_buffer(s->stream)) {
            if (newest) pw_stream_queue_buffer(s->stream, newest);
            newest = buffer;
        }
        if (!newest) return;
        HeldFrame frame;
        if (!LocateFrame(s->width, s->height, *newest->buffer, frame)) {
            // Nothing new to show (a damaged or empty buffer): the older frame stays.
            pw_stream_queue_buffer(s->stream, newest);
            return;
        }
        // The previous buffer goes back only once a newer valid one replaces it, so frame.pixels
        // always points into a buffer that is still dequeued.
        if (s->held) pw_stream_queue_buffer(s->stream, s->held);
        s->held = newest;
        s->frame = frame;
        s->arrived = PipeWireStreams::Clock::now();
        s->owner->frameSeen_ = true;
    }

    static void CoreError(void* data, uint32_t id, int, int, const char*) {
        // Only errors on the core object itself end the cast. Errors reported for other ids are
        // ignored.
        if (id == PW_ID_CORE) static_cast<PipeWireStreams*>(data)->ReportEnd();
    }
};

namespace {

// These event tables live for the whole program, so they outlive every listener registered with
// them. Callbacks not set stay null.
const pw_stream_events StreamEvents = [] {
    pw_stream_events events{};
    events.version = PW_VERSION_STREAM_EVENTS;
    events.state_changed = PipeWireListeners::StateChanged;
    events.param_changed = PipeWireListeners::ParamChanged;
    events.remove_buffer = PipeWireListeners::RemoveBuffer;
    events.process = PipeWireListeners::Process;
    return events;
}();

const pw_core_events CoreEvents = [] {
    pw_core_events events{};
    events.version = PW_VERSION_CORE_EVENTS;
    events.error = PipeWireListeners::CoreError;
    return events;
}();

// The formats asked for: raw video in the four byte orders we read; no DMA-BUF, whose formats
// carry a modifier that producers mark as required.
const spa_pod* VideoFormats(spa_pod_builder& b) {
    // The first id of an enum choice is its default, so BGRx appears twice: once as the default
    // and once among the four alternatives, which makes five.
    return static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &b, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
        SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype,
        SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
        SPA_POD_CHOICE_ENUM_Id(5, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx,
                               SPA_VIDEO_FORMAT_BGRA, SPA_VIDEO_FORMAT_RGBx,
                               SPA_VIDEO_FORMAT_RGBA)));
}

} // namespace

std::unique_ptr<PipeWireStreams> PipeWireStreams::Connect(int fd,
                                                          const std::vector<Source>& sources) {
    std::unique_ptr<PipeWireStreams> self(new PipeWireStreams);
    // A failed Setup may leave a loop, context, core or streams behind. Destroying self tears them
    // down, since the destructor checks each one.
    if (!self->Setup(fd, sources)) return nullptr;
    return self;
}

bool PipeWireStreams::Setup(int fd, const std::vector<Source>& sources) {
    InitPipeWire();
    // A plain loop, not a thread loop. Its callbacks run on this thread, from Iterate and from
    // WaitForFrames.
    loop_ = pw_loop_new(nullptr);
    if (!loop_) {
        // Until pw_context_connect_fd is called, the descriptor is still ours, so each early
        // failure closes it.
        close(fd);
        return false;
    }
    pw_loop_enter(loop_);
    context_ = pw_context_new(loop_, nullptr, 0);
    if (!context_) {
        close(fd);
        return false;
    }
    // The connection owns the descriptor from here on, failed or not.
    core_ = pw_context_connect_fd(context_, fd, nullptr, 0);
    // With no sources, Setup fails after connecting, and the destructor disconnects the core.
    if (!core_ || sources.empty()) return false;
    coreListener_ = std::make_unique<spa_hook>();
    pw_core_add_listener(core_, coreListener_.get(), &CoreEvents, this);

    for (const Source& source : sources) {
        auto s = std::make_unique<Stream>();
        s->owner = this;
        s->area = source.area;
        s->stream = pw_stream_new(
            core_, "tessery-screen",
            pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY, "Capture",
                              PW_KEY_MEDIA_ROLE, "Screen",
                              // Never linked to another camera or screen when this one goes.
                              PW_KEY_NODE_DONT_RECONNECT, "true", nullptr));
        if (!s->stream) return false;
        pw_stream_add_listener(s->stream, &s->listener, &StreamEvents, s.get());
        uint8_t storage[256];
        spa_pod_builder b = SPA_POD_BUILDER_INIT(storage, sizeof(storage));
        const spa_pod* params[] = {VideoFormats(b)};
        // MAP_BUFFERS has PipeWire map MemFd memory into this process, which is what gives
        // LocateFrame a non-null d.data.
        const int flags = PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS;
        if (pw_stream_connect(s->stream, PW_DIRECTION_INPUT, source.node, pw_stream_flags(flags),
                              params, 1) < 0)
            return false;
        streams_.push_back(std::move(s));
    }
    // The notifier watches the loop's descriptor, so Qt's event loop calls Iterate whenever
    // PipeWire has work.
    notifier_ = std::make_unique<QSocketNotifier>(pw_loop_get_fd(loop_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { Iterate(); });
    return true;
}

PipeWireStreams::~PipeWireStreams() {
    // The notifier goes first so that no Iterate runs during teardown. After it, the streams,
    // core, context and loop go in the reverse order of their creation.
    notifier_.reset();
    for (auto& s : streams_) {
        spa_hook_remove(&s->listener);
        pw_stream_destroy(s->stream);
    }
    streams_.clear();
    if (coreListener_) spa_hook_remove(coreListener_.get());
    if (core_) pw_core_disconnect(core_);
    if (context_) pw_context_destroy(context_);
    if (loop_) {
        pw_loop_leave(loop_);
        pw_loop_destroy(loop_);
    }
}

void PipeWireStreams::Iterate() {
    // A zero timeout handles only what is ready and never blocks the event loop. EINTR is an
    // interrupted wait, not a failure.
    if (pw_loop_iterate(loop_, 0) < 0 && errno != EINTR) ReportEnd();
}

void PipeWireStreams::ReportEnd() {
    // Several streams and the core may each report an end, but Ended is called at most once.
    if (ended_) return;
    ended_ = true;
    if (Ended) Ended();
}

void PipeWireStreams::SetActive(bool active) {
    // Pauses or resumes every stream together. Repeating the current value does nothing.
    if (active == active_) return;
    active_ = active;
    for (auto& s : streams_)
        pw_stream_set_active(s->stream, active);
}

bool PipeWireStreams::WaitForFrames(const QRect& area, Clock::time_point since, int timeoutMs) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        bool shown = false, fresh = true;
        for (const auto& s : streams_) {
            // A stream without a frame yet has no known place; it shows nothing to a copy.
            if (!s->Where().intersects(area)) continue;
            shown = true;
            // Take an area across two monitors where one stream's frame arrived after `since` and
            // the other's before: fresh is false, so the wait goes on. If no stream covering the
            // area has a frame, shown stays false and the wait runs until the deadline.
            fresh = fresh && s->arrived > since;
        }
        if (shown && fresh) return true;
        // Rounding up means 0.3 ms left waits 1 ms rather than giving up at once.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (ended_ || left.count() <= 0) return false;
        // This blocks for up to the time left and runs the callbacks, Process among them, on this
        // thread. Held frames change only during these calls.
        if (pw_loop_iterate(loop_, int(left.count())) < 0 && errno != EINTR) {
            ReportEnd();
            return false;
        }
    }
}

// Makes `rect` of pixels copied from a frame Format_RGB32's order, opaque.
static void InRgb32Order(QImage& picture, const QRect& rect, bool redFirst) {
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y)) + rect.left();
        if (redFirst)
            for (int x = 0; x < rect.width(); ++x) {
                const QRgb p = row[x];
                // On a little-endian machine, the red-first bytes R, G, B, x read as 0xxxBBGGRR.
                // Swapping the low and high bytes gives 0xFFRRGGBB.
                row[x] = 0xFF000000u | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
            }
        else
            for (int x = 0; x < rect.width(); ++x)
                row[x] |= 0xFF000000u;
    }
}

void PipeWireStreams::Copy(const QRect& area, QImage& target, const QPoint& at) const {
    // This clips the copy to the target, and wanted takes the result back to screen coordinates.
    // With area (100,100,50,50), at (0,0) and a 40×40 target, writable is (0,0,40,40) and wanted
    // is (100,100,40,40).
    const QRect writable = QRect(at, area.size()).intersected(target.rect());
    if (writable.isEmpty()) return;
    const QRect wanted = writable.translated(area.topLeft() - at);
    for (const auto& s : streams_) {
        const HeldFrame& frame = s->frame;
        const QRect where = s->Where();
        if (where.isEmpty()) continue;
        const QRect part = wanted.intersected(where);
        if (part.isEmpty()) continue;
        // A view of the buffer, not a copy: only the pixels asked for are read.
        const QImage picture(frame.pixels, frame.width, frame.height, frame.stride,
                             QImage::Format_RGB32);
        CopyFromPictures({{where, picture}}, area, target, at);
        // The order fix is applied only to this stream's part, in target coordinates, so pixels
        // from another stream are not swapped a second time.
        InRgb32Order(target, part.translated(at - area.topLeft()), s->redFirst);
    }
}

QImage PipeWireStreams::DevicePicture(const QRect& area) const {
    for (const auto& s : streams_) {
        const HeldFrame& frame = s->frame;
        if (!frame.pixels) continue;
        const QImage view(frame.pixels, frame.width, frame.height, frame.stride,
                          QImage::Format_RGB32);
        // The first stream with a frame that yields a picture of the area gives the answer. Its
        // byte order is fixed across the whole picture.
        QImage picture = FinerPicture({s->Where(), view}, area);
        if (picture.isNull()) continue;
        InRgb32Order(picture, picture.rect(), s->redFirst);
        return picture;
    }
    return {};
}

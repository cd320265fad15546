#include "X11ScreenCapture.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace {

// A segment for reads up to this size (the magnifier's) stays attached between reads; a bigger one
// is given back at once rather than held for the program's life.
constexpr std::size_t KeptSegmentBytes = 1 << 20;
// Plain reads go in bands of rows of about this size, so that no reply needs a buffer the size of
// a monitor.
constexpr std::size_t PlainBandBytes = 4 << 20;

// Copies rows of X pixels (0x00RRGGBB, little-endian) into an RGB32 image, setting the alpha
// byte that Qt expects on the way: the one pass over the pixels.
void CopyRows(const std::uint32_t* from, int fromStride, int width, int height, QImage& target,
              const QPoint& at) {
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* source = from + std::ptrdiff_t(y) * fromStride;
        auto* row = reinterpret_cast<std::uint32_t*>(target.scanLine(at.y() + y)) + at.x();
        for (int x = 0; x < width; ++x)
            row[x] = source[x] | 0xFF000000u;
    }
}

} // namespace

struct X11ScreenCapture::Connection {
    xcb_connection_t* xcb = nullptr;
    xcb_window_t root = 0;
};

std::unique_ptr<X11ScreenCapture> X11ScreenCapture::Open() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* xcb = x11 ? x11->connection() : nullptr;
    if (!xcb) return nullptr;
    const xcb_setup_t* setup = xcb_get_setup(xcb);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    if (!screen || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return nullptr;
    // The root's pixels must be 32 bits each, red, green and blue in the low three bytes.
    bool rgb32 = false;
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem;
         xcb_depth_next(&depths)) {
        if (depths.data->depth != screen->root_depth) continue;
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals))
            if (visuals.data->visual_id == screen->root_visual)
                rgb32 = visuals.data->red_mask == 0xFF0000u &&
                        visuals.data->green_mask == 0xFF00u && visuals.data->blue_mask == 0xFFu;
    }
    bool bits32 = false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats))
        if (formats.data->depth == screen->root_depth)
            bits32 = formats.data->bits_per_pixel == 32 && formats.data->scanline_pad == 32;
    if (!rgb32 || !bits32) return nullptr;

    auto connection = std::make_unique<Connection>();
    connection->xcb = xcb;
    connection->root = screen->root;
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(xcb, &xcb_shm_id);
    return std::unique_ptr<X11ScreenCapture>(
        new X11ScreenCapture(std::move(connection), shm && shm->present));
}

X11ScreenCapture::X11ScreenCapture(std::unique_ptr<Connection> connection, bool shared)
    : connection_(std::move(connection)), shared_(shared) {}

X11ScreenCapture::~X11ScreenCapture() {
    ReleaseSegment();
    ReleasePrepared();
}

bool X11ScreenCapture::Copy(const QRect& area, QImage& target, const QPoint& at) {
    // Only the part that lands inside the target is read.
    const QRect inTarget = QRect(at, area.size()).intersected(target.rect());
    if (inTarget.isEmpty() || target.format() != QImage::Format_RGB32) return false;
    const QRect read(area.topLeft() + (inTarget.topLeft() - at), inTarget.size());
    if (shared_ && CopyShared(read, target, inTarget.topLeft())) return true;
    return CopyPlain(read, target, inTarget.topLeft());
}

X11ScreenCapture::Segment X11ScreenCapture::NewSegment(std::size_t bytes) {
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return {};
    void* memory = shmat(id, nullptr, 0);
    // Marked for removal now: the segment goes when both sides have detached, even after a crash.
    shmctl(id, IPC_RMID, nullptr);
    if (memory == reinterpret_cast<void*>(-1)) return {};
    xcb_connection_t* xcb = connection_->xcb;
    const xcb_shm_seg_t xid = xcb_generate_id(xcb);
    xcb_generic_error_t* error =
        xcb_request_check(xcb, xcb_shm_attach_checked(xcb, xid, id, false));
    if (error) {
        // A server on another machine cannot reach our memory: plain reads from now on.
        std::free(error);
        shmdt(memory);
        shared_ = false;
        return {};
    }
    return {memory, xid};
}

namespace {

struct GrabbedSegment {
    xcb_connection_t* xcb;
    unsigned xid;
    void* memory;
};

// Both sides let go of a segment; it goes when the last has, having been marked for removal.
void DetachSegment(xcb_connection_t* xcb, unsigned xid, void* memory) {
    xcb_shm_detach(xcb, xid);
    xcb_flush(xcb);
    shmdt(memory);
}

void ReleaseGrabbedSegment(void* info) {
    auto* grabbed = static_cast<GrabbedSegment*>(info);
    DetachSegment(grabbed->xcb, grabbed->xid, grabbed->memory);
    delete grabbed;
}

} // namespace

bool X11ScreenCapture::ReadInto(const Segment& segment, const QRect& area) {
    xcb_connection_t* xcb = connection_->xcb;
    xcb_generic_error_t* error = nullptr;
    xcb_shm_get_image_reply_t* reply = xcb_shm_get_image_reply(
        xcb,
        xcb_shm_get_image(xcb, connection_->root, area.x(), area.y(), area.width(), area.height(),
                          ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment.xid, 0),
        &error);
    const bool ok = reply && !error && reply->size >= std::size_t(area.width()) * area.height() * 4;
    std::free(reply);
    std::free(error);
    return ok;
}

QImage X11ScreenCapture::Grab(const QRect& area) {
    if (!shared_ || area.isEmpty()) return {};
    const Segment segment = TakeSegment(std::size_t(area.width()) * area.height() * 4);
    if (!segment.memory) return {};
    auto* grabbed = new GrabbedSegment{connection_->xcb, segment.xid, segment.memory};
    if (!ReadInto(segment, area)) {
        ReleaseGrabbedSegment(grabbed);
        return {};
    }
    // The server leaves the top byte of each pixel 0; RGB32 pictures are opaque whatever it holds.
    return QImage(static_cast<uchar*>(segment.memory), area.width(), area.height(),
                  area.width() * 4, QImage::Format_RGB32, ReleaseGrabbedSegment, grabbed);
}

void X11ScreenCapture::Prepare(const QRect& area) {
    const std::size_t bytes =
        std::size_t(std::max(area.width(), 0)) * std::max(area.height(), 0) * 4;
    if (bytes == preparedBytes_ && prepared_.memory) return;
    ReleasePrepared();
    if (!shared_ || bytes == 0) return;
    prepared_ = NewSegment(bytes);
    if (!prepared_.memory) return;
    preparedBytes_ = bytes;
    // The server maps its side while it writes a first picture that nobody waits for...
    xcb_connection_t* xcb = connection_->xcb;
    xcb_discard_reply(xcb, xcb_shm_get_image(xcb, connection_->root, area.x(), area.y(),
                                             area.width(), area.height(), ~0u,
                                             XCB_IMAGE_FORMAT_Z_PIXMAP, prepared_.xid, 0)
                               .sequence);
    xcb_flush(xcb);
    // ...and this side is mapped away from the event loop. Reading a page of shared memory is
    // enough to bring it in; the values are whatever the server has written so far.
    preparing_ = std::thread([memory = static_cast<const volatile char*>(prepared_.memory), bytes] {
        const long page = sysconf(_SC_PAGESIZE);
        for (std::size_t offset = 0; offset < bytes; offset += std::size_t(page))
            (void)memory[offset];
    });
}

void X11ScreenCapture::ReleasePrepared() {
    if (preparing_.joinable()) preparing_.join();
    if (!prepared_.memory) return;
    DetachSegment(connection_->xcb, prepared_.xid, prepared_.memory);
    prepared_ = {};
    preparedBytes_ = 0;
}

X11ScreenCapture::Segment X11ScreenCapture::TakeSegment(std::size_t bytes) {
    if (!prepared_.memory || preparedBytes_ != bytes) {
        ReleasePrepared();
        return NewSegment(bytes);
    }
    if (preparing_.joinable()) preparing_.join();
    const Segment segment = prepared_;
    prepared_ = {};
    preparedBytes_ = 0;
    return segment;
}

bool X11ScreenCapture::EnsureSegment(std::size_t bytes) {
    if (kept_.memory && keptBytes_ >= bytes) return true;
    ReleaseSegment();
    kept_ = NewSegment(bytes);
    keptBytes_ = kept_.memory ? bytes : 0;
    return kept_.memory != nullptr;
}

void X11ScreenCapture::ReleaseSegment() {
    if (!kept_.memory) return;
    DetachSegment(connection_->xcb, kept_.xid, kept_.memory);
    kept_ = {};
    keptBytes_ = 0;
}

bool X11ScreenCapture::CopyShared(const QRect& area, QImage& target, const QPoint& at) {
    const std::size_t bytes = std::size_t(area.width()) * area.height() * 4;
    if (!EnsureSegment(bytes)) return false;
    const bool ok = ReadInto(kept_, area);
    if (ok)
        CopyRows(static_cast<const std::uint32_t*>(kept_.memory), area.width(), area.width(),
                 area.height(), target, at);
    if (keptBytes_ > KeptSegmentBytes) ReleaseSegment();
    return ok;
}

bool X11ScreenCapture::CopyPlain(const QRect& area, QImage& target, const QPoint& at) {
    xcb_connection_t* xcb = connection_->xcb;
    const int bandRows = int(std::clamp<std::size_t>(
        PlainBandBytes / (std::size_t(area.width()) * 4), 1, std::size_t(area.height())));
    for (int top = 0; top < area.height(); top += bandRows) {
        const int rows = std::min(bandRows, area.height() - top);
        xcb_generic_error_t* error = nullptr;
        xcb_get_image_reply_t* reply =
            xcb_get_image_reply(xcb,
                                xcb_get_image(xcb, XCB_IMAGE_FORMAT_Z_PIXMAP, connection_->root,
                                              area.x(), area.y() + top, area.width(), rows, ~0u),
                                &error);
        const bool ok =
            reply && !error && xcb_get_image_data_length(reply) >= area.width() * rows * 4;
        if (ok)
            CopyRows(reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply)),
                     area.width(), area.width(), rows, target, at + QPoint(0, top));
        std::free(reply);
        std::free(error);
        if (!ok) return false;
    }
    return true;
}

// Reading the X11 screen's pixels: through a shared-memory segment (MIT-SHM) where the server
// offers it, so that a whole monitor does not travel over the socket, and through plain GetImage
// requests otherwise.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <memory>
#include <thread>

class X11ScreenCapture {
public:
    // The capture for the X server the program runs on; null off X11 or on a screen whose pixels
    // are not 32-bit little-endian RGB.
    static std::unique_ptr<X11ScreenCapture> Open();
    ~X11ScreenCapture();

    // Copies the root window's pixels of `area` (screen coordinates, within the root) into
    // `target` (RGB32) with the area's top-left at `at`, clipped to the target. Returns false
    // when the server refuses, leaving the target as it was.
    bool Copy(const QRect& area, QImage& target, const QPoint& at);

    // A picture of `area` (screen coordinates, within the root) whose pixels stay in a segment of
    // their own that the server wrote: no copy on this side, and no memory of this program to
    // fill. Null without shared memory or when the server refuses.
    QImage Grab(const QRect& area);

    // Gets a segment for a grab of `area` ready while nothing else happens: fresh memory costs
    // both sides a page fault per page, which on a 4K monitor takes longer than the read itself.
    // The next Grab of the same size uses it. An empty area gives it back.
    void Prepare(const QRect& area);

private:
    struct Connection;
    explicit X11ScreenCapture(std::unique_ptr<Connection> connection, bool shared);
    bool CopyShared(const QRect& area, QImage& target, const QPoint& at);
    bool CopyPlain(const QRect& area, QImage& target, const QPoint& at);
    struct Segment {
        void* memory = nullptr;
        unsigned xid = 0;
    };
    // A new segment of `bytes`, attached to the server; an empty one when none can be had.
    Segment NewSegment(std::size_t bytes);
    // Reads `area` of the root into a segment; false when the server refuses.
    bool ReadInto(const Segment& segment, const QRect& area);
    // A segment of at least `bytes` for small reads, kept; false when none can be had.
    bool EnsureSegment(std::size_t bytes);
    void ReleaseSegment();

    std::unique_ptr<Connection> connection_;
    bool shared_;
    Segment kept_;
    std::size_t keptBytes_ = 0;
    // The segment that Prepare readies, and the thread that maps its pages on this side.
    Segment prepared_;
    std::size_t preparedBytes_ = 0;
    std::thread preparing_;
    void ReleasePrepared();
    // The prepared segment when it fits `bytes`, handed over; otherwise a new one.
    Segment TakeSegment(std::size_t bytes);
};

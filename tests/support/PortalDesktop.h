// A desktop of our own for the screen cast: a private session bus with a stand-in portal
// (fake_portal.py), a private PipeWire daemon with its session manager, and video sources with
// known pictures. Everything it starts ends with it.
#pragma once

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct pw_thread_loop;
struct pw_context;
struct pw_core;
struct pw_stream;

class PortalDesktop {
public:
    PortalDesktop();
    ~PortalDesktop();
    // Starts the bus, PipeWire and the stand-in portal, and points this process at them (before
    // anything here uses the session bus). Empty on success; otherwise what failed.
    QString Start();

    // The stand-in portal's controls.
    void Configure(const QJsonObject& config);
    // What it was asked: {"method", "options"} each, oldest first.
    QJsonArray Calls();
    int Held();
    void Release();
    void CloseSessions();
    void SetPresent(bool present);

private:
    bool Launch(const QString& program, const QStringList& arguments, const QString& log);
    QTemporaryDir dir_;
    std::vector<std::unique_ptr<QProcess>> processes_;
};

// A PipeWire video source that drives itself and sends a new frame when told to.
class TestVideoSource {
public:
    struct Layout {
        // The negotiated frame size; the picture is the crop's part of it when a crop is given.
        QSize size;
        // Red first (RGBx) rather than blue first (BGRx).
        bool redFirst = false;
        // Bytes after each row, and before the first.
        int rowPadding = 0;
        int offset = 0;
        QRect crop;
    };

    explicit TestVideoSource(const Layout& layout);
    ~TestVideoSource();
    TestVideoSource(const TestVideoSource&) = delete;
    TestVideoSource& operator=(const TestVideoSource&) = delete;

    // The node to ask for; 0 when it did not appear within a few seconds.
    uint32_t Node() const;
    // Sends `picture` (Format_RGB32, the crop's size, or the frame's) as the next frame at once,
    // and again every so often.
    void Show(const QImage& picture);
    // When the picture shown last was first handed to PipeWire.
    std::chrono::steady_clock::time_point LastSent() const;

    struct Callbacks;

private:
    void Send();
    void Fill(struct spa_buffer& buffer);

    Layout layout_;
    int stride_ = 0;
    pw_thread_loop* loop_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    pw_stream* stream_ = nullptr;
    std::unique_ptr<struct spa_hook> listener_;
    // Guarded by the thread loop's lock.
    QImage picture_;
    // The picture shown last has not been sent yet.
    bool fresh_ = false;
    struct spa_source* repeat_ = nullptr;
    std::chrono::steady_clock::time_point sent_;
    std::atomic<uint32_t> node_{0};

    friend struct Callbacks;
};

// Runs Qt's events until `done` holds, for at most `ms` milliseconds.
bool WaitFor(const std::function<bool()>& done, int ms = 10000);

/*
 * Builds a private desktop for screen-cast tests and a PipeWire video source that feeds it known
 * pictures. Start writes a bus configuration, points this process's environment at a private
 * runtime directory, then launches dbus-daemon, pipewire, wireplumber and the Python portal
 * script, waiting on sockets or a bus name; the destructor ends them in reverse. The control
 * methods call the script's own D-Bus interface. TestVideoSource runs a PipeWire thread loop whose
 * callbacks negotiate and allocate buffers and record the node id, while Show, the repeat timer
 * and the streaming state all reach Send, which fills and queues one buffer under the loop's lock.
 */
#include "PortalDesktop.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QThread>
#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Limit in milliseconds for a process to start, for a socket to appear and for a source's node to
// show up.
constexpr int StartMs = 10000;
// How often a source sends its picture again (about a compositor's rate when little changes).
constexpr long RepeatMs = 100;

// A new proxy for the script's control interface is made on each call, on the session bus, which
// by then is the private one Start set up.
QDBusInterface Control() {
    return QDBusInterface(QStringLiteral("org.tessery.FakePortal"),
                          QStringLiteral("/org/tessery/FakePortal"),
                          QStringLiteral("org.tessery.FakePortal"));
}

// A bus with no services to start: a name nobody owns stays unowned, and no real portal runs.
QString BusConfig(const QString& socket) {
    // The daemon listens only on the private socket and allows any name to be owned and any
    // message to be sent or received, so the script can claim the portal's well-known name; with
    // no service directories, asking for an unowned name starts nothing.
    return QStringLiteral(
               "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:path=%1</listen>"
               "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/>"
               "<allow receive_sender=\"*\"/>"
               "<allow own=\"*\"/></policy></busconfig>\n")
        .arg(socket);
}

} // namespace

// Checks `done` before the clock, so a condition that already holds gives true even with a zero
// limit; between checks it handles Qt events for up to 10 ms and sleeps 2 ms, so D-Bus replies
// arriving on this thread are delivered. Gives false once more than `ms` milliseconds pass without
// `done` holding.
bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

PortalDesktop::PortalDesktop() = default;

// Ends the processes newest first, so the portal script goes before wireplumber, pipewire and,
// last, the bus they use. Each gets a terminate request and three seconds, then a kill and three
// more seconds.
PortalDesktop::~PortalDesktop() {
    for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) {
        (*it)->terminate();
        if (!(*it)->waitForFinished(3000)) {
            (*it)->kill();
            (*it)->waitForFinished(3000);
        }
    }
}

// Both output streams go to the same file in the temporary directory. A process that does not
// start within StartMs is dropped, so processes_ holds only started ones and the destructor ends
// only those.
bool PortalDesktop::Launch(const QString& program, const QStringList& arguments,
                           const QString& log) {
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardOutputFile(dir_.filePath(log));
    process->setStandardErrorFile(dir_.filePath(log));
    process->start();
    if (!process->waitForStarted(StartMs)) return false;
    processes_.push_back(std::move(process));
    return true;
}

// Returns at the first failure with a message naming it; processes already started are left for
// the destructor to end.
QString PortalDesktop::Start() {
    if (!dir_.isValid()) return QStringLiteral("no temporary directory");
    const QString runtime = dir_.filePath(QStringLiteral("run"));
    // The runtime directory is made owner-only, as the XDG rules ask of a runtime directory.
    if (!QDir().mkpath(runtime) ||
        !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QStringLiteral("cannot make ") + runtime;
    const QString busSocket = runtime + QStringLiteral("/bus");
    QFile config(dir_.filePath(QStringLiteral("bus.conf")));
    if (!config.open(QIODevice::WriteOnly) || config.write(BusConfig(busSocket).toUtf8()) < 0)
        return QStringLiteral("cannot write the bus configuration");
    config.close();

    // This process and everything it starts use the private bus and PipeWire.
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    // Set before this process first connects to the session bus, since Qt takes the address at
    // that first connection; set later, the test would stay on the user's own bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + busSocket).toUtf8());
    // HOME and the XDG config and state directories point into the temporary directory, so the
    // started programs keep their files there.
    qputenv("HOME", dir_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_STATE_HOME", dir_.filePath(QStringLiteral("state")).toUtf8());
    // Cleared so that pipewire and its clients fall back to XDG_RUNTIME_DIR and the default socket
    // pipewire-0, the path waited for below.
    qunsetenv("PIPEWIRE_RUNTIME_DIR");
    qunsetenv("PIPEWIRE_REMOTE");

    // The bus socket and then the pipewire-0 socket are waited for before the next program is
    // launched, so each later program finds them in place.
    if (!Launch(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--nofork"), QStringLiteral("--config-file=") + config.fileName()},
                QStringLiteral("bus.log")) ||
        !WaitFor([&] { return QFile::exists(busSocket); }, StartMs))
        return QStringLiteral("dbus-daemon did not start");
    if (!Launch(QStringLiteral("pipewire"), {}, QStringLiteral("pipewire.log")) ||
        !WaitFor([&] { return QFile::exists(runtime + QStringLiteral("/pipewire-0")); }, StartMs))
        return QStringLiteral("pipewire did not start");
    // The session manager links a reading stream to the node it asks for.
    if (!Launch(QStringLiteral("wireplumber"), {}, QStringLiteral("wireplumber.log")))
        return QStringLiteral("wireplumber did not start");
    // Interpreter and script paths come from build definitions. Wireplumber is not waited for; the
    // script's bus name is.
    if (!Launch(QStringLiteral(FAKE_PORTAL_PYTHON), {QStringLiteral(FAKE_PORTAL_SCRIPT)},
                QStringLiteral("portal.log")))
        return QStringLiteral("python3 did not start");
    // The first connection to the session bus, made only now that the environment points at the
    // private daemon.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return QStringLiteral("cannot reach the private bus");
    // The script is ready once it owns the portal's well-known name; WaitFor's default limit
    // applies.
    const bool up = WaitFor([&] {
        return bus.interface()
            ->isServiceRegistered(QStringLiteral("org.freedesktop.portal.Desktop"))
            .value();
    });
    // On timeout the script's own log is returned with the message; if the log cannot be opened,
    // nothing follows the colon.
    if (!up) {
        QFile log(dir_.filePath(QStringLiteral("portal.log")));
        log.open(QIODevice::ReadOnly);
        return QStringLiteral("the stand-in portal did not start: ") + log.readAll();
    }
    return {};
}

void PortalDesktop::Configure(const QJsonObject& config) {
    // The object goes as one compact JSON string argument; the reply is not checked.
    Control().call(QStringLiteral("Configure"),
                   QString::fromUtf8(QJsonDocument(config).toJson(QJsonDocument::Compact)));
}

QJsonArray PortalDesktop::Calls() {
    // An error reply gives an empty string, which does not parse, so the result is then an empty
    // array.
    const QDBusReply<QString> reply = Control().call(QStringLiteral("Calls"));
    return QJsonDocument::fromJson(reply.value().toUtf8()).array();
}

int PortalDesktop::Held() {
    // An error reply reads as 0.
    const QDBusReply<uint> reply = Control().call(QStringLiteral("Held"));
    return int(reply.value());
}

void PortalDesktop::Release() {
    Control().call(QStringLiteral("Release"));
}

void PortalDesktop::CloseSessions() {
    Control().call(QStringLiteral("CloseSessions"));
}

void PortalDesktop::SetPresent(bool present) {
    Control().call(QStringLiteral("SetPresent"), present);
    // Waits until the name's registration matches `present`, so the test's next step sees the
    // portal gone or back; WaitFor's result is not checked.
    const QString name = QStringLiteral("org.freedesktop.portal.Desktop");
    WaitFor([&] {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(name).value() ==
               present;
    });
}

// --- the video source --------------------------------------------------------------------------

struct TestVideoSource::Callbacks {
    // Runs on the loop thread. The node id is recorded once the stream is paused or streaming;
    // node_ is atomic because Node() reads it on the test's thread. On entering streaming a frame
    // goes out at once rather than at the next timer tick.
    static void StateChanged(void* data, pw_stream_state, pw_stream_state state, const char*) {
        auto* self = static_cast<TestVideoSource*>(data);
        if (state == PW_STREAM_STATE_PAUSED || state == PW_STREAM_STATE_STREAMING)
            self->node_ = pw_stream_get_node_id(self->stream_);
        if (state == PW_STREAM_STATE_STREAMING) self->Send();
    }

    // Answers a negotiated format with the buffers this source needs; a null param means the
    // format was cleared and is ignored.
    static void ParamChanged(void* data, uint32_t id, const spa_pod* param) {
        auto* self = static_cast<TestVideoSource*>(data);
        if (id != SPA_PARAM_Format || !param) return;
        // With the 100 by 50 frame from the constructor's example and an offset of 16, each buffer
        // needs 16 + 408 × 50 = 20416 bytes.
        const int size = self->layout_.offset + self->stride_ * self->layout_.size.height();
        uint8_t storage[1024];
        spa_pod_builder b = SPA_POD_BUILDER_INIT(storage, sizeof(storage));
        const spa_pod* params[3];
        // Between 2 and 8 buffers, 4 preferred, each one memfd block of that size and stride.
        params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &b, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
            SPA_POD_CHOICE_RANGE_Int(4, 2, 8), SPA_PARAM_BUFFERS_blocks, SPA_POD_Int(1),
            SPA_PARAM_BUFFERS_size, SPA_POD_Int(size), SPA_PARAM_BUFFERS_stride,
            SPA_POD_Int(self->stride_), SPA_PARAM_BUFFERS_dataType,
            SPA_POD_CHOICE_FLAGS_Int(1 << SPA_DATA_MemFd)));
        // Room for a header and a crop region in each buffer, so that Fill can find both metas.
        params[1] = static_cast<const spa_pod*>(
            spa_pod_builder_add_object(&b, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta,
                                       SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Header),
                                       SPA_PARAM_META_size, SPA_POD_Int(sizeof(spa_meta_header))));
        params[2] = static_cast<const spa_pod*>(
            spa_pod_builder_add_object(&b, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta,
                                       SPA_PARAM_META_type, SPA_POD_Id(SPA_META_VideoCrop),
                                       SPA_PARAM_META_size, SPA_POD_Int(sizeof(spa_meta_region))));
        pw_stream_update_params(self->stream_, params, 3);
    }

    // Shared memory of our own for every buffer, as a compositor gives.
    static void AddBuffer(void* data, pw_buffer* buffer) {
        // With PW_STREAM_FLAG_ALLOC_BUFFERS the stream leaves the memory to this callback. The
        // size matches the one ParamChanged announced, computed in size_t.
        auto* self = static_cast<TestVideoSource*>(data);
        spa_data& d = buffer->buffer->datas[0];
        const size_t size = size_t(self->layout_.offset) +
                            size_t(self->stride_) * size_t(self->layout_.size.height());
        const int fd = memfd_create("tessery-test-frame", MFD_CLOEXEC);
        // On failure the block keeps no data pointer, and Fill then leaves that buffer untouched.
        if (fd < 0 || ftruncate(fd, off_t(size)) != 0) return;
        void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (mapped == MAP_FAILED) {
            close(fd);
            return;
        }
        // The reader maps the same fd, with the whole mapping as the block.
        d.type = SPA_DATA_MemFd;
        d.flags = SPA_DATA_FLAG_READWRITE;
        d.fd = fd;
        d.mapoffset = 0;
        d.maxsize = uint32_t(size);
        d.data = mapped;
    }

    // Undoes AddBuffer; clearing data and fd afterwards makes a second call on the same block do
    // nothing.
    static void RemoveBuffer(void*, pw_buffer* buffer) {
        spa_data& d = buffer->buffer->datas[0];
        if (d.data) munmap(d.data, d.maxsize);
        if (d.fd >= 0) close(int(d.fd));
        d.data = nullptr;
        d.fd = -1;
    }

    // Like a compositor's cast, the picture is sent again and again: a reader that links later
    // gets it too.
    static void Repeat(void* data, uint64_t) { static_cast<TestVideoSource*>(data)->Send(); }
};

namespace {

// Built once; the version tells PipeWire which fields the table has, and the events not set stay
// null.
const pw_stream_events SourceEvents = [] {
    pw_stream_events events{};
    events.version = PW_VERSION_STREAM_EVENTS;
    events.state_changed = TestVideoSource::Callbacks::StateChanged;
    events.param_changed = TestVideoSource::Callbacks::ParamChanged;
    events.add_buffer = TestVideoSource::Callbacks::AddBuffer;
    events.remove_buffer = TestVideoSource::Callbacks::RemoveBuffer;
    return events;
}();

// What sits outside the crop: never to be seen.
constexpr uint32_t OutsideCrop = 0x00FF00FF;

} // namespace

// A 100-pixel-wide frame with rowPadding 8 has a stride of 100 × 4 + 8 = 408 bytes.
TestVideoSource::TestVideoSource(const Layout& layout)
    : layout_(layout), stride_(layout.size.width() * 4 + layout.rowPadding) {
    pw_init(nullptr, nullptr);
    loop_ = pw_thread_loop_new("tessery-test-source", nullptr);
    context_ = pw_context_new(pw_thread_loop_get_loop(loop_), nullptr, 0);
    // The loop thread is already running, so the setup below runs under its lock.
    pw_thread_loop_start(loop_);
    pw_thread_loop_lock(loop_);
    core_ = pw_context_connect(context_, nullptr, 0);
    // Without a PipeWire daemon core_ stays null: no stream or timer is made, Node() waits out
    // StartMs and gives 0, and Send does nothing.
    if (core_) {
        stream_ = pw_stream_new(core_, "tessery-test-source",
                                pw_properties_new(PW_KEY_MEDIA_CLASS, "Video/Source", nullptr));
        listener_ = std::make_unique<spa_hook>();
        pw_stream_add_listener(stream_, listener_.get(), &SourceEvents, this);
        spa_rectangle size{uint32_t(layout.size.width()), uint32_t(layout.size.height())};
        // A rate of 0/1 offers no fixed frame rate; frames leave when Send triggers them.
        spa_fraction rate{0, 1};
        uint8_t storage[512];
        spa_pod_builder b = SPA_POD_BUILDER_INIT(storage, sizeof(storage));
        const spa_pod* format = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &b, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
            SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype,
            SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
            SPA_POD_Id(layout.redFirst ? SPA_VIDEO_FORMAT_RGBx : SPA_VIDEO_FORMAT_BGRx),
            SPA_FORMAT_VIDEO_size, SPA_POD_Rectangle(&size), SPA_FORMAT_VIDEO_framerate,
            SPA_POD_Fraction(&rate)));
        // As driver the stream runs the graph itself, so pw_stream_trigger_process in Send carries
        // each frame without another clock.
        pw_stream_connect(stream_, PW_DIRECTION_OUTPUT, PW_ID_ANY,
                          pw_stream_flags(PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_ALLOC_BUFFERS),
                          &format, 1);
        pw_loop* loop = pw_thread_loop_get_loop(loop_);
        repeat_ = pw_loop_add_timer(loop, Callbacks::Repeat, this);
        // 100 ms is 100,000,000 ns; as both first expiry and interval, the timer fires 100 ms
        // after this and every 100 ms after that.
        timespec every{0, RepeatMs * 1000000L};
        pw_loop_update_timer(loop, repeat_, &every, &every, false);
    }
    pw_thread_loop_unlock(loop_);
}

// Timer and stream are destroyed under the lock while the loop still runs; the context and loop
// are freed only after the thread has stopped.
TestVideoSource::~TestVideoSource() {
    pw_thread_loop_lock(loop_);
    if (repeat_) pw_loop_destroy_source(pw_thread_loop_get_loop(loop_), repeat_);
    if (stream_) pw_stream_destroy(stream_);
    if (core_) pw_core_disconnect(core_);
    pw_thread_loop_unlock(loop_);
    pw_thread_loop_stop(loop_);
    pw_context_destroy(context_);
    pw_thread_loop_destroy(loop_);
}

// Polls every 5 ms for at most StartMs; node_ is atomic, so no lock is taken.
uint32_t TestVideoSource::Node() const {
    QElapsedTimer clock;
    clock.start();
    while (node_ == 0 && clock.elapsed() < StartMs)
        QThread::msleep(5);
    return node_;
}

void TestVideoSource::Show(const QImage& picture) {
    // Locked because the timer and the state callback reach picture_ and fresh_ through Send on
    // the loop thread. RGB32 gives Fill one pixel layout to read.
    pw_thread_loop_lock(loop_);
    picture_ = picture.convertToFormat(QImage::Format_RGB32);
    fresh_ = true;
    Send();
    pw_thread_loop_unlock(loop_);
}

// As a compositor does: the frame is queued, then the graph is run at once to carry it.
void TestVideoSource::Send() {
    // No picture yet, or no stream, means nothing to send.
    if (picture_.isNull() || !stream_) return;
    pw_buffer* buffer = pw_stream_dequeue_buffer(stream_);
    // When every buffer is held by the reader none can be dequeued; the frame is skipped and the
    // next timer tick tries again, with fresh_ still set so the time is taken when it does go.
    if (!buffer) return;
    Fill(*buffer->buffer);
    // Taken before the hand-over, so that a reader that sees the frame sees this time too.
    if (fresh_) sent_ = std::chrono::steady_clock::now();
    // Only the first send after Show marks the time; repeats leave sent_ alone.
    fresh_ = false;
    pw_stream_queue_buffer(stream_, buffer);
    pw_stream_trigger_process(stream_);
}

std::chrono::steady_clock::time_point TestVideoSource::LastSent() const {
    // sent_ is written on the loop thread, so it is read under the same lock.
    pw_thread_loop_lock(loop_);
    const auto sent = sent_;
    pw_thread_loop_unlock(loop_);
    return sent;
}

// Writes every pixel of the full frame. Pixels outside the crop, and every pixel when the
// picture's size differs from the crop's, get OutsideCrop, so a wrong-sized picture shows as no
// picture at all.
void TestVideoSource::Fill(spa_buffer& buffer) {
    spa_data& d = buffer.datas[0];
    if (!d.data) return;
    auto* base = static_cast<uchar*>(d.data) + layout_.offset;
    // An empty crop means the picture fills the whole frame.
    const QRect picture = layout_.crop.isEmpty() ? QRect(QPoint(), layout_.size) : layout_.crop;
    for (int y = 0; y < layout_.size.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(base + y * stride_);
        for (int x = 0; x < layout_.size.width(); ++x) {
            if (!picture.contains(x, y) || picture_.size() != picture.size()) {
                row[x] = OutsideCrop;
                continue;
            }
            // The padding byte left 0: the reader has to make the pixel opaque.
            const QRgb p = picture_.pixel(x - picture.x(), y - picture.y()) & 0xFFFFFF;
            // For RGBx red and blue swap, so 0x112233 becomes 0x332211; for BGRx the RGB32 value
            // is written as it is.
            row[x] = layout_.redFirst ? ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF) : p;
        }
    }
    // The chunk covers the rows after the offset: stride × height bytes, 408 × 50 = 20400 in the
    // example above.
    d.chunk->offset = uint32_t(layout_.offset);
    d.chunk->stride = stride_;
    d.chunk->size = uint32_t(stride_ * layout_.size.height());
    d.chunk->flags = 0;
    // The crop meta, when the buffer has room for it, carries the picture's rectangle, the whole
    // frame when no crop is given.
    if (auto* crop = static_cast<spa_meta_region*>(
            spa_buffer_find_meta_data(&buffer, SPA_META_VideoCrop, sizeof(spa_meta_region)))) {
        crop->region.position = {picture.x(), picture.y()};
        crop->region.size = {uint32_t(picture.width()), uint32_t(picture.height())};
    }
    // A zero flag word marks nothing special about the frame.
    if (auto* header = static_cast<spa_meta_header*>(
            spa_buffer_find_meta_data(&buffer, SPA_META_Header, sizeof(spa_meta_header))))
        header->flags = 0;
}

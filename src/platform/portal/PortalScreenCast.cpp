#include "PortalScreenCast.h"

#include "PipeWireStream.h"
#include "PortalReplies.h"
#include "PortalRequest.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QPointer>
#include <fcntl.h>

namespace {

const QString Service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString DesktopPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString ScreenCastInterface = QStringLiteral("org.freedesktop.portal.ScreenCast");
const QString SessionInterface = QStringLiteral("org.freedesktop.portal.Session");

constexpr uint MonitorSource = 1;
constexpr uint HiddenCursor = 1;
// The portal keeps the user's choice until the user takes it back.
constexpr uint PersistUntilRevoked = 2;
// Answers the portal gives in its Response signal.
constexpr uint Granted = 0, Cancelled = 1;
// The magnifier reads several times a second while it is up.
constexpr int IdleMs = 1000;
// A desktop's first frame follows the link at once; this long without one, none is coming.
constexpr int FirstFrameMs = 3000;
// With a restore token the desktop answers at once; a question to the user takes longer.
constexpr int UnaskedAnswerMs = 1000;
// This long without a read, a cast the desktop gives back unasked ends: the desktop then stops
// telling the user that the screen is being shared while nothing reads it.
constexpr int EndIdleMs = 10000;

QDBusConnection Bus() {
    return QDBusConnection::sessionBus();
}

} // namespace

PortalScreenCast::PortalScreenCast(QString token, QObject* parent)
    : QObject(parent), token_(std::move(token)) {
    idleCheck_.setInterval(IdleMs / 4);
    connect(&idleCheck_, &QTimer::timeout, this, [this] { CheckIdle(); });
}

PortalScreenCast::~PortalScreenCast() {
    streams_.reset();
    CloseSession();
}

void PortalScreenCast::Start() {
    if (state_ == State::Asking || state_ == State::Running) return;
    ++generation_;
    asking_.start();
    SetState(State::Asking);
    if (!token_.isEmpty())
        QTimer::singleShot(UnaskedAnswerMs, this, [this, generation = generation_] {
            // No answer yet: the desktop asks after all (the token was no longer valid).
            if (generation == generation_ && state_ == State::Asking && StateChanged)
                StateChanged(state_);
        });
    QDBusConnection bus = Bus();
    if (!bus.isConnected() ||
        !(bus.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing))
        return Finish(State::Unavailable);
    QDBusMessage message = QDBusMessage::createMethodCall(
        Service, DesktopPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("GetAll"));
    message << ScreenCastInterface;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, generation = generation_](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                if (generation != generation_) return;
                const QDBusPendingReply<QVariantMap> reply = *call;
                if (reply.isError()) return Finish(State::Unavailable);
                ReadProperties(reply.value());
            });
}

void PortalScreenCast::ReadProperties(const QVariantMap& properties) {
    const CastOffer offer = ReadCastOffer(properties);
    portalVersion_ = offer.version;
    if (portalVersion_ == 0 || !offer.monitors) return Finish(State::Unavailable);
    // A cursor drawn into the frames would show twice in the magnifier; hidden is the portal's
    // default where it cannot be asked for.
    hiddenCursor_ = offer.hiddenCursor;
    static unsigned sessions = 0;
    Ask(QStringLiteral("CreateSession"), {},
        {{QStringLiteral("session_handle_token"), QStringLiteral("tessery%1").arg(++sessions)}},
        &PortalScreenCast::SessionCreated);
}

void PortalScreenCast::Ask(const QString& method, QVariantList arguments, QVariantMap options,
                           void (PortalScreenCast::*next)(const QVariantMap&)) {
    PortalRequest::Send(
        ScreenCastInterface, method, std::move(arguments), std::move(options),
        [self = QPointer(this), generation = generation_, next](const PortalAnswer& answer) {
            // An answer to a start given up since, or to a cast already gone, changes nothing.
            if (!self || generation != self->generation_ || self->state_ != State::Asking) return;
            if (answer.response == Cancelled) return self->Finish(State::Refused);
            if (answer.response != Granted) return self->Finish(State::Unavailable);
            (self.data()->*next)(answer.results);
        });
}

void PortalScreenCast::SessionCreated(const QVariantMap& results) {
    const QString path = SessionHandle(results);
    if (path.isEmpty()) return Finish(State::Unavailable);
    sessionPath_ = path;
    Bus().connect(Service, sessionPath_, SessionInterface, QStringLiteral("Closed"), this,
                  SLOT(OnSessionClosed(QVariantMap)));
    SelectSources();
}

void PortalScreenCast::SelectSources() {
    QVariantMap options{{QStringLiteral("types"), MonitorSource},
                        {QStringLiteral("multiple"), true}};
    if (hiddenCursor_) options.insert(QStringLiteral("cursor_mode"), HiddenCursor);
    if (portalVersion_ >= 4) {
        options.insert(QStringLiteral("persist_mode"), PersistUntilRevoked);
        if (!token_.isEmpty())
            options.insert(QStringLiteral("restore_token"), token_);
    }
    Ask(QStringLiteral("SelectSources"), {QVariant::fromValue(QDBusObjectPath(sessionPath_))},
        options, &PortalScreenCast::SourcesSelected);
}

void PortalScreenCast::SourcesSelected(const QVariantMap&) {
    Ask(QStringLiteral("Start"),
        {QVariant::fromValue(QDBusObjectPath(sessionPath_)), PortalRequest::ParentWindow()}, {},
        &PortalScreenCast::Started);
}

void PortalScreenCast::Started(const QVariantMap& results) {
    const QString token = RestoreToken(results);
    if (!token.isEmpty() && token != token_) {
        token_ = token;
        if (ScreenCastTokenChanged) ScreenCastTokenChanged(token_);
    }
    const std::vector<PipeWireStreams::Source> sources = CastStreams(results);
    if (sources.empty()) return Finish(State::Unavailable);

    QDBusMessage message = QDBusMessage::createMethodCall(Service, DesktopPath, ScreenCastInterface,
                                                          QStringLiteral("OpenPipeWireRemote"));
    message.setArguments({QVariant::fromValue(QDBusObjectPath(sessionPath_)), QVariantMap()});
    auto* watcher = new QDBusPendingCallWatcher(Bus().asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, sources, generation = generation_](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                if (generation != generation_ || state_ != State::Asking) return;
                const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *call;
                if (reply.isError() || !reply.value().isValid()) return Finish(State::Unavailable);
                const int fd = fcntl(reply.value().fileDescriptor(), F_DUPFD_CLOEXEC, 3);
                if (fd < 0) return Finish(State::Unavailable);
                streams_ = PipeWireStreams::Connect(fd, sources);
                if (!streams_) return Finish(State::Unavailable);
                // Called inside PipeWire's dispatch: the streams end afterwards.
                streams_->Ended = [this, generation] {
                    QMetaObject::invokeMethod(
                        this,
                        [this, generation] {
                            if (generation == generation_) Finish(State::Unavailable);
                        },
                        Qt::QueuedConnection);
                };
                lastRead_.start();
                running_.start();
                idleCheck_.start();
                SetState(State::Running);
            });
}

void PortalScreenCast::OnSessionClosed(const QVariantMap&) {
    if (sessionPath_.isEmpty()) return;
    // Closed by the portal (the user stopped sharing): nothing left to close.
    Bus().disconnect(Service, sessionPath_, SessionInterface, QStringLiteral("Closed"), this,
                     SLOT(OnSessionClosed(QVariantMap)));
    sessionPath_.clear();
    Finish(State::Unavailable);
}

void PortalScreenCast::Finish(State state) {
    streams_.reset();
    CloseSession();
    idleCheck_.stop();
    SetState(state);
}

void PortalScreenCast::SetState(State state) {
    if (state == state_) return;
    state_ = state;
    if (StateChanged) StateChanged(state_);
}

void PortalScreenCast::CloseSession() {
    if (sessionPath_.isEmpty()) return;
    Bus().disconnect(Service, sessionPath_, SessionInterface, QStringLiteral("Closed"), this,
                     SLOT(OnSessionClosed(QVariantMap)));
    // Not waited for: the portal ends the cast whether or not we hear back.
    Bus().send(QDBusMessage::createMethodCall(Service, sessionPath_, SessionInterface,
                                              QStringLiteral("Close")));
    sessionPath_.clear();
}

void PortalScreenCast::Copy(const QRect& area, QImage& target, const QPoint& at) {
    if (!streams_) return;
    lastRead_.start();
    if (!streams_->Active()) {
        streams_->SetActive(true);
        idleCheck_.start();
    }
    streams_->Copy(area, target, at);
}

QImage PortalScreenCast::DevicePicture(const QRect& area) const {
    return streams_ ? streams_->DevicePicture(area) : QImage();
}

bool PortalScreenCast::AskingUser() const {
    return state_ == State::Asking && (token_.isEmpty() || asking_.elapsed() >= UnaskedAnswerMs);
}

void PortalScreenCast::KeepActive(bool keep) {
    keepActive_ = keep;
    if (!keep) return;
    // Ended while nothing read it: back without a question, in time for the freeze.
    if (state_ == State::Idle && ResumesUnasked()) return Start();
    if (!streams_) return;
    lastRead_.start();
    streams_->SetActive(true);
    idleCheck_.start();
}

bool PortalScreenCast::WaitForFrames(const QRect& area, std::chrono::steady_clock::time_point since,
                                     int timeoutMs) {
    if (state_ != State::Running || !streams_) return false;
    lastRead_.start();
    if (!streams_->Active()) {
        streams_->SetActive(true);
        idleCheck_.start();
    }
    return streams_->WaitForFrames(area, since, timeoutMs);
}

bool PortalScreenCast::ResumesUnasked() const {
    return portalVersion_ >= 4 && !token_.isEmpty();
}

bool PortalScreenCast::ShowsNothing() const {
    return state_ == State::Running && streams_ && !streams_->FrameSeen() &&
           running_.elapsed() >= FirstFrameMs;
}

void PortalScreenCast::CheckIdle() {
    if (!streams_ || keepActive_) return;
    const qint64 idle = lastRead_.elapsed();
    if (idle >= EndIdleMs && ResumesUnasked()) return Finish(State::Idle);
    if (idle >= IdleMs) streams_->SetActive(false);
    // A cast that would need a new question is kept, paused.
    if (!streams_->Active() && !ResumesUnasked()) idleCheck_.stop();
}

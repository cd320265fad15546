#include "ProgramInstance.h"

#include "LocalSocket.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int ConnectTimeoutMs = 1000;
// The running ruler answers from its event loop, which a freeze can hold for a moment.
constexpr int AnswerTimeoutMs = 3000;
// How often a start looks again at a ruler that is itself starting.
constexpr auto StartingRulerPoll = std::chrono::milliseconds(10);
// Connections being read at once; more are refused until those end.
constexpr int MaxOpenConnections = 8;
const QByteArray Answer = QByteArrayLiteral("ok");

// A folder that is this user's and that nobody else may enter, not reached through a link.
bool IsPrivateFolder(const QString& path) {
    struct stat status {};
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) return false;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return false;
    return S_ISDIR(status.st_mode) && status.st_uid == ::getuid() && (status.st_mode & 077) == 0;
}

// The lock a running ruler holds for as long as it runs: the system lets it go when the process
// ends, however it ends, so a crash leaves nothing that stops the next start.
int OpenLock(const QString& path) {
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                  S_IRUSR | S_IWUSR);
}

// One later start's connection: its command line is read within the time allowed and answered,
// and the connection ended; anything else is cut off unanswered.
class LaterStart final : public QObject {
public:
    using Received = std::function<void(InstanceCommand)>;

    LaterStart(SocketDescriptor socket, Received received, QObject* parent)
        : QObject(parent), socket_(std::move(socket)), received_(std::move(received)),
          notifier_(socket_.Get(), QSocketNotifier::Read, this) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] { Read(); });
        // A caller that says nothing, or too little, is cut off.
        QTimer::singleShot(ProgramInstance::ReadTimeoutMs, this, [this] { End(); });
    }

private:
    void Read() {
        char bytes[ProgramInstance::MaxCommandLength + 2];
        const ssize_t count = ::recv(socket_.Get(), bytes,
                                     size_t(qsizetype(sizeof bytes) - line_.size()), MSG_DONTWAIT);
        if (count < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (count <= 0) return End();
        line_.append(bytes, count);
        const qsizetype end = line_.indexOf('\n');
        if (end < 0) {
            // Too long for any command: not one of ours.
            if (line_.size() > ProgramInstance::MaxCommandLength) End();
            return;
        }
        const std::optional<InstanceCommand> command = ParseInstanceCommand(line_.left(end));
        if (!command) return End();
        const QByteArray answer = Answer + '\n';
        (void)!::send(socket_.Get(), answer.constData(), size_t(answer.size()),
                      MSG_NOSIGNAL | MSG_DONTWAIT);
        End();
        received_(*command);
    }

    void End() {
        notifier_.setEnabled(false);
        deleteLater();
    }

    SocketDescriptor socket_;
    Received received_;
    QSocketNotifier notifier_;
    QByteArray line_;
};

} // namespace

QByteArray InstanceCommandText(InstanceCommand command) {
    switch (command) {
    case InstanceCommand::Raise:
        return QByteArrayLiteral("raise");
    case InstanceCommand::Measure:
        return QByteArrayLiteral("measure");
    }
    return {};
}

std::optional<InstanceCommand> ParseInstanceCommand(const QByteArray& line) {
    for (const InstanceCommand command : {InstanceCommand::Raise, InstanceCommand::Measure})
        if (line == InstanceCommandText(command)) return command;
    return std::nullopt;
}

QString DisplayNameForInstance() {
    QString display = qEnvironmentVariable("DISPLAY");
    if (!display.isEmpty()) {
        // ":0" and ":0.0" are one display.
        const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
        const qsizetype dot = display.indexOf(QLatin1Char('.'), colon + 1);
        if (colon >= 0 && dot > colon) display.truncate(dot);
        return display;
    }
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    return wayland.isEmpty() ? QStringLiteral("default") : wayland;
}

QString InstanceSocketPath(const QString& display) {
    // Any display name becomes one plain file name; a long one its digest.
    QString name = QString::fromLatin1(QUrl::toPercentEncoding(display));
    if (name.isEmpty() || name.size() > 48)
        name = QString::fromLatin1(
            QCryptographicHash::hash(display.toUtf8(), QCryptographicHash::Sha256)
                .toHex()
                .left(32));
    const QString file = QStringLiteral("/tessery-ruler-%1.socket").arg(name);

    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (IsPrivateFolder(runtime)) return QDir::cleanPath(runtime) + file;
    const QString own = QDir::tempPath() + QStringLiteral("/tessery-ruler-%1").arg(::getuid());
    // A folder someone else made under that name is never used.
    if (::mkdir(QFile::encodeName(own).constData(), 0700) != 0 && errno != EEXIST) return {};
    return IsPrivateFolder(own) ? own + file : QString();
}

ProgramInstance::ProgramInstance(QString socketPath) : socketPath_(std::move(socketPath)) {}

ProgramInstance::~ProgramInstance() {
    if (serverFd_ >= 0) {
        delete serverNotifier_;
        ::unlink(QFile::encodeName(socketPath_).constData());
        ::close(serverFd_);
    }
    // The next start is the ruler from here on.
    if (lockFd_ >= 0) ::close(lockFd_);
}

ProgramInstance::Outcome ProgramInstance::HandOverOrClaim(InstanceCommand command) {
    const std::optional<sockaddr_un> address = LocalAddress(socketPath_);
    if (!address) return Outcome::Alone;
    lockFd_ = OpenLock(socketPath_ + QStringLiteral(".lock"));
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(StartingRulerWaitMs);
    for (;;) {
        claimed_ = lockFd_ >= 0 && ::flock(lockFd_, LOCK_EX | LOCK_NB) == 0;
        // A socket that answers is a ruler that runs, whoever holds the lock.
        const SocketDescriptor socket = ConnectLocal(*address, ConnectTimeoutMs);
        if (socket.Valid())
            return ExchangeLine(socket.Get(), InstanceCommandText(command), MaxCommandLength,
                                AnswerTimeoutMs) == Answer
                       ? Outcome::HandedOver
                       : Outcome::NoAnswer;
        // Anything but a missing or dead socket may be a ruler that is busy: it is left alone.
        if (errno != ENOENT && errno != ECONNREFUSED) return Outcome::NoAnswer;
        if (claimed_) return Outcome::First;
        if (lockFd_ < 0) return Outcome::Alone;
        // The ruler that holds the lock is starting and does not listen yet.
        if (std::chrono::steady_clock::now() >= deadline) return Outcome::NoAnswer;
        std::this_thread::sleep_for(StartingRulerPoll);
    }
}

bool ProgramInstance::Listen() {
    if (serverFd_ >= 0) return true;
    const std::optional<sockaddr_un> address = LocalAddress(socketPath_);
    if (!claimed_ || !address) return false;
    // Left by a ruler that ended without closing it (a crash, a kill): nobody answers there.
    ::unlink(address->sun_path);
    SocketDescriptor server = ListenLocal(*address, MaxOpenConnections);
    if (!server.Valid()) return false;
    serverFd_ = server.Release();
    serverNotifier_ = new QSocketNotifier(serverFd_, QSocketNotifier::Read, this);
    connect(serverNotifier_, &QSocketNotifier::activated, this,
            &ProgramInstance::AcceptConnections);
    return true;
}

void ProgramInstance::AcceptConnections() {
    for (;;) {
        SocketDescriptor socket(
            ::accept4(serverFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!socket.Valid()) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;
        }
        // Only this user's own processes may hand a command over, whatever the socket file
        // allows; more than a few at once are refused until those end.
        if (openConnections_ >= MaxOpenConnections || !PeerIsThisUser(socket.Get())) continue;
        ++openConnections_;
        auto* later = new LaterStart(
            std::move(socket), [this](InstanceCommand command) { CommandReceived(command); }, this);
        connect(later, &QObject::destroyed, this, [this] { --openConnections_; });
    }
}

void ProgramInstance::CommandReceived(InstanceCommand command) {
    // Run outside the socket's handler: opening the bench lets events run.
    QTimer::singleShot(0, this, [this, command] {
        if (OnCommand) OnCommand(command);
    });
}

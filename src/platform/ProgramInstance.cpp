#include "ProgramInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>
#include <QUrl>
#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int ConnectTimeoutMs = 1000;
// The running ruler answers from its event loop, which a freeze can hold for a moment.
constexpr int AnswerTimeoutMs = 3000;
// Two starts at once: the second waits while the first looks and starts listening.
constexpr int LockTimeoutMs = 3000;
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

// Only this user's own processes may hand a command over, whatever the socket file allows.
bool PeerIsThisUser(const QLocalSocket& socket) {
    struct ucred peer {};
    socklen_t size = sizeof peer;
    const int fd = int(socket.socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::getuid();
}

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

ProgramInstance::~ProgramInstance() = default;

ProgramInstance::Outcome ProgramInstance::HandOverOrListen(InstanceCommand command) {
    if (socketPath_.isEmpty()) return Outcome::Alone;
    QLockFile lock(socketPath_ + QStringLiteral(".lock"));
    // A lock left by a process that has ended is taken over at once.
    lock.setStaleLockTime(0);
    const bool locked = lock.tryLock(LockTimeoutMs);

    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (socket.waitForConnected(ConnectTimeoutMs))
        return HandOver(socket, command) ? Outcome::HandedOver : Outcome::NoAnswer;
    const auto error = socket.error();
    // Anything but a missing or dead socket may be a ruler that is busy: it is left alone.
    if (error != QLocalSocket::ServerNotFoundError && error != QLocalSocket::ConnectionRefusedError)
        return Outcome::NoAnswer;
    if (!locked) return Outcome::NoAnswer;
    return Listen() ? Outcome::First : Outcome::Alone;
}

bool ProgramInstance::HandOver(QLocalSocket& socket, InstanceCommand command) {
    socket.write(InstanceCommandText(command) + '\n');
    if (!socket.waitForBytesWritten(ConnectTimeoutMs)) return false;
    QByteArray reply;
    while (!reply.contains('\n') && reply.size() <= MaxCommandLength &&
           socket.waitForReadyRead(AnswerTimeoutMs))
        reply += socket.read(MaxCommandLength + 1 - reply.size());
    return reply.startsWith(Answer + '\n');
}

bool ProgramInstance::Listen() {
    // Left by a ruler that ended without closing it (a crash, a kill): nobody answers there.
    QLocalServer::removeServer(socketPath_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    server_->setMaxPendingConnections(MaxOpenConnections);
    if (!server_->listen(socketPath_)) {
        delete server_;
        server_ = nullptr;
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &ProgramInstance::AcceptConnections);
    return true;
}

void ProgramInstance::AcceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (openConnections_ >= MaxOpenConnections || !PeerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++openConnections_;
        connect(socket, &QObject::destroyed, this, [this] { --openConnections_; });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadCommand(socket); });
        // A caller that says nothing, or too little, is cut off.
        QTimer::singleShot(ReadTimeoutMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0) ReadCommand(socket);
    }
}

void ProgramInstance::ReadCommand(QLocalSocket* socket) {
    if (socket->property("answered").toBool()) return;
    const QByteArray received = socket->peek(MaxCommandLength + 2);
    const qsizetype end = received.indexOf('\n');
    if (end < 0) {
        // Too long for any command: not one of ours.
        if (received.size() > MaxCommandLength) {
            socket->abort();
            socket->deleteLater();
        }
        return;
    }
    const std::optional<InstanceCommand> command = ParseInstanceCommand(received.left(end));
    if (!command) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    socket->setProperty("answered", true);
    socket->write(Answer + '\n');
    socket->flush();
    socket->disconnectFromServer();
    // Run outside the socket's handler: opening the bench lets events run.
    QTimer::singleShot(0, this, [this, command] {
        if (OnCommand) OnCommand(*command);
    });
}

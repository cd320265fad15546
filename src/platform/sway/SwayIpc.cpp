#include "SwayIpc.h"

#include <QByteArray>
#include <QSocketNotifier>
#include <QtGlobal>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr std::uint32_t RunCommand = 0;

// One connection for the program's life, opened at the first command and opened again after
// sway closed it.
class Connection {
public:
    bool Send(const QByteArray& payload) {
        if (fd_ < 0 && !Open()) return false;
        // The message: "i3-ipc", the payload's length and type in native byte order, the payload.
        QByteArray message("i3-ipc");
        const std::uint32_t header[2] = {static_cast<std::uint32_t>(payload.size()), RunCommand};
        message.append(reinterpret_cast<const char*>(header), sizeof header);
        message.append(payload);
        if (send(fd_, message.constData(), message.size(), MSG_NOSIGNAL) == message.size())
            return true;
        Close();
        return false;
    }

private:
    bool Open() {
        const QByteArray path = qgetenv("SWAYSOCK");
        sockaddr_un address{};
        if (path.isEmpty() || static_cast<size_t>(path.size()) >= sizeof address.sun_path)
            return false;
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), path.size());
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) return false;
        if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            Close();
            return false;
        }
        // The replies say only whether each command succeeded: read them as they come, so that
        // they never fill the socket, and keep nothing.
        reader_ = new QSocketNotifier(fd_, QSocketNotifier::Read);
        QObject::connect(reader_, &QSocketNotifier::activated, reader_, [this] {
            char scratch[4096];
            const ssize_t got = recv(fd_, scratch, sizeof scratch, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) Close();
        });
        return true;
    }

    void Close() {
        if (reader_) reader_->deleteLater();
        reader_ = nullptr;
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

    int fd_ = -1;
    QSocketNotifier* reader_ = nullptr;
};

} // namespace

namespace SwayIpc {

bool PlaceWindow(unsigned long window, const QRect& bounds) {
    static Connection sway;
    // One command line: the criterion holds for both commands after it.
    const QByteArray command =
        QStringLiteral("[id=%1] resize set width %2 px height %3 px, move absolute position %4 px %5 px")
            .arg(window)
            .arg(bounds.width())
            .arg(bounds.height())
            .arg(bounds.x())
            .arg(bounds.y())
            .toUtf8();
    return sway.Send(command);
}

} // namespace SwayIpc

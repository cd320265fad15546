#include "SwayIpc.h"

#include "LocalSocket.h"

#include <QByteArray>
#include <QSocketNotifier>
#include <QtGlobal>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::uint32_t RunCommand = 0;
constexpr char Magic[] = "i3-ipc";
constexpr int HeaderBytes = 6 + 2 * sizeof(std::uint32_t);
constexpr int AnswerTimeoutMs = 200;
constexpr int ConnectTimeoutMs = 200;

// One connection for the program's life, opened at the first command and opened again after
// sway closed it. Its answers are either dropped as they come, or waited for one by one.
class Connection {
public:
    explicit Connection(bool waitsForAnswers) : waitsForAnswers_(waitsForAnswers) {}

    bool Send(const QByteArray& payload) {
        if (fd_ < 0 && !Open()) return false;
        // The message: "i3-ipc", the payload's length and type in native byte order, the payload.
        QByteArray message(Magic);
        const std::uint32_t header[2] = {static_cast<std::uint32_t>(payload.size()), RunCommand};
        message.append(reinterpret_cast<const char*>(header), sizeof header);
        message.append(payload);
        if (send(fd_, message.constData(), message.size(), MSG_NOSIGNAL) == message.size())
            return !waitsForAnswers_ || ReadAnswer();
        Close();
        return false;
    }

private:
    bool Open() {
        const std::optional<sockaddr_un> address = LocalAddress(qEnvironmentVariable("SWAYSOCK"));
        if (!address) return false;
        fd_ = ConnectLocal(*address, ConnectTimeoutMs).Release();
        if (fd_ < 0) return false;
        if (waitsForAnswers_) return true;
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

    // Reads one whole answer; what it says is not needed, only that sway has handled the command.
    bool ReadAnswer() {
        QByteArray header = Read(HeaderBytes);
        if (header.size() != HeaderBytes || !header.startsWith(Magic)) return Fail();
        std::uint32_t length = 0;
        std::memcpy(&length, header.constData() + 6, sizeof length);
        if (length > (1u << 20) || Read(int(length)).size() != int(length)) return Fail();
        return true;
    }

    QByteArray Read(int bytes) {
        QByteArray got(bytes, Qt::Uninitialized);
        int have = 0;
        while (have < bytes) {
            pollfd fd{fd_, POLLIN, 0};
            if (poll(&fd, 1, AnswerTimeoutMs) <= 0) break;
            const ssize_t n = recv(fd_, got.data() + have, size_t(bytes - have), 0);
            if (n <= 0 && !(n < 0 && errno == EINTR)) break;
            if (n > 0) have += int(n);
        }
        got.truncate(have);
        return got;
    }

    bool Fail() {
        Close();
        return false;
    }

    void Close() {
        if (reader_) reader_->deleteLater();
        reader_ = nullptr;
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

    const bool waitsForAnswers_;
    int fd_ = -1;
    QSocketNotifier* reader_ = nullptr;
};

} // namespace

namespace SwayIpc {

bool PlaceWindow(unsigned long window, const QRect& bounds) {
    static Connection sway(false);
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

bool SetPointer(const QPoint& point) {
    static Connection sway(true);
    return sway.Send(QStringLiteral("seat - cursor set %1 %2").arg(point.x()).arg(point.y()).toUtf8());
}

} // namespace SwayIpc

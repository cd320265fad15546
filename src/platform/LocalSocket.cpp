/*
 * Wraps the plain socket calls that one start uses to hand a command to another. A start turns a
 * path into an address with LocalAddress. The running side makes a private, non-blocking listener
 * with ListenLocal and checks each peer with PeerIsThisUser. The later start connects with
 * ConnectLocal and trades one line with ExchangeLine. SocketDescriptor owns each descriptor and
 * closes it on scope exit or on move assignment. Release hands the descriptor to the caller
 * instead.
 */
#include "LocalSocket.h"

#include <QFile>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // A deadline already passed gives 0, so poll returns at once instead of waiting without end.
    return left > 0 ? int(left) : 0;
}

// Waits until `fd` is ready for `events` or the deadline passes.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    pollfd entry{fd, events, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, MillisecondsLeft(deadline));
        if (ready > 0) return true;
        // After EINTR the time left is measured again, so the total wait never goes past the
        // deadline. A timeout or any other error gives false.
        if (ready == 0 || errno != EINTR) return false;
    }
}

} // namespace

SocketDescriptor& SocketDescriptor::operator=(SocketDescriptor&& other) noexcept {
    // Without this check a self-move would close the descriptor it then keeps.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.Release();
    }
    return *this;
}

SocketDescriptor::~SocketDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

int SocketDescriptor::Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

std::optional<sockaddr_un> LocalAddress(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Room for the final zero: a name cut short would be another socket.
    if (encoded.isEmpty() || size_t(encoded.size()) >= sizeof address.sun_path) return std::nullopt;
    // The rest of sun_path stays zero from the value-initialisation, which ends the name.
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    return address;
}

SocketDescriptor ConnectLocal(const sockaddr_un& address, int timeoutMs) {
    SocketDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.Valid()) return socket;
    // A full queue makes the connection wait, as long as sending may.
    const timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(socket.Get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    int result;
    // A connect cut short by a signal is tried again.
    do {
        result =
            ::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // The move assignment closes the socket, which may overwrite errno, so the connect error
        // is saved around it.
        const int error = errno;
        socket = SocketDescriptor();
        errno = error;
    }
    return socket;
}

std::optional<QByteArray> ExchangeLine(int fd, const QByteArray& line, int maxLength,
                                       int timeoutMs) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const QByteArray sent = line + '\n';
    qsizetype written = 0;
    while (written < sent.size()) {
        // Every send and receive waits on the one deadline, so timeoutMs bounds the whole
        // exchange. MSG_DONTWAIT keeps a single call from blocking.
        if (!WaitFor(fd, POLLOUT, deadline)) return std::nullopt;
        const ssize_t count = ::send(fd, sent.constData() + written, size_t(sent.size() - written),
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
        // EAGAIN and EINTR go back to waiting, and a partial send resumes at `written`.
        if (count < 0 && errno != EINTR && errno != EAGAIN) return std::nullopt;
        if (count > 0) written += count;
    }
    QByteArray answer;
    while (!answer.contains('\n')) {
        // The length is checked before each read. The last read can therefore add up to 64 bytes
        // past maxLength before the newline is found.
        if (answer.size() > maxLength || !WaitFor(fd, POLLIN, deadline)) return std::nullopt;
        char bytes[64];
        const ssize_t count = ::recv(fd, bytes, sizeof bytes, MSG_DONTWAIT);
        // Zero bytes means the peer closed before ending its line.
        if (count == 0) return std::nullopt;
        if (count < 0 && errno != EINTR && errno != EAGAIN) return std::nullopt;
        if (count > 0) answer.append(bytes, count);
    }
    // Anything after the first newline is dropped.
    return answer.left(answer.indexOf('\n'));
}

SocketDescriptor ListenLocal(const sockaddr_un& address, int backlog) {
    SocketDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.Valid()) return socket;
    if (::bind(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return SocketDescriptor();
    // On failure the socket file that bind created is removed, so no file is left at the path.
    if (::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(socket.Get(), backlog) != 0) {
        const int error = errno;
        ::unlink(address.sun_path);
        socket = SocketDescriptor();
        errno = error;
    }
    return socket;
}

bool PeerIsThisUser(int fd) {
    struct ucred peer {};
    socklen_t size = sizeof peer;
    // SO_PEERCRED gives the peer's credentials from when it connected. An invalid descriptor is
    // never treated as this user's.
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::getuid();
}

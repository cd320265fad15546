// The few calls on Unix-domain sockets that the hand-over between two starts needs, kept to the
// C library: the toolkit's network module would cost every start its load (Kerberos, proxies).
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/un.h>

// A descriptor closed when it goes out of scope.
class SocketDescriptor {
public:
    SocketDescriptor() = default;
    explicit SocketDescriptor(int fd) : fd_(fd) {}
    SocketDescriptor(SocketDescriptor&& other) noexcept : fd_(other.Release()) {}
    SocketDescriptor& operator=(SocketDescriptor&& other) noexcept;
    SocketDescriptor(const SocketDescriptor&) = delete;
    SocketDescriptor& operator=(const SocketDescriptor&) = delete;
    ~SocketDescriptor();

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release();

private:
    int fd_ = -1;
};

// The address of the socket file at `path`; none when the path does not fit in one.
std::optional<sockaddr_un> LocalAddress(const QString& path);

// Connects to the socket at `address`, waiting at most `timeoutMs` for room in its queue. The
// connection, or none with errno telling why.
SocketDescriptor ConnectLocal(const sockaddr_un& address, int timeoutMs);

// Sends `line` and its newline, then reads the answer's line (without its newline) within
// `timeoutMs`; none when the other side says nothing, too much or too late.
std::optional<QByteArray> ExchangeLine(int fd, const QByteArray& line, int maxLength,
                                       int timeoutMs);

// A socket listening at `address` that only this user's processes may connect to, not
// blocking. None with errno when it cannot be made.
SocketDescriptor ListenLocal(const sockaddr_un& address, int backlog);

// Whether the process at the other end of `fd` runs as this user.
bool PeerIsThisUser(int fd);

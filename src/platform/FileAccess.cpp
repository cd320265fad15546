#include "FileAccess.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // close() can report a failed delayed write, so its result counts.
    bool Close() {
        if (fd_ < 0) return true;
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A name of our own beside the target, so that rename() stays within one file system.
FileDescriptor CreateTemporaryBeside(const std::string& path, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return FileDescriptor(fd);
    }
    return FileDescriptor(-1);
}

// Makes the rename itself durable; a failure here leaves a complete file either way.
void SyncDirectory(const std::string& path) {
    const int fd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

FileContents ReadWholeFile(const std::string& path, std::size_t limit) {
    FileContents result;
    // O_NONBLOCK keeps a FIFO in the file's place from hanging the program.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file.Valid()) {
        if (errno == ENOENT || errno == ENOTDIR) result.status = FileContents::Status::Missing;
        return result;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return result;
    if (static_cast<unsigned long long>(info.st_size) > limit) return result;

    result.bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t used = 0;
    // The file may grow while it is read, so read to its end and give up once past the limit.
    for (;;) {
        if (used == result.bytes.size()) {
            if (used > limit) return FileContents{};
            result.bytes.resize(used + (used < 4096 ? 4096 : used / 2));
        }
        const ssize_t got =
            ::read(file.Get(), result.bytes.data() + used, result.bytes.size() - used);
        if (got < 0) {
            if (errno == EINTR) continue;
            return FileContents{};
        }
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    if (used > limit) return FileContents{};
    result.bytes.resize(used);
    result.mode = info.st_mode & 07777;
    result.status = FileContents::Status::Read;
    return result;
}

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, const mode_t* mode) {
    std::string tempPath;
    FileDescriptor temp = CreateTemporaryBeside(path, tempPath);
    if (!temp.Valid()) return false;

    // Keeping the old permissions is a courtesy; failing to is no reason to lose the write.
    if (mode) (void)::fchmod(temp.Get(), *mode);
    const bool written = WriteAll(temp.Get(), bytes) && ::fsync(temp.Get()) == 0;
    if (!temp.Close() || !written || ::rename(tempPath.c_str(), path.c_str()) != 0) {
        ::unlink(tempPath.c_str());
        return false;
    }
    SyncDirectory(path);
    return true;
}

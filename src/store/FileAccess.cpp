#include "FileAccess.h"

#include "RepairCopy.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// A save's temporary file is "<target>.tmp<pid>-<n>": the process id tells a crash's leftover.
std::string TemporaryNamePrefix(const std::string& target) {
    return target + ".tmp";
}

// A name of our own beside the target, so that rename() stays within one file system.
FileDescriptor CreateTemporaryBeside(const std::string& path, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = TemporaryNamePrefix(path) + std::to_string(::getpid()) + "-" +
                   std::to_string(counter++);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return FileDescriptor(fd);
    }
    return FileDescriptor(-1);
}

std::string BaseNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows a chain of symbolic links to the file they name (which may not exist yet).
std::string ResolveLinks(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::vector<char> buffer(static_cast<std::size_t>(info.st_size) + 256);
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0 || static_cast<std::size_t>(length) >= buffer.size()) return path;
        std::string target(buffer.data(), static_cast<std::size_t>(length));
        path = target.starts_with('/') ? target : DirectoryOf(path) + "/" + target;
    }
    return path; // a loop: opening it fails later with ELOOP
}

// Removes temporary files of saves whose process no longer runs (a crash or a power cut).
void RemoveLeftovers(const std::string& target) {
    const std::string prefix = BaseNameOf(TemporaryNamePrefix(target));
    DIR* dir = ::opendir(DirectoryOf(target).c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (!name.starts_with(prefix)) continue;
        const std::string rest(name.substr(prefix.size()));
        char* end = nullptr;
        const long pid = std::strtol(rest.c_str(), &end, 10);
        if (end == rest.c_str() || *end != '-' || pid <= 0) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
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
    // A save that rewrites the file in place holds an exclusive lock: never read half of it.
    while (::flock(file.Get(), LOCK_SH) != 0)
        if (errno != EINTR) break;

    // One byte more than the file holds, so that its end shows without growing the buffer.
    result.bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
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

namespace {

enum class Outcome { Saved, Failed, NotPossible };

// The crash-safe way: a complete new file renamed over the old one. NotPossible when the new
// file cannot carry the old one's owner (another user's file), which only an in-place write
// keeps. A group that cannot be given is not worth a torn file: the new file has ours.
Outcome ReplaceByRename(const std::string& path, std::string_view bytes, const struct stat* old) {
    std::string tempPath;
    FileDescriptor temp = CreateTemporaryBeside(path, tempPath);
    if (!temp.Valid()) return Outcome::Failed;
    if (old) {
        if ((old->st_uid != ::geteuid() || old->st_gid != ::getegid()) &&
            ::fchown(temp.Get(), old->st_uid, old->st_gid) != 0 && old->st_uid != ::geteuid()) {
            temp.Close();
            ::unlink(tempPath.c_str());
            return Outcome::NotPossible;
        }
        (void)::fchmod(temp.Get(), old->st_mode & 07777);
    }
    const bool written = WriteAll(temp.Get(), bytes) && ::fsync(temp.Get()) == 0;
    if (!temp.Close() || !written || ::rename(tempPath.c_str(), path.c_str()) != 0) {
        ::unlink(tempPath.c_str());
        return Outcome::Failed;
    }
    SyncDirectory(path);
    return Outcome::Saved;
}

enum class RepairCopy { Keep, AlreadyKept };

// Rewrites the file itself: its inode, mode and owner stay. The lock keeps two programs saving
// at once from mixing their texts. A kill during the write leaves a mixed file; the copy of the
// new text kept first lets the next opening finish it (RecoverInterruptedSave).
bool RewriteInPlace(const std::string& path, std::string_view bytes, RepairCopy copy) {
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file.Valid()) return false;
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    while (::flock(file.Get(), LOCK_EX) != 0)
        if (errno != EINTR) return false;
    // Before the file changes at all, claiming space included (it grows the file). Without a
    // place for the copy (no home) the write goes on unprotected: saving matters more.
    const bool kept = copy == RepairCopy::AlreadyKept || KeepRepairCopy(path, bytes);
    // Claiming the space first turns a full disk into a refusal before any byte changes.
    const int reserved = ::posix_fallocate(file.Get(), 0, static_cast<off_t>(bytes.size()));
    if ((reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) ||
        ::lseek(file.Get(), 0, SEEK_SET) != 0) {
        if (kept && copy == RepairCopy::Keep) DropRepairCopy(path);
        return false;
    }
    const bool written = WriteAll(file.Get(), bytes) &&
                         ::ftruncate(file.Get(), static_cast<off_t>(bytes.size())) == 0 &&
                         ::fsync(file.Get()) == 0;
    const bool saved = file.Close() && written;
    // A write that failed half way is finished from the copy at the next start, too.
    if (saved && kept) DropRepairCopy(path);
    return saved;
}

} // namespace

void RecoverInterruptedSave(const std::string& path) {
    const std::string target = ResolveLinks(path);
    RemoveLeftovers(target);
    const std::optional<std::string> text = ReadRepairCopy(target);
    if (!text) return DropRepairCopy(target);
    struct stat info {};
    // The file may have gone since, become something else or been made read-only: then the
    // user has taken it over, and there is nothing to finish.
    if (::stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        (info.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)
        return DropRepairCopy(target);
    RewriteInPlace(target, *text, RepairCopy::AlreadyKept);
}

bool SaveFileContents(const std::string& path, std::string_view bytes) {
    const std::string target = ResolveLinks(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return false;
    if (exists) {
        if (!S_ISREG(old.st_mode)) return false;
        // Read-only means read-only, also to a user (root) whom permissions do not stop.
        if ((old.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) return false;
    }
    const std::string folder = DirectoryOf(target);
    if (::access(folder.c_str(), W_OK) == 0) {
        RemoveLeftovers(target);
        const Outcome outcome = ReplaceByRename(target, bytes, exists ? &old : nullptr);
        if (outcome != Outcome::NotPossible) return outcome == Outcome::Saved;
    }
    return exists && RewriteInPlace(target, bytes, RepairCopy::Keep);
}

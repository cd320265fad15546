#include "ScreenshotFile.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far beyond the picture of any desktop; a larger file is not read at all.
constexpr qint64 MaxScreenshotBytes = qint64(512) << 20;

class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Get() const { return fd_; }

private:
    int fd_;
};

bool ReadAll(int fd, qint64 size, QByteArray& bytes) {
    bytes.resize(size);
    qint64 used = 0;
    while (used < size) {
        const ssize_t got = ::read(fd, bytes.data() + used, size_t(size - used));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        used += got;
    }
    bytes.resize(used);
    return used == size;
}

bool Inside(const QString& folder, const QString& canonicalDir) {
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty()) return false;
    return canonicalDir == root || canonicalDir.startsWith(root + u'/');
}

// Where portals write the screenshots they hand over: the pictures folder (GNOME's and KDE's),
// the home folder when there is none, a temporary folder, or the document portal's runtime folder.
bool WherePortalsWrite(const QString& canonicalDir) {
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::PicturesLocation))
        if (Inside(folder, canonicalDir)) return true;
    for (const auto location : {QStandardPaths::TempLocation, QStandardPaths::RuntimeLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && Inside(folder, canonicalDir)) return true;
    }
    return canonicalDir == QFileInfo(QDir::homePath()).canonicalFilePath();
}

bool Before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// When the open file came into being: its birth where the file system keeps it, else its last
// change of state, which no program can set back.
bool BornAfter(int fd, const timespec& askedAt) {
    struct statx info {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME | STATX_CTIME, &info) != 0) return false;
    const statx_timestamp& t = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_ctime;
    return !Before({time_t(t.tv_sec), long(t.tv_nsec)}, askedAt);
}

} // namespace

timespec ScreenshotAskedAt() {
    timespec now{};
    // The coarse clock is the one that file times come from: a file made after this reads no
    // earlier, whatever the fine clock says.
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}

QImage TakeScreenshotFile(const QString& path, const timespec& askedAt) {
    if (path.isEmpty() || !path.startsWith(u'/')) return {};
    const QByteArray name = QFile::encodeName(path);
    struct stat named {};
    // Decided on the name itself, before opening: opening a device can already do something.
    if (::lstat(name.constData(), &named) != 0 || !S_ISREG(named.st_mode)) return {};
    const OpenFile file(
        ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (file.Get() < 0 || ::fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        opened.st_dev != named.st_dev || opened.st_ino != named.st_ino ||
        opened.st_size > MaxScreenshotBytes)
        return {};
    QByteArray bytes;
    if (!ReadAll(file.Get(), opened.st_size, bytes)) return {};
    QImage picture = QImage::fromData(bytes);
    if (picture.isNull()) return {};

    // The picture was taken for this freeze alone: no file of it is left behind. Anything else
    // the reply may name stays where it is.
    const QString folder = QFileInfo(path).dir().canonicalPath();
    if (BornAfter(file.Get(), askedAt) && !folder.isEmpty() && WherePortalsWrite(folder)) {
        struct stat now {};
        if (::lstat(name.constData(), &now) == 0 && now.st_dev == opened.st_dev &&
            now.st_ino == opened.st_ino)
            ::unlink(name.constData());
    }
    return picture;
}

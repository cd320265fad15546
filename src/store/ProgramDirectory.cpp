/*
 * Locates the directory of the running executable on Linux, preferring the path the kernel reports
 * through /proc/self/exe. When that path is not valid UTF-8, or leaves too little room for a file
 * name under PATH_MAX, the directory is opened and named by its descriptor under /proc/<pid>/fd.
 * When the kernel gives no usable path, argv[0] is tried, but only if it resolves to the running
 * file itself. ProgramFileName takes the last path component from the same two sources.
 */
#include "ProgramDirectory.h"

#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string ReadLink(const char* path) {
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t length = ::readlink(path, buffer.data(), buffer.size());
    // readlink writes no terminator and truncates silently, so a result that fills the whole
    // buffer may be cut short; it is treated as failure, as are an error and an empty link.
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return "";
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The directory named by argv[0], when argv[0] names this very executable.
int OpenDirectoryOfArgument(const char* argv0) {
    // Without a '/', argv[0] was found through a PATH search and says nothing about the directory.
    // For "/prog" the last slash is at 0, so the directory is "/".
    if (!argv0 || !std::strchr(argv0, '/')) return -1;
    const std::string path(argv0);
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat named {
    }, running{};
    // Compared by device and inode: stat follows /proc/self/exe to the running file, so an argv[0]
    // that now names some other file is refused.
    if (::fstatat(fd, path.c_str() + slash + 1, &named, 0) != 0 ||
        ::stat("/proc/self/exe", &running) != 0 || !SameFile(named, running)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

bool IsValidUtf8(const std::string& bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        std::size_t length;
        unsigned int code;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2, code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, code = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the input is invalid. Example: C0 80 decodes to 0,
        // below the 0x80 minimum for two bytes, so the overlong form is refused; ED A0 80 decodes
        // to 0xD800, a surrogate.
        if (i + length > n) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            code = (code << 6) | (s[i + k] & 0x3F);
        }
        static const unsigned int smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::string FindProgramDirectory(const char* argv0) {
    const std::string exe = ReadLink("/proc/self/exe");
    int fd = -1;
    if (!exe.empty() && exe.front() == '/') {
        const std::size_t slash = exe.rfind('/');
        // Keeps the trailing '/', so callers can append a file name directly.
        const std::string dir = exe.substr(0, slash + 1);
        // Room for the longest name put after it.
        if (IsValidUtf8(dir) && dir.size() + 64 < PATH_MAX) return dir;
        fd = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    // A path beyond PATH_MAX: the kernel cannot spell it, but argv[0] names the program relative
    // to the working directory it was started from.
    if (fd < 0) fd = OpenDirectoryOfArgument(argv0);
    if (fd < 0) return "";
    // The descriptor is left open because the returned path works only while it is. The numeric
    // pid, not "self", keeps the path naming this directory when child processes use it.
    return "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(fd) + "/";
}

std::string ProgramFileName(const char* argv0) {
    std::string path = ReadLink("/proc/self/exe");
    if (path.empty() && argv0) path = argv0;
    // With no '/', rfind gives npos and npos + 1 wraps to 0, so the whole text is the name.
    return path.substr(path.rfind('/') + 1);
}

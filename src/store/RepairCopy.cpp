#include "RepairCopy.h"

#include "SettingsLocation.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kHeading = "tessery-ruler repair copy 1\n";
// No options file the program writes comes near this; a larger copy is damaged.
constexpr std::size_t kMaxCopy = 64u << 20;

std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// One copy per file, named after the file's path.
std::string CopyPath(const std::string& target) {
    const std::string folder = RepairFolder();
    return folder.empty() ? std::string() : folder + "/" + Hex(Fnv1a(target)) + ".repair";
}

// The heading, the target's path, the text's length and check sum, then the text.
std::string Header(const std::string& target, std::string_view bytes) {
    return std::string(kHeading) + target + "\n" + std::to_string(bytes.size()) + " " +
           Hex(Fnv1a(bytes)) + "\n";
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::string RepairFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return std::string(state) + "/tessery-ruler";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = ::getpwuid(::getuid());
        home = user ? user->pw_dir : nullptr;
    }
    if (!home || home[0] != '/') return {};
    return std::string(home) + "/.local/state/tessery-ruler";
}

bool KeepRepairCopy(const std::string& target, std::string_view bytes) {
    const std::string path = CopyPath(target);
    if (path.empty() || !MakeFolderFor(path)) return false;
    // Written beside and renamed: a copy is either whole or not there. Saves of one file keep
    // their copies one after the other, under the file's lock, so one name does for all.
    const std::string temp = path + ".tmp";
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    const bool written =
        WriteAll(fd, Header(target, bytes)) && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(RepairFolder());
    return true;
}

std::optional<std::string> ReadRepairCopy(const std::string& target) {
    const std::string path = CopyPath(target);
    if (path.empty()) return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::string copy;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<unsigned long long>(info.st_size) <= kMaxCopy + 4096) {
        copy.resize(static_cast<std::size_t>(info.st_size));
        std::size_t used = 0;
        while (used < copy.size()) {
            const ssize_t got = ::read(fd, copy.data() + used, copy.size() - used);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            used += static_cast<std::size_t>(got);
        }
        copy.resize(used);
    }
    ::close(fd);
    // The text is what follows the header that names this very target, its length and sum.
    const std::size_t pathEnd = copy.find('\n', kHeading.size());
    const std::size_t sumsEnd =
        pathEnd == std::string::npos ? std::string::npos : copy.find('\n', pathEnd + 1);
    if (!copy.starts_with(kHeading) || sumsEnd == std::string::npos ||
        copy.compare(kHeading.size(), pathEnd - kHeading.size(), target) != 0)
        return std::nullopt;
    std::string text = copy.substr(sumsEnd + 1);
    if (copy.substr(0, sumsEnd + 1) != Header(target, text)) return std::nullopt;
    return text;
}

void DropRepairCopy(const std::string& target) {
    const std::string path = CopyPath(target);
    if (!path.empty()) ::unlink(path.c_str());
}

// Saves killed at any moment, as at a logout that does not wait or a power cut: the next start
// finds the old text or the new one, on the rename path and on the in-place path alike.
#include "IniFile.h"
#include "StoreTestFiles.h"

#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Two texts of different lengths: a mix of them, or of one with NUL bytes, is neither.
std::string Text(char fill, std::size_t length) {
    return "[Options]\r\nPadding=" + std::string(length, fill) + "\r\nWidth=1\r\n";
}

constexpr int kKills = 150;
// Long enough that a kill often lands inside a write.
constexpr std::size_t kLonger = 600000, kShorter = 400000;

enum class Path { Rename, ReadOnlyFolder, AnotherUsersFile };

TEST(IniKill, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewText) {
    const std::pair<Path, const char*> paths[] = {
        {Path::Rename, "by rename"},
        {Path::ReadOnlyFolder, "in place, in a folder that takes no new file"},
        {Path::AnotherUsersFile, "in place, another user's file"},
    };
    for (const auto& [how, what] : paths) {
        SCOPED_TRACE(what);
        if (how == Path::AnotherUsersFile && ::geteuid() != 0)
            FAIL() << "acting as two users needs the tests to run as root";
        ScratchDir dir;
        ASSERT_EQ(::chmod(dir.File("").c_str(), 0755), 0);
        const std::string folder = dir.File("folder"), state = dir.File("state");
        for (const std::string& made : {folder, state}) {
            ASSERT_EQ(::mkdir(made.c_str(), 0777), 0);
            ASSERT_EQ(::chmod(made.c_str(), 0777), 0);
        }
        const ScopedEnv stateHome("XDG_STATE_HOME", state);
        const std::string path = folder + "/Options.ini";
        const std::string texts[] = {Text('a', kLonger), Text('b', kShorter)};
        WriteBytes(path, texts[0]);
        ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
        // The saver's own file, unless another user's.
        if (how != Path::AnotherUsersFile && ::geteuid() == 0)
            ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
        if (how == Path::ReadOnlyFolder) ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);

        const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, folder.c_str(),
                                      IN_MODIFY | IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE),
                  0);
        int mixed = 0, wrong = 0;
        unsigned seed = 7;
        for (int kill = 0; kill < kKills; ++kill) {
            const pid_t saver = ::fork();
            if (saver == 0) {
                // As an ordinary user, whom the read-only folder stops.
                if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
                    ::_exit(2);
                for (int round = 0;; ++round) {
                    IniFile ini(path);
                    ini.WriteString("Options", "Padding",
                                    round % 2 ? std::string(kLonger, 'a')
                                              : std::string(kShorter, 'b'));
                    ini.UpdateFile();
                }
            }
            // Killed at once after one of the first changes in the folder: the file claimed,
            // written or replaced, or a temporary file made or written.
            seed = seed * 1103515245u + 12345u;
            const int changes = 1 + int((seed >> 8) % 6);
            for (int seen = 0; seen < changes;) {
                pollfd ready{watch, POLLIN, 0};
                if (::poll(&ready, 1, 300) <= 0) break;
                alignas(inotify_event) char events[4096];
                const ssize_t got = ::read(watch, events, sizeof events);
                for (ssize_t at = 0; at < got;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                    at += ssize_t(sizeof(inotify_event) + event->len);
                    ++seen;
                }
            }
            ::kill(saver, SIGKILL);
            ::waitpid(saver, nullptr, 0);
            const std::string found = ReadBytes(path);
            mixed += found != texts[0] && found != texts[1];
            // The next start.
            EXPECT_TRUE(AsOrdinaryUser(
                [&] { return IniFile(path).ReadInteger("Options", "Width", 0) == 1; }));
            const std::string after = ReadBytes(path);
            wrong += after != texts[0] && after != texts[1];
            // What that opening did to the folder is not the next save's doing.
            char drained[4096];
            while (::read(watch, drained, sizeof drained) > 0) {
            }
        }
        std::fprintf(stderr, "%s: %d kills, %d left a mixed file, %d not whole at the next start\n",
                     what, kKills, mixed, wrong);
        EXPECT_EQ(wrong, 0);
        ::close(watch);
        ::chmod(folder.c_str(), 0777);
    }
}

} // namespace

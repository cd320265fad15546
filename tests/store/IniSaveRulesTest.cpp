// How a save treats the file it replaces: links, read-only files and folders, mode and owner,
// temporary files, and two programs saving at once.
#include "IniFile.h"
#include "RepairCopy.h"
#include "StoreTestFiles.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kOld = "[Options]\r\nWidth=1\r\n";
constexpr const char* kNew = "[Options]\r\nWidth=2\r\n";

// Saves Width=2 into `path`; the error text, or nothing when it was saved.
std::string SaveWidth2(const std::string& path) {
    try {
        IniFile ini(path);
        ini.WriteInteger("Options", "Width", 2);
        ini.UpdateFile();
        return "";
    } catch (const IniWriteError& error) {
        return error.what();
    }
}

std::set<std::string> ScratchDirEntries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

struct stat StatOf(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) throw std::runtime_error("no " + path);
    return info;
}

TEST(IniSaveRules, ALinkIsWrittenThroughAndStays) {
    for (const char* linkText : {"real/target.ini", "TARGET_ABSOLUTE", "real/not-yet.ini"}) {
        SCOPED_TRACE(linkText);
        ScratchDir dir;
        ASSERT_EQ(::mkdir(dir.File("real").c_str(), 0755), 0);
        WriteBytes(dir.File("real/target.ini"), kOld);
        const std::string text = std::string(linkText) == "TARGET_ABSOLUTE"
                                     ? dir.File("real/target.ini")
                                     : std::string(linkText);
        const std::string target = text.starts_with('/') ? text : dir.File(text);
        const std::string link = dir.File("Options.ini");
        ASSERT_EQ(::symlink(text.c_str(), link.c_str()), 0);

        EXPECT_EQ(SaveWidth2(link), "");
        EXPECT_TRUE(S_ISLNK(StatOf(link).st_mode));
        EXPECT_EQ(ReadBytes(target), kNew);
        EXPECT_EQ(dir.Entries(), (std::set<std::string>{"Options.ini", "real"}));
    }
}

// Refused even for root: a user who made the file read-only meant to keep it as it is.
TEST(IniSaveRules, AReadOnlyFileIsRefusedAndKept) {
    ScratchDir dir;
    const std::string path = dir.File("Options.ini");
    WriteBytes(path, kOld);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(SaveWidth2(path), "Unable to write to " + path);
    EXPECT_EQ(ReadBytes(path), kOld);
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0444u);
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"Options.ini"});
}

TEST(IniSaveRules, AWritableFileInAReadOnlyFolderIsWrittenInPlace) {
    ScratchDir dir;
    const std::string folder = dir.File("folder");
    const std::string path = folder + "/Options.ini";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    WriteBytes(path, kOld);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    ASSERT_EQ(::chmod(dir.File("").c_str(), 0755), 0);
    const ino_t inode = StatOf(path).st_ino;

    EXPECT_TRUE(AsOrdinaryUser([&] { return SaveWidth2(path).empty(); }));
    EXPECT_EQ(ReadBytes(path), kNew);
    EXPECT_EQ(StatOf(path).st_ino, inode);
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0666u);
    // Without the file, the folder cannot take a new one.
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    EXPECT_TRUE(AsOrdinaryUser([&] { return SaveWidth2(path) == "Unable to write to " + path; }));
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
}

// A writable file of another user in a shared folder keeps its owner: it is written in place.
TEST(IniSaveRules, TheOwnerOfAnotherUsersFileIsKept) {
    if (::geteuid() != 0) FAIL() << "acting as two users needs the tests to run as root";
    ScratchDir dir;
    const std::string path = dir.File("Options.ini");
    ASSERT_EQ(::chmod(dir.File("").c_str(), 0777), 0);
    WriteBytes(path, kOld);
    ASSERT_EQ(::chmod(path.c_str(), 0646), 0);
    ASSERT_EQ(::chown(path.c_str(), 0, 0), 0);

    EXPECT_TRUE(AsOrdinaryUser([&] { return SaveWidth2(path).empty(); }));
    EXPECT_EQ(ReadBytes(path), kNew);
    EXPECT_EQ(StatOf(path).st_uid, 0u);
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0646u);

    // Root saving a user's file gives it back to that user, with its mode.
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    WriteBytes(path, kOld);
    EXPECT_EQ(SaveWidth2(path), "");
    EXPECT_EQ(ReadBytes(path), kNew);
    EXPECT_EQ(StatOf(path).st_uid, kNobody);
    EXPECT_EQ(StatOf(path).st_gid, kNobody);
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0600u);
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"Options.ini"});
}

// A user's own file whose group the user cannot give (after a sudo edit, group root) is still
// replaced by rename: a torn file is worse than a group that becomes the user's own.
TEST(IniSaveRules, AGroupThatCannotBeKeptDoesNotForceAnInPlaceWrite) {
    if (::geteuid() != 0) FAIL() << "a group the user is not in needs the tests to run as root";
    ScratchDir dir;
    const std::string path = dir.File("Options.ini");
    ASSERT_EQ(::chmod(dir.File("").c_str(), 0777), 0);
    WriteBytes(path, kOld);
    ASSERT_EQ(::chown(path.c_str(), kNobody, 0), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const ino_t inode = StatOf(path).st_ino;

    EXPECT_TRUE(AsOrdinaryUser([&] { return SaveWidth2(path).empty(); }));
    EXPECT_EQ(ReadBytes(path), kNew);
    EXPECT_NE(StatOf(path).st_ino, inode);
    EXPECT_EQ(StatOf(path).st_uid, kNobody);
    EXPECT_EQ(StatOf(path).st_gid, kNobody);
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0640u);
}

// An in-place write cut short leaves a mixed file and the copy of its new text: the next opening
// finishes the write from the copy. A damaged copy, or one for a file the user has made
// read-only since, changes nothing and goes.
TEST(IniSaveRules, TheNextOpeningFinishesAnInPlaceWriteFromItsCopy) {
    ScratchDir dir;
    const std::string state = dir.File("state");
    const ScopedEnv stateHome("XDG_STATE_HOME", state);
    const std::string path = dir.File("Options.ini");
    const std::string mixed =
        std::string(kNew).substr(0, 12) + std::string(kOld).substr(12) + std::string(4, '\0');
    struct Case {
        const char* what;
        bool damaged;
        mode_t mode;
        std::string expected;
    };
    const Case cases[] = {
        {"a whole copy", false, 0644, kNew},
        {"a damaged copy", true, 0644, mixed},
        {"a file made read-only since", false, 0444, mixed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, mixed);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        ASSERT_TRUE(KeepRepairCopy(path, kNew));
        if (c.damaged) {
            const std::string copy =
                std::filesystem::directory_iterator(state + "/tessery-ruler")->path().string();
            std::string bytes = ReadBytes(copy);
            bytes.back() ^= 1;
            WriteBytes(copy, bytes);
        }
        EXPECT_EQ(IniFile(path).ReadInteger("Options", "Width", 0), c.expected == kNew ? 2 : 1);
        EXPECT_EQ(ReadBytes(path), c.expected);
        EXPECT_FALSE(ReadRepairCopy(path));
        EXPECT_TRUE(std::filesystem::is_empty(state + "/tessery-ruler"));
        ::chmod(path.c_str(), 0644);
    }
}

// Removed when the store is opened at the next start, before any save; a live save's file and
// files of other names stay.
TEST(IniSaveRules, LeftoversOfADeadSaveAreRemovedAtTheNextOpenOthersKept) {
    ScratchDir dir;
    const std::string path = dir.File("Options.ini");
    WriteBytes(path, kOld);
    // A process id that runs no process: a child that has ended and been reaped.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = "Options.ini.tmp" + std::to_string(gone) + "-0";
    const std::string alive = "Options.ini.tmp1-0"; // init runs as long as the machine
    for (const std::string& name : {dead, alive, std::string("Options.ini.tmpnotes")})
        WriteBytes(dir.File(name), "half");

    EXPECT_EQ(IniFile(path).ReadInteger("Options", "Width", 0), 1);
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"Options.ini", alive, "Options.ini.tmpnotes"}));
    EXPECT_EQ(SaveWidth2(path), "");
    EXPECT_EQ(ReadBytes(path), kNew);
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"Options.ini", alive, "Options.ini.tmpnotes"}));
}

// Values of different lengths, so that a text mixed from two saves cannot pass for either.
int Value(int writer, int round) {
    return writer == 1 ? 1000 + round : 2000000 + round;
}

// Every save writes all keys from one reading, so two programs closing at once leave the keys of
// one of them, never a mix; in a read-only folder the in-place write is locked the same way.
TEST(IniSaveRules, TwoProgramsSavingAtOnceLeaveOneWholeText) {
    for (const bool readOnlyFolder : {false, true}) {
        SCOPED_TRACE(readOnlyFolder ? "in place" : "by rename");
        ScratchDir dir;
        const std::string folder = dir.File("folder");
        const std::string path = folder + "/Options.ini";
        ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
        ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
        ASSERT_EQ(::chmod(dir.File("").c_str(), 0755), 0);
        const std::string padding =
            std::string("[Options]\r\nPadding=") + std::string(200000, 'p') + "\r\n";
        WriteBytes(path, padding);
        ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
        if (readOnlyFolder) ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);

        std::vector<pid_t> writers;
        for (int writer = 1; writer <= 2; ++writer) {
            const pid_t child = ::fork();
            if (child == 0) {
                const bool ok = AsOrdinaryUser([&] {
                    for (int round = 0; round < 40; ++round) {
                        IniFile ini(path);
                        for (const char* key : {"Left", "Top", "Width", "Height", "Color"})
                            ini.WriteInteger("Options", key, Value(writer, round));
                        ini.UpdateFile();
                    }
                    return true;
                });
                ::_exit(ok ? 0 : 1);
            }
            writers.push_back(child);
        }
        for (const pid_t child : writers) {
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        ::chmod(folder.c_str(), 0777);

        // The texts of the two writers' last saves; a torn read or write would show as neither.
        std::set<std::string> whole;
        for (int writer = 1; writer <= 2; ++writer) {
            std::string text = padding;
            for (const char* key : {"Left", "Top", "Width", "Height", "Color"})
                text += std::string(key) + "=" + std::to_string(Value(writer, 39)) + "\r\n";
            whole.insert(text);
        }
        EXPECT_EQ(whole.count(ReadBytes(path)), 1u);
        EXPECT_EQ(ScratchDirEntries(folder), std::set<std::string>{"Options.ini"});
    }
}

} // namespace

#include "IniFile.h"
#include "StoreTestFiles.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

constexpr const char* kOriginal = "[Options]\r\nWidth=1\r\n; mine\r\n";

// Expects the write to throw IniWriteError naming the path, and nothing in `dir` to change.
template <typename Write>
void ExpectRefusedWrite(const ScratchDir& dir, const std::string& path, Write write) {
    const std::set<std::string> entriesBefore = dir.Entries();
    try {
        IniFile ini(path);
        write(ini);
        ini.UpdateFile();
        ADD_FAILURE() << "the write did not throw";
    } catch (const IniWriteError& error) {
        EXPECT_STREQ(error.what(), ("Unable to write to " + path).c_str());
    }
    EXPECT_EQ(dir.Entries(), entriesBefore);
}

TEST(IniFileWriteFailure, TargetIsADirectory) {
    ScratchDir dir;
    const std::string path = dir.File("Options.ini");
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    ExpectRefusedWrite(dir, path, [](IniFile& ini) { ini.WriteInteger("Options", "Width", 2); });
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_TRUE(std::filesystem::is_empty(path));
}

TEST(IniFileWriteFailure, DirectoryThatCannotExist) {
    ScratchDir dir;
    WriteBytes(dir.File("plain"), kOriginal);
    for (const char* name : {"plain/Options.ini", "missing/Options.ini"}) {
        SCOPED_TRACE(name);
        ExpectRefusedWrite(dir, dir.File(name),
                           [](IniFile& ini) { ini.WriteBool("Options", "AlwaysOnTop", true); });
        EXPECT_EQ(ReadBytes(dir.File("plain")), kOriginal);
    }
}

// A FIFO cannot be read as a file, so it must neither be replaced nor hang the program.
TEST(IniFileWriteFailure, TargetIsNotARegularFile) {
    ScratchDir dir;
    const std::string path = dir.File("Options.ini");
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    EXPECT_EQ(IniFile(path).ReadInteger("Options", "Width", 5), 5);
    ExpectRefusedWrite(dir, path, [](IniFile& ini) { ini.WriteInteger("Options", "Width", 2); });
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// A write error half way (as on a full disk) must leave the old file whole and no temporary.
TEST(IniFileWriteFailure, WriteErrorKeepsTheOldFile) {
    ScratchDir dir;
    const std::string path = dir.File("Options.ini");
    WriteBytes(path, kOriginal);

    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    ExpectRefusedWrite(dir, path, [](IniFile& ini) {
        ini.WriteString("Options", "Color", std::string(8000, 'x'));
    });
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(ReadBytes(path), kOriginal);
}

struct BadNameCase {
    const char* what;
    std::string section;
    std::string key;
    std::string value;
};

// Each would give the file a line that reads back differently or changes the lines after it.
const BadNameCase kBadNameCases[] = {
    {"line break in a value", "Options", "Color", "clRed\r\n[Other]"},
    {"LF in a value", "Options", "Color", "a\nb"},
    {"CR in a key", "Options", "Co\rlor", "1"},
    {"key starting a header", "Options", "[Other]", "1"},
    {"key starting a comment", "Options", ";Width", "1"},
    {"key holding =", "Options", "A=B", "1"},
    {"empty key", "Options", "", "1"},
    {"blank around a key", "Options", " Width", "1"},
    {"section holding ]", "Opt]ions", "Width", "1"},
    {"empty section", "", "Width", "1"},
    {"line break in a section", "Options\n", "Width", "1"},
};

TEST(IniFileWriteFailure, NamesAndValuesThatWouldBreakTheFile) {
    ScratchDir dir;
    const std::string path = dir.File("Options.ini");
    WriteBytes(path, kOriginal);
    for (const BadNameCase& c : kBadNameCases) {
        SCOPED_TRACE(c.what);
        ExpectRefusedWrite(dir, path,
                           [&](IniFile& ini) { ini.WriteString(c.section, c.key, c.value); });
        EXPECT_EQ(ReadBytes(path), kOriginal);
    }
}

// A value that cannot be written costs only itself: the keys written before and after it are
// saved, and the save still reports the failure.
TEST(IniFileWriteFailure, OneBadValueLeavesTheOthersSaved) {
    ScratchDir dir;
    const std::string path = dir.File("Options.ini");
    WriteBytes(path, kOriginal);
    IniFile ini(path);
    ini.WriteInteger("Options", "Width", 640);
    ini.WriteString("Options", "Token", "one\r\ntwo");
    ini.WriteInteger("Options", "Height", 100);
    try {
        ini.UpdateFile();
        ADD_FAILURE() << "the save did not report the value left out";
    } catch (const IniWriteError& error) {
        EXPECT_STREQ(error.what(), ("Unable to write to " + path).c_str());
    }
    EXPECT_EQ(ReadBytes(path), "[Options]\r\nWidth=640\r\n; mine\r\nHeight=100\r\n");
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"Options.ini"});
}

} // namespace

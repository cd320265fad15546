/*
 * Checks the store on big files: 200000 keys are read and two are written, a 5 MiB line holding a
 * NUL is kept byte for byte while its read is cut to kMaxIniValueLength, and a sparse file one
 * byte past kMaxIniFileSize is neither read nor replaced. Each test writes raw bytes, opens an
 * IniFile and compares the saved bytes exactly.
 */
#include "IniFile.h"
#include "StoreTestFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(IniFileLarge, TwoHundredThousandLines) {
    ScratchDir dir;
    const std::string path = dir.File("Options.ini");
    std::string before = "[Options]\r\n";
    for (int i = 0; i < 200000; ++i)
        before += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    WriteBytes(path, before);

    IniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Options", "Key199999", -1), 199999);
    EXPECT_EQ(ini.ReadInteger("Options", "Key100000", -1), 100000);
    ini.WriteInteger("Options", "Key100000", -7);
    ini.WriteInteger("Options", "New", 3);
    ini.UpdateFile();

    std::string expected = before;
    // The line breaks on both sides make the match a whole line.
    const std::string old = "\r\nKey100000=100000\r\n";
    expected.replace(expected.find(old), old.size(), "\r\nKey100000=-7\r\n");
    // The new key goes at the end of its section, which here is the end of the file.
    expected += "New=3\r\n";
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST(IniFileLarge, AMultiMegabyteLineSurvivesAndReadsCut) {
    ScratchDir dir;
    const std::string path = dir.File("Options.ini");
    std::string huge(5u << 20, 'v');
    // The NUL falls inside the cut, so the cut read must carry it through.
    huge[1000] = '\0';
    const std::string before = "[Options]\r\nHuge=" + huge + "\r\nWidth=1\r\n" + huge;
    WriteBytes(path, before);

    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("Options", "Huge", ""), huge.substr(0, kMaxIniValueLength));
    ini.WriteInteger("Options", "Width", 2);
    ini.UpdateFile();
    // Only Width's line changes; the unterminated huge tail after it is written back unchanged.
    EXPECT_EQ(ReadBytes(path), "[Options]\r\nHuge=" + huge + "\r\nWidth=2\r\n" + huge);
}

// A sparse file costs no disk space; beyond the limit the file is neither read nor replaced.
TEST(IniFileLarge, AFileBeyondTheLimitIsLeftAlone) {
    ScratchDir dir;
    const std::string path = dir.File("Options.ini");
    WriteBytes(path, "[Options]\r\nWidth=1\r\n");
    // truncate extends the file with zeros up to one byte past the limit.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kMaxIniFileSize) + 1), 0);

    IniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Options", "Width", 9), 9);
    EXPECT_THROW(
        {
            ini.WriteInteger("Options", "Width", 2);
            ini.UpdateFile();
        },
        IniWriteError);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(static_cast<std::size_t>(info.st_size), kMaxIniFileSize + 1);
    // No temporary file is left behind by the refused save.
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"Options.ini"});
}

} // namespace

/*
 * Tests that saving an IniFile changes only the bytes a key needs. A table of whole-file contents
 * before and after pins down three outcomes: a value replaced in place, a key appended at the end
 * of its section, and a section created at the end of the file. Each run writes through
 * WriteString, saves with UpdateFile, compares every byte, reads the value back through the same
 * object and checks that no other entry is left in the directory. Further tests cover a series of
 * typed writes into a fresh file, the order of a second save, and the mode bits of kept and new
 * files.
 */
#include "IniFile.h"
#include "StoreTestFiles.h"

#include <climits>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace std::string_literals;

// One table row: the file's bytes before the write, the section and key written, and the exact
// bytes expected after.
struct WriteCase {
    const char* what;
    std::optional<std::string> before; // nothing: no file yet
    const char* section;
    const char* key;
    std::string after; // the whole file after writing "640"
};

// Replacement keeps the key's spelling, the blanks around it and the line's own ending, but drops
// a trailing "; old" after the value. Appended lines always end in CR LF, even among LF lines. An
// unterminated or CR-only last line first gets CR LF. Section and key match in any case, so
// "OPTIONS"/"width" finds "[Options]"/"Width". The s literals keep embedded NUL bytes in the
// strings.
const WriteCase kWriteCases[] = {
    {"no file", std::nullopt, "Options", "Width", "[Options]\r\nWidth=640\r\n"},
    {"empty file", "", "Options", "Width", "[Options]\r\nWidth=640\r\n"},
    {"value replaced in place, spelling and blanks kept",
     "[options]\r\n  WIDTH = 500  \r\nTop=1\r\n", "Options", "Width",
     "[options]\r\n  WIDTH = 640  \r\nTop=1\r\n"},
    {"LF line ends kept", "[Options]\nWidth=500\nTop=1\n", "Options", "Width",
     "[Options]\nWidth=640\nTop=1\n"},
    {"empty value filled", "[Options]\r\nWidth=\r\n", "Options", "Width",
     "[Options]\r\nWidth=640\r\n"},
    {"only the first duplicate key", "[Options]\r\nWidth=1\r\nWidth=2\r\n", "Options", "Width",
     "[Options]\r\nWidth=640\r\nWidth=2\r\n"},
    {"unterminated last line replaced", "[Options]\r\nWidth=1", "Options", "Width",
     "[Options]\r\nWidth=640"},
    {"appended after the section's last line, before the blank line",
     "[Options]\r\nA=1\r\n\r\n[Other]\r\nB=2\r\n", "Options", "Width",
     "[Options]\r\nA=1\r\nWidth=640\r\n\r\n[Other]\r\nB=2\r\n"},
    {"appended after a closing comment", "; top\r\n[Options]\r\nA=1\r\n; note\r\n[Other]\r\n",
     "Options", "Width", "; top\r\n[Options]\r\nA=1\r\n; note\r\nWidth=640\r\n[Other]\r\n"},
    {"appended after the header of an empty section", "[Options]\r\n\r\n[Other]\r\n", "Options",
     "Width", "[Options]\r\nWidth=640\r\n\r\n[Other]\r\n"},
    {"appended with CR LF among LF lines", "[Options]\nA=1\n", "Options", "Width",
     "[Options]\nA=1\nWidth=640\r\n"},
    {"appended after an unterminated last line", "[Options]\r\nA=1", "Options", "Width",
     "[Options]\r\nA=1\r\nWidth=640\r\n"},
    {"appended after a dangling CR", "[Options]\r\nA=1\r", "Options", "Width",
     "[Options]\r\nA=1\r\nWidth=640\r\n"},
    {"appended to an unterminated header", "[Options]", "Options", "Width",
     "[Options]\r\nWidth=640\r\n"},
    {"appended to the first of duplicate sections", "[Options]\r\nA=1\r\n[Options]\r\nWidth=1\r\n",
     "Options", "Width", "[Options]\r\nA=1\r\nWidth=640\r\n[Options]\r\nWidth=1\r\n"},
    {"section created at the end", "[Other]\r\nB=2\r\n", "Options", "Width",
     "[Other]\r\nB=2\r\n[Options]\r\nWidth=640\r\n"},
    {"section created after an unterminated line", "[Other]\r\nB=2", "Options", "Width",
     "[Other]\r\nB=2\r\n[Options]\r\nWidth=640\r\n"},
    {"section created in a file without headers", "Width=5\n", "Options", "Width",
     "Width=5\n[Options]\r\nWidth=640\r\n"},
    {"section created after a byte order mark alone", "\xEF\xBB\xBF", "Options", "Width",
     "\xEF\xBB\xBF[Options]\r\nWidth=640\r\n"},
    {"value after a byte order mark replaced", "\xEF\xBB\xBF[Options]\r\nWidth=1\r\n", "Options",
     "Width", "\xEF\xBB\xBF[Options]\r\nWidth=640\r\n"},
    {"binary bytes elsewhere untouched", "\x00\xFF\r\n[Options]\r\n\x01=\x02\r\nWidth=1\n\x80\x00"s,
     "Options", "Width", "\x00\xFF\r\n[Options]\r\n\x01=\x02\r\nWidth=640\n\x80\x00"s},
    {"other sections, keys and comments untouched",
     "; settings\r\n[Before]\r\nWidth=1\r\n[Options]\r\n; size\r\nLeft=3\r\nWidth = 9 ; old\r\n"
     "Extra=x\r\n\r\n[After]\r\nWidth=2\r\n",
     "OPTIONS", "width",
     "; settings\r\n[Before]\r\nWidth=1\r\n[Options]\r\n; size\r\nLeft=3\r\nWidth = 640\r\n"
     "Extra=x\r\n\r\n[After]\r\nWidth=2\r\n"},
};

TEST(IniFileWrite, ChangesOnlyWhatTheKeyNeeds) {
    for (const WriteCase& c : kWriteCases) {
        SCOPED_TRACE(c.what);
        // A fresh directory for each case, so one case's file cannot leak into the next.
        ScratchDir dir;
        const std::string path = dir.File("Options.ini");
        // With no `before` nothing is written, so IniFile starts without any file on disk.
        if (c.before) WriteBytes(path, *c.before);
        IniFile ini(path);
        ini.WriteString(c.section, c.key, "640");
        ini.UpdateFile();
        EXPECT_EQ(ReadBytes(path), c.after);
        // Reading back through the object that saved checks that its own view agrees with the
        // bytes on disk.
        EXPECT_EQ(ini.ReadString(c.section, c.key, ""), "640");
        // A single entry means the save left no temporary or backup file beside the options file.
        EXPECT_EQ(dir.Entries(), std::set<std::string>{"Options.ini"});
    }
}

// The keys that closing the ruler writes, in that order, into a fresh file; then read back.
TEST(IniFileWrite, ASaveIntoAFreshFileReadsBack) {
    ScratchDir dir;
    const std::string path = dir.File("Options.ini");
    // The path does not exist yet, so every write below must create lines, and the first one must
    // also create the section header.
    IniFile ini(path);
    ini.WriteInteger("Options", "Orientation", 0);
    ini.WriteInteger("Options", "Left", 100);
    ini.WriteInteger("Options", "Top", -50);
    ini.WriteInteger("Options", "Width", 640);
    ini.WriteInteger("Options", "Height", 100);
    // INT_MAX and INT_MIN check that the extremes are written in full decimal, with no wrap.
    ini.WriteInteger("Options", "PreviousWidth", INT_MAX);
    ini.WriteInteger("Options", "PreviousHeight", INT_MIN);
    ini.WriteInteger("Options", "Measurement", 2);
    // Booleans are stored as 1 and 0, as the expected bytes show.
    ini.WriteBool("Options", "AlwaysOnTop", true);
    ini.WriteBool("Options", "ShowMagnifier", false);
    ini.WriteString("Options", "Color", "$00C0FFFF");
    ini.WriteInteger("Options", "Transparency", 20);
    ini.UpdateFile();

    // Lines follow the order of the write calls, under a single "[Options]" header.
    EXPECT_EQ(ReadBytes(path), "[Options]\r\nOrientation=0\r\nLeft=100\r\nTop=-50\r\nWidth=640\r\n"
                               "Height=100\r\nPreviousWidth=2147483647\r\n"
                               "PreviousHeight=-2147483648\r\nMeasurement=2\r\nAlwaysOnTop=1\r\n"
                               "ShowMagnifier=0\r\nColor=$00C0FFFF\r\nTransparency=20\r\n");
    EXPECT_EQ(ini.ReadInteger("Options", "Top", 0), -50);
    EXPECT_EQ(ini.ReadInteger("Options", "PreviousWidth", 0), INT_MAX);
    EXPECT_EQ(ini.ReadInteger("Options", "PreviousHeight", 0), INT_MIN);
    EXPECT_TRUE(ini.ReadBool("Options", "AlwaysOnTop", false));
    EXPECT_FALSE(ini.ReadBool("Options", "ShowMagnifier", true));
    EXPECT_EQ(ini.ReadString("Options", "Color", ""), "$00C0FFFF");
}

// Existing keys keep their place in the file rather than following the order of the write calls.
// The foreign "Mine" line survives, and only the new key Left goes to the end.
TEST(IniFileWrite, ASecondSaveKeepsTheFileOrderAndForeignLines) {
    ScratchDir dir;
    const std::string path = dir.File("Options.ini");
    WriteBytes(path, "[Options]\r\nColor=clRed\r\nMine=keep me\r\nWidth=1\r\n");
    IniFile ini(path);
    ini.WriteInteger("Options", "Width", 800);
    ini.WriteString("Options", "Color", "clBlue");
    ini.WriteInteger("Options", "Left", 4);
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(path),
              "[Options]\r\nColor=clBlue\r\nMine=keep me\r\nWidth=800\r\nLeft=4\r\n");
}

TEST(IniFileWrite, KeepsThePermissionsOfAnExistingFile) {
    ScratchDir dir;
    const std::string path = dir.File("Options.ini");
    // The same file is rewritten for each mode. chmod fixes the mode before each round, so the
    // check always compares against the mode just set.
    for (mode_t mode : {0600, 0640, 0664}) {
        SCOPED_TRACE(mode);
        WriteBytes(path, "[Options]\r\nWidth=1\r\n");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        IniFile ini(path);
        ini.WriteInteger("Options", "Width", 2);
        ini.UpdateFile();
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        // Masking with 07777 also compares the setuid, setgid and sticky bits, not just the
        // permission bits.
        EXPECT_EQ(info.st_mode & 07777, mode);
    }
}

TEST(IniFileWrite, ANewFileFollowsTheUmask) {
    ScratchDir dir;
    const std::string path = dir.File("Options.ini");
    // umask returns the previous mask, which is restored right after the save so later tests are
    // unaffected.
    const mode_t old = ::umask(027);
    IniFile ini(path);
    ini.WriteInteger("Options", "Width", 2);
    ini.UpdateFile();
    ::umask(old);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // 0640 is 0666 with the 027 mask cleared: no group write and nothing for others.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

} // namespace

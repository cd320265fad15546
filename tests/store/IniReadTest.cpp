/*
 * Checks how IniFile finds and converts values. ReadValue gives the raw value or nullopt under the
 * line rules, and ReadString, ReadInteger and ReadBool apply defaults and conversions on top of
 * it. Each case writes raw bytes into one scratch file and opens a fresh IniFile, because the
 * store reads the file only when it is made. Tables drive the tests, and SCOPED_TRACE names the
 * failing case.
 */
#include "IniFile.h"
#include "StoreTestFiles.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

// Use nullopt when the key is not found at all, and "" for a key that is present with an empty
// value.
struct ReadCase {
    const char* what;
    std::string file;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

// Per these cases, names match in any case, and blanks are trimmed around keys, values and headers
// but kept inside a value. The first '=' splits the line, and the first duplicate key wins. Only
// the first of duplicate sections is searched. Lines starting with ';' are skipped, and keys
// before any header belong to no section. A byte order mark and binary bytes do not stop parsing.
const ReadCase kReadCases[] = {
    {"CR LF lines", "[Options]\r\nWidth=640\r\nTop=5\r\n", "Options", "Top", "5"},
    {"LF lines", "[Options]\nWidth=640\nTop=5\n", "Options", "Width", "640"},
    {"names in any case", "[oPTIONs]\r\nwIDTH=640\r\n", "Options", "WIDTH", "640"},
    {"blanks around key and value", "[Options]\r\n \tWidth \t=  6 4 0 \t\r\n", "Options", "Width",
     "6 4 0"},
    {"blanks around the header", "  [ Options ]  \r\nWidth=1\r\n", "Options", "Width", "1"},
    {"text after the header", "[Options] ; main\r\nWidth=1\r\n", "Options", "Width", "1"},
    {"empty value", "[Options]\r\nWidth=\r\n", "Options", "Width", ""},
    {"value holding =", "[Options]\r\nColor==x=\r\n", "Options", "Color", "=x="},
    {"last line unterminated", "[Options]\r\nWidth=7", "Options", "Width", "7"},
    {"dangling CR at the end", "[Options]\r\nWidth=7\r", "Options", "Width", "7"},
    {"byte order mark", "\xEF\xBB\xBF[Options]\r\nWidth=3\r\n", "Options", "Width", "3"},
    {"first of duplicate keys", "[Options]\r\nWidth=1\r\nwidth=2\r\n", "Options", "Width", "1"},
    {"first of duplicate sections", "[Options]\r\nWidth=1\r\n[Options]\r\nWidth=2\r\n", "Options",
     "Width", "1"},
    {"key only in a later duplicate section", "[Options]\r\nA=1\r\n[options]\r\nWidth=2\r\n",
     "Options", "Width", std::nullopt},
    {"key in another section", "[Other]\r\nWidth=1\r\n[Options]\r\nTop=2\r\n", "Options", "Width",
     std::nullopt},
    {"section ends at the next header", "[Options]\r\nTop=2\r\n[Other]\r\nWidth=1\r\n", "Options",
     "Width", std::nullopt},
    {"comment line", "[Options]\r\n;Width=1\r\n  ; Width=2\r\nWidth=3\r\n", "Options", "Width",
     "3"},
    {"no section header", "Width=1\r\nTop=2\r\n", "Options", "Width", std::nullopt},
    {"key before the first header", "Width=1\r\n[Options]\r\nTop=2\r\n", "Options", "Width",
     std::nullopt},
    {"header without ]", "[Options\r\nWidth=1\r\n", "Options", "Width", std::nullopt},
    {"missing section", "[Other]\r\nA=1\r\n", "Options", "A", std::nullopt},
    {"empty file", "", "Options", "Width", std::nullopt},
    {"binary bytes around", "\x00\xFF\x01\r\n[Options]\r\n\x80\x00=\x7F\r\nWidth=9\r\n\x00"s,
     "Options", "Width", "9"},
    {"binary bytes in a value", "[Options]\r\nA=\x01\x00\xFE\r\n"s, "Options", "A",
     "\x01\x00\xFE"s},
    {"NUL in a key name", "[Options]\r\nWid\0th=1\r\nWidth=2\r\n"s, "Options", "Width", "2"},
};

TEST(IniFileRead, FindsValuesByTheLineRules) {
    ScratchDir dir;
    const std::string path = dir.File("Options.ini");
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.file);
        // A new IniFile for each case, since the reading happens when it is made.
        EXPECT_EQ(IniFile(path).ReadValue(c.section, c.key), c.expected);
    }
}

TEST(IniFileRead, MissingFileGivesEveryDefault) {
    ScratchDir dir;
    const IniFile ini(dir.File("Options.ini"));
    EXPECT_EQ(ini.ReadString("Options", "Color", "clWhite"), "clWhite");
    EXPECT_EQ(ini.ReadInteger("Options", "Width", 500), 500);
    EXPECT_TRUE(ini.ReadBool("Options", "AlwaysOnTop", true));
    EXPECT_FALSE(ini.ReadBool("Options", "AlwaysOnTop", false));
    // A path under a missing folder reads like a missing file.
    EXPECT_EQ(IniFile(dir.File("no/such/dir/Options.ini")).ReadInteger("Options", "A", -3), -3);
}

// The file is read once, when the store is made: every key comes from that one reading.
TEST(IniFileRead, AllKeysComeFromOneReading) {
    ScratchDir dir;
    const std::string path = dir.File("Options.ini");
    WriteBytes(path, "[Options]\r\nWidth=1\r\nTop=1\r\n");
    const IniFile ini(path);
    // Rewriting the file after the store is made leaves its reads unchanged.
    WriteBytes(path, "[Options]\r\nWidth=2\r\nTop=2\r\n");
    EXPECT_EQ(ini.ReadInteger("Options", "Width", 0), 1);
    EXPECT_EQ(ini.ReadInteger("Options", "Top", 0), 1);
    EXPECT_EQ(IniFile(path).ReadInteger("Options", "Width", 0), 2);
}

TEST(IniFileRead, ValuesAreCutAfter2047Characters) {
    ScratchDir dir;
    const std::string path = dir.File("Options.ini");
    // The lengths straddle the cut on both sides, from empty up to far beyond it.
    for (std::size_t length : {0u, 1u, 2046u, 2047u, 2048u, 100000u}) {
        SCOPED_TRACE(length);
        std::string value;
        for (std::size_t i = 0; i < length; ++i)
            value += char('a' + i % 26);
        WriteBytes(path, "[Options]\r\nLong=" + value + "\r\nAfter=1\r\n");
        const IniFile ini(path);
        EXPECT_EQ(ini.ReadString("Options", "Long", "default"),
                  value.substr(0, kMaxIniValueLength));
        // Our own values that must come back as written are read whole.
        EXPECT_EQ(ini.ReadWholeString("Options", "Long", "default"), value);
        // The key after the long line is still found, so an overlong value does not swallow the
        // next line.
        EXPECT_EQ(ini.ReadInteger("Options", "After", 0), 1);
    }
    EXPECT_EQ(IniFile(path).ReadWholeString("Options", "Missing", "default"), "default");
}

struct IntegerValueCase {
    const char* stored;
    std::int32_t expected; // with the default 77
};

// Accepts decimal with blanks, 0x hex and $ hex; $FFFFFFFF wraps to -1 as a 32-bit value. Empty
// text, trailing letters, or 2147483648, one past the int32 range, give the default.
const IntegerValueCase kIntegerValueCases[] = {
    {"640", 640}, {" -5 ", -5}, {"0x14", 20}, {"$FFFFFFFF", -1},
    {"", 77},     {"abc", 77},  {"12px", 77}, {"2147483648", 77},
};

TEST(IniFileRead, ReadIntegerFallsBackToTheDefault) {
    ScratchDir dir;
    const std::string path = dir.File("Options.ini");
    for (const IntegerValueCase& c : kIntegerValueCases) {
        SCOPED_TRACE(std::string("stored \"") + c.stored + "\"");
        WriteBytes(path, std::string("[Options]\r\nWidth=") + c.stored + "\r\n");
        EXPECT_EQ(IniFile(path).ReadInteger("Options", "Width", 77), c.expected);
    }
}

struct BoolValueCase {
    const char* stored;
    bool withDefaultTrue;
    bool withDefaultFalse;
};

// A parsed nonzero integer is true and zero is false. Text that does not parse as an integer gives
// the default, so "true" reads false when the default is false.
const BoolValueCase kBoolValueCases[] = {
    {"1", true, true},      {"7", true, true},     {"-1", true, true},    {"0", false, false},
    {"$0", false, false},   {"0x0", false, false}, {"true", true, false}, {"yes", true, false},
    {"false", true, false}, {"no", true, false},   {"", true, false},
};

TEST(IniFileRead, ReadBoolIsAnIntegerWithDefaultOneOrZero) {
    ScratchDir dir;
    const std::string path = dir.File("Options.ini");
    for (const BoolValueCase& c : kBoolValueCases) {
        SCOPED_TRACE(std::string("stored \"") + c.stored + "\"");
        WriteBytes(path, std::string("[Options]\r\nShowMagnifier=") + c.stored + "\r\n");
        const IniFile ini(path);
        EXPECT_EQ(ini.ReadBool("Options", "ShowMagnifier", true), c.withDefaultTrue);
        EXPECT_EQ(ini.ReadBool("Options", "ShowMagnifier", false), c.withDefaultFalse);
    }
}

} // namespace

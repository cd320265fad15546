/*
 * Tests ReadFileVersionString on real files, and checks that it gives an empty string whenever no
 * valid version can be read. The running test executable must yield its configured version.
 * Ordinary files, a directory, a missing path and device files must yield nothing. The DamagedCopy
 * fixture reads the executable's bytes, finds its own version block and writes altered copies into
 * a scratch directory. Truncated or corrupted copies must then yield nothing.
 */
#include "StoreTestFiles.h"
#include "VersionBlock.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// This executable carries a block configured with the test version 9.8.7.6.
constexpr const char* kSelf = "/proc/self/exe";
// The version is seven characters, the length compared when the block is searched for.
constexpr const char* kTestVersion = "9.8.7.6";

TEST(VersionFile, ReadsTheRunningExecutablesVersion) {
    EXPECT_EQ(ReadFileVersionString(kSelf), kTestVersion);
}

TEST(VersionFile, FilesWithoutVersionDataGiveNothing) {
    ScratchDir dir;
    // A copied system executable is still ELF but, as this test expects, carries no version data.
    std::filesystem::copy_file("/bin/true", dir.File("true"));
    WriteBytes(dir.File("text"), "FileVersion=1.0.0.0\n");
    WriteBytes(dir.File("empty"), "");
    ::mkdir(dir.File("directory").c_str(), 0755);
    for (const std::string& path :
         {dir.File("true"), dir.File("text"), dir.File("empty"), dir.File("directory"),
          dir.File("missing"), std::string("/dev/null"), std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        // /dev/zero never ends, so returning "" for it shows the read stops on its own.
        EXPECT_EQ(ReadFileVersionString(path), "");
    }
}

class DamagedCopy : public ::testing::Test {
protected:
    void SetUp() override {
        self_ = ReadBytes(kSelf);
        // The block starts with the magic, format 1 and one translation, and holds the test
        // version at offset 43. Other blocks (the unit tests' own) carry other versions; debug
        // information may hold a second copy further on, and damaging that one would change
        // nothing, which the damage tests would show.
        std::string needle(reinterpret_cast<const char*>(kVersionBlockMagic), 4);
        // After the 4 magic bytes come 1, 0 and 1, 0: format 1 and one translation, each
        // little-endian 16-bit.
        needle += std::string{'\x01', '\x00', '\x01', '\x00'};
        // Every match is tried, because other blocks begin with the same bytes but hold other
        // versions.
        for (std::size_t at = self_.find(needle); at != std::string::npos;
             at = self_.find(needle, at + 1)) {
            // Offset 43 is where the first value starts, right after its length at 41-42.
            if (self_.compare(at + 43, 7, kTestVersion) == 0) {
                blockAt_ = at;
                return;
            }
        }
        // SetUp fails the test when no block holds the test version, so no damage test runs
        // against blockAt_ of 0.
        FAIL() << "the test version block is not in the executable";
    }

    // Writes the bytes to a file and reads the version back, so every case goes through the same
    // file path.
    std::string VersionOf(const std::string& bytes) {
        const std::string path = dir_.File("copy");
        WriteBytes(path, bytes);
        return ReadFileVersionString(path);
    }

    ScratchDir dir_;
    std::string self_;
    std::size_t blockAt_ = 0;
};

TEST_F(DamagedCopy, AnIntactCopyStillReads) {
    EXPECT_EQ(VersionOf(self_), kTestVersion);
}

TEST_F(DamagedCopy, TruncatedCopiesGiveNothing) {
    const std::size_t size = self_.size();
    // blockAt_ + 8 cuts the copy inside the block's header. size - 1 drops only the last byte.
    for (std::size_t length :
         {std::size_t(0), std::size_t(4), std::size_t(16), std::size_t(52), std::size_t(63),
          std::size_t(64), std::size_t(4096), blockAt_ + 8, size / 2, size - 64, size - 1}) {
        SCOPED_TRACE(length);
        EXPECT_EQ(VersionOf(self_.substr(0, length)), "");
    }
}

struct CopyDamage {
    const char* what;
    bool inBlock; // else in the ELF file header
    std::size_t offset;
    std::string bytes;
};

const CopyDamage kCopyDamages[] = {
    {"block magic", true, 0, "X"},
    {"block format", true, 4, std::string("\x09\x00", 2)},
    {"translation count", true, 6, "\xFF\xFF"},
    {"block size", true, 8, "\xFF\xFF\xFF\x7F"},
    {"table count", true, 16, "\xFF\xFF"},
    {"pair count", true, 26, "\xFF\xFF"},
    {"name length", true, 28, "\xFF\xFF"},
    {"version length", true, 41, "\xFF\xFF"},
    {"first translation", true, 12, std::string("\x07\x04\xB0\x04", 4)},
    {"section table offset", false, 40, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F"},
    {"section entry size", false, 58, std::string("\x08\x00", 2)},
    {"section count", false, 60, "\xFF\xFF"},
    {"names index", false, 62, "\xFE\xFF"},
};

TEST_F(DamagedCopy, CorruptedCopiesGiveNothing) {
    for (const CopyDamage& c : kCopyDamages) {
        SCOPED_TRACE(c.what);
        std::string copy = self_;
        // Block fields are counted from the block found in SetUp, and ELF header fields from the
        // start of the file.
        copy.replace((c.inBlock ? blockAt_ : 0) + c.offset, c.bytes.size(), c.bytes);
        EXPECT_EQ(VersionOf(copy), "");
    }
}

} // namespace

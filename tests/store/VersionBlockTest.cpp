/*
 * Tests the version block at compile time and at run time. BuildVersionBlock packs string tables
 * into a fixed-size byte array, sized beforehand by VersionBlockSize. FindVersionString then looks
 * up a name in the first translation's table only, matches the name in any case, and gives nullopt
 * for a missing name or any malformed field. The ELF tests wrap a block in an image from
 * BuildElfImage and recover it with ReadElfSection over a MemoryByteSource, capped at 4096 bytes.
 * Damaged headers and damaged fields must all be refused.
 */
#include "VersionBlock.h"
#include "ElfImage.h"
#include "ElfSection.h"

#include <gtest/gtest.h>

namespace {

// The empty Comments value checks that a zero-length string is found as "" and not as missing.
constexpr VersionString kGermanStrings[] = {{"FileVersion", "2.0"}, {"Comments", ""}};
constexpr VersionString kEnglishStrings[] = {{"FileVersion", "1.0"},
                                             {"ProductName", "Tessery Screen Ruler"}};
// Both tables hold FileVersion with different values, and only the second holds ProductName. This
// tells apart a lookup that uses the first table from one that searches every table.
constexpr VersionStringTable kTwoTables[] = {{0x0407, 0x04B0, kGermanStrings},
                                             {0x0409, 0x04E4, kEnglishStrings}};
// VersionBlockSize runs at compile time to give the array length, so the block is a constant of
// exactly its encoded size.
constexpr auto kTwoTableBlock = BuildVersionBlock<VersionBlockSize(kTwoTables)>(kTwoTables);

constexpr VersionStringTable kOneTable[] = {{0x0409, 0x04E4, kEnglishStrings}};
constexpr auto kOneTableBlock = BuildVersionBlock<VersionBlockSize(kOneTable)>(kOneTable);

struct LookupCase {
    const char* what;
    std::span<const unsigned char> block;
    const char* name;
    std::optional<std::string> expected;
};

const LookupCase kLookupCases[] = {
    {"first translation's table", kTwoTableBlock, "FileVersion", "2.0"},
    {"names in any case", kTwoTableBlock, "fileVERSION", "2.0"},
    {"empty value", kTwoTableBlock, "Comments", ""},
    {"only the first translation counts", kTwoTableBlock, "ProductName", std::nullopt},
    {"single table", kOneTableBlock, "ProductName", "Tessery Screen Ruler"},
    {"missing name", kOneTableBlock, "CompanyName", std::nullopt},
};

TEST(VersionBlock, LooksUpTheFirstTranslationsStrings) {
    for (const LookupCase& c : kLookupCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FindVersionString(c.block, c.name), c.expected);
    }
}

// The 100 trailing bytes must not matter, so the lookup is bounded by the block's own size field
// rather than by the span.
TEST(VersionBlock, IgnoresBytesAfterTheBlock) {
    std::vector<unsigned char> padded(kOneTableBlock.begin(), kOneTableBlock.end());
    padded.resize(padded.size() + 100, 0xEE);
    EXPECT_EQ(FindVersionString(padded, "FileVersion"), "1.0");
}

// Every prefix, from empty up to one byte short, must be refused.
TEST(VersionBlock, EveryTruncationIsRefused) {
    for (std::size_t length = 0; length < kTwoTableBlock.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_EQ(FindVersionString(std::span(kTwoTableBlock).first(length), "FileVersion"),
                  std::nullopt);
    }
}

struct DamageCase {
    const char* what;
    std::size_t offset;
    std::vector<unsigned char> bytes;
};

// Offsets into kOneTableBlock: header 0-11, translation 12-15, table count 16-17, table key
// 18-25, pair count 26-27, then "FileVersion" with its length at 28-29 and its value's at 41-42,
// "ProductName" with its value's length at 59-60; 81 bytes in all.
static_assert(kOneTableBlock.size() == 81);
// "Block size cutting the last value" sets the size to 60, below ProductName's value length field
// at 59-60, so the size no longer covers the last value. "Damage after the wanted string" breaks
// only ProductName's value length. FileVersion comes first, so this shows the whole block is
// checked before any lookup succeeds.
const DamageCase kDamageCases[] = {
    {"magic", 0, {'X'}},
    {"format", 4, {2, 0}},
    {"no translation", 6, {0, 0}},
    {"too many translations", 6, {0xFF, 0xFF}},
    {"block size beyond the bytes", 8, {0xFF, 0xFF, 0xFF, 0xFF}},
    {"block size below the header", 8, {5, 0, 0, 0}},
    {"block size cutting the last value", 8, {60, 0, 0, 0}},
    {"translation without a table", 12, {0x07, 0x04}},
    {"too many tables", 16, {0xFF, 0xFF}},
    {"too many pairs", 26, {0xFF, 0xFF}},
    {"name length beyond the block", 28, {0xFF, 0xFF}},
    {"value length beyond the block", 41, {0xFF, 0xFF}},
    {"value length one short", 41, {2, 0}},
    {"damage after the wanted string", 59, {19, 0}},
};

TEST(VersionBlock, DamagedFieldsAreRefused) {
    for (const DamageCase& c : kDamageCases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> block(kOneTableBlock.begin(), kOneTableBlock.end());
        // Each case overwrites its bytes at its offset in a fresh copy of the intact block, so
        // only one field is damaged at a time.
        std::copy(c.bytes.begin(), c.bytes.end(), block.begin() + std::ptrdiff_t(c.offset));
        EXPECT_EQ(FindVersionString(block, "FileVersion"), std::nullopt);
    }
}

// Covers all four pairs of 32/64-bit class and little/big byte order.
TEST(ElfSection, FindsTheSectionInEveryClassAndByteOrder) {
    for (bool is64 : {false, true}) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::string(is64 ? "ELF64" : "ELF32") + (bigEndian ? " MSB" : " LSB"));
            const ElfImage image =
                BuildElfImage({is64, bigEndian}, VersionSectionName, kOneTableBlock);
            const auto section =
                ReadElfSection(MemoryByteSource(image.bytes), VersionSectionName, 4096);
            ASSERT_TRUE(section.has_value());
            EXPECT_EQ(FindVersionString(*section, "FileVersion"), "1.0");
        }
    }
}

// The names are one character short, one extra, and in other case. Only an exact, case-sensitive
// match counts.
TEST(ElfSection, NamesMustMatchWhole) {
    for (const char* stored : {".tessery_versio", ".tessery_version2", ".TESSERY_VERSION"}) {
        SCOPED_TRACE(stored);
        const ElfImage image = BuildElfImage({}, stored, kOneTableBlock);
        EXPECT_EQ(ReadElfSection(MemoryByteSource(image.bytes), VersionSectionName, 4096),
                  std::nullopt);
    }
}

// File header offsets follow the ELF64 layout: 40 is the section table offset, 58 the entry size,
// 60 the entry count and 62 the names index. Section header offsets are 0 for the name, 4 for the
// type (8 is a section with no file contents), 24 for the offset and 32 for the size. The size
// bytes 0x01, 0x10 read little-endian as 0x1001, which is 4097, one over the 4096 limit.
struct HeaderDamageCase {
    const char* what;
    bool inSectionHeader; // else in the file header
    std::size_t offset;
    std::vector<unsigned char> bytes;
};

// ELF64, little-endian.
const HeaderDamageCase kHeaderDamageCases[] = {
    {"not ELF", false, 1, {'X'}},
    {"unknown class", false, 4, {3}},
    {"unknown byte order", false, 5, {0}},
    {"table offset beyond the file", false, 40, {0, 0, 0, 0, 0, 0, 0, 0x80}},
    {"table offset zero", false, 40, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"entries too small", false, 58, {16, 0}},
    {"too many entries", false, 60, {0xFE, 0xFF}},
    {"names index out of range", false, 62, {3, 0}},
    {"section name beyond the names", true, 0, {0xFF, 0xFF, 0, 0}},
    {"section without file contents", true, 4, {8, 0, 0, 0}},
    {"section offset beyond the file", true, 24, {0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"section size beyond the file", true, 32, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"section larger than allowed", true, 32, {0x01, 0x10, 0, 0, 0, 0, 0, 0}},
};

TEST(ElfSection, DamagedHeadersAreRefused) {
    for (const HeaderDamageCase& c : kHeaderDamageCases) {
        SCOPED_TRACE(c.what);
        ElfImage image = BuildElfImage({}, VersionSectionName, kOneTableBlock);
        // Section header fields are counted from where BuildElfImage placed the header, and file
        // header fields from byte 0.
        const std::size_t at = (c.inSectionHeader ? image.sectionHeaderOffset : 0) + c.offset;
        std::copy(c.bytes.begin(), c.bytes.end(), image.bytes.begin() + std::ptrdiff_t(at));
        EXPECT_EQ(ReadElfSection(MemoryByteSource(image.bytes), VersionSectionName, 4096),
                  std::nullopt);
    }
}

} // namespace

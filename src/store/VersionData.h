// The program file's version data: a small block that the build places in an ELF section of its
// own, holding translation entries and string tables such as "FileVersion".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The ELF section that carries the block.
inline constexpr const char* VersionSectionName = ".tessery_version";

// The block. Integers are little-endian and packed without alignment; the reader checks every
// length against the block size, and the block size against the section.
//
//   offset  bytes  field
//   0       4      magic "TSVI"
//   4       2      format, 1
//   6       2      translation count n, at most kMaxVersionTranslations
//   8       4      block size, from the magic to the end of the last table; at most
//                  kMaxVersionBlockSize. Bytes of the section past it are ignored.
//   12      4 * n  translations: low 16 bits the language id, high 16 bits the code page
//   ...     2      string table count, at most kMaxVersionTables
//   then each string table:
//           8      its translation as "LLLLCCCC": language then code page, uppercase hex digits
//           2      pair count, at most kMaxVersionStrings
//           then each pair: 2 name length, the name, 2 value length, the value (no terminators)
//
// The reader takes the first translation, forms its eight digits and looks the name up in the
// table with those digits; table digits and names compare without regard to ASCII case.
inline constexpr unsigned char kVersionBlockMagic[4] = {'T', 'S', 'V', 'I'};
inline constexpr std::uint16_t kVersionBlockFormat = 1;
inline constexpr std::size_t kVersionBlockHeaderSize = 12;
inline constexpr std::size_t kMaxVersionBlockSize = 64 * 1024;
inline constexpr std::size_t kMaxVersionTranslations = 16;
inline constexpr std::size_t kMaxVersionTables = 16;
inline constexpr std::size_t kMaxVersionStrings = 256;

// The "FileVersion" string of the first translation of the file at `path`; empty when the file
// cannot be read, has no version data, or the data is damaged.
std::string ReadFileVersionString(const std::string& path);

// The string `name` of the first translation in a block; nothing when the block is damaged, has no
// translation, or lacks the table or the name.
std::optional<std::string> FindVersionString(std::span<const unsigned char> block,
                                             std::string_view name);

// The options file store: INI text read and written at once, foreign content kept byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "FileAccess.h"

// Values are read up to this many characters.
inline constexpr std::size_t kMaxIniValueLength = 2047;
// A larger file is far beyond anything the program writes; it reads as unreadable (defaults) and
// is never rewritten, so nothing in it is lost.
inline constexpr std::size_t kMaxIniFileSize = 64u << 20;

// Raised when a key cannot be written; what() is "Unable to write to <full path>".
class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const std::string& path);
};

// The file is read once, when the store is made, after what saves that died half way left is
// finished or removed (RecoverInterruptedSave); reads and writes then work on that text, and
// UpdateFile() saves every write at once (FileAccess.h has the rules: links written through,
// read-only files refused, mode and owner kept, never seen half written). Section and key names
// match without regard to ASCII case; values are read up to 2047 characters. A write replaces the
// value in place or appends the key at the end of its section, creating file and section as
// needed. Lines end in CR LF when written; LF and CR LF are both read. IniText.h has the line
// rules.
//
// A write that would change the file's structure (see IsWritableIniEntry) is left out, and the
// other writes are still saved: UpdateFile() saves them and then throws IniWriteError. A write
// to a file that exists but cannot be read throws it at once, and a file that cannot be saved
// throws it from UpdateFile(); then the file stays as it was.
class IniFile {
public:
    explicit IniFile(std::string path);

    std::optional<std::string> ReadValue(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
    // The whole value, however long, for values of our own that must come back as written.
    std::string ReadWholeString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // Saves the writes made so far in one go; nothing happens when there were none. Throws after
    // saving when a write was left out.
    void UpdateFile();

private:
    std::string path_;
    FileContents file_;
    bool changed_ = false;
    bool refused_ = false;
};

// The options file store: INI text read and written at once, foreign content kept byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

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

// Every read opens and parses the file, every write rewrites it (atomically: a temporary file
// beside it, then a rename), so there is no cache and no save step. Section and key names match
// without regard to ASCII case; values are read up to 2047 characters. A write replaces the value
// in place or appends the key at the end of its section, creating file and section as needed.
// Lines end in CR LF when written; LF and CR LF are both read. IniText.h has the line rules.
//
// A write that cannot be done throws IniWriteError and leaves the file as it was. That includes a
// name or value that would change the file's structure (see IsWritableIniEntry).
class IniFile {
public:
    explicit IniFile(std::string path);

    const std::string& FileName() const { return path_; }

    std::optional<std::string> ReadValue(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

private:
    std::string path_;
};

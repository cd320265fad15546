/*
 * Reads and writes the options file by going to disk on every call. ReadValue reads the whole file
 * through ReadWholeFile and looks the key up with FindIniValue; the typed readers build on it and
 * fall back to their defaults. WriteString reads the current text, plans and applies one edit, and
 * replaces the file atomically, throwing IniWriteError at each step that fails. The integer and
 * bool writers go through WriteString.
 */
#include "IniFile.h"

#include "FileAccess.h"
#include "IniText.h"
#include "TextForms.h"

IniWriteError::IniWriteError(const std::string& path)
    : std::runtime_error("Unable to write to " + path) {}

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

std::optional<std::string> IniFile::ReadValue(std::string_view section,
                                              std::string_view key) const {
    const FileContents file = ReadWholeFile(path_, kMaxIniFileSize);
    if (file.status != FileContents::Status::Read) return std::nullopt;
    const auto value = FindIniValue(file.bytes, section, key);
    if (!value) return std::nullopt;
    // Longer values are cut, not refused: a 3000-character value reads as its first 2047.
    return std::string(value->substr(0, kMaxIniValueLength));
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    auto value = ReadValue(section, key);
    return value ? std::move(*value) : std::string(defaultValue);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
    const auto value = ReadValue(section, key);
    if (!value) return defaultValue;
    // Text that does not parse as an integer gives the default, just as a missing key does.
    return ParseIniInteger(*value).value_or(defaultValue);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
    // The default goes in as 1 or 0, so a missing or unparsable key returns defaultValue, and any
    // nonzero number, such as "2", reads as true.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    if (!IsWritableIniEntry(section, key, value)) throw IniWriteError(path_);
    // A file that exists but cannot be read must not be replaced by one holding only this key.
    const FileContents file = ReadWholeFile(path_, kMaxIniFileSize);
    if (file.status == FileContents::Status::Failed) throw IniWriteError(path_);

    // For a Missing file the bytes are empty, so the edit builds the file from nothing.
    const std::string updated =
        ApplyIniEdit(file.bytes, PlanIniWrite(file.bytes, section, key, value));
    // A result the reader would refuse as too large is never written.
    if (updated.size() > kMaxIniFileSize) throw IniWriteError(path_);
    const bool existed = file.status == FileContents::Status::Read;
    // A new file gets no mode here, so the umask decides its permissions.
    if (!ReplaceFileAtomically(path_, updated, existed ? &file.mode : nullptr))
        throw IniWriteError(path_);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

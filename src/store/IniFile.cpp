#include "IniFile.h"

#include "IniText.h"
#include "TextForms.h"

#include <utility>

IniWriteError::IniWriteError(const std::string& path)
    : std::runtime_error("Unable to write to " + path) {}

namespace {

// Before the first read: a save that died half way is finished or tidied away at the next start.
std::string Recovered(std::string path) {
    RecoverInterruptedSave(path);
    return path;
}

} // namespace

IniFile::IniFile(std::string path)
    : path_(Recovered(std::move(path))), file_(ReadWholeFile(path_, kMaxIniFileSize)) {}

std::optional<std::string> IniFile::ReadValue(std::string_view section,
                                              std::string_view key) const {
    if (file_.status == FileContents::Status::Failed) return std::nullopt;
    const auto value = FindIniValue(file_.bytes, section, key);
    if (!value) return std::nullopt;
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
    return ParseIniInteger(*value).value_or(defaultValue);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

std::string IniFile::ReadWholeString(std::string_view section, std::string_view key,
                                     std::string_view defaultValue) const {
    if (file_.status == FileContents::Status::Failed) return std::string(defaultValue);
    return std::string(FindIniValue(file_.bytes, section, key).value_or(defaultValue));
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    // A file that exists but cannot be read must not be replaced by one holding only these keys.
    if (file_.status == FileContents::Status::Failed) throw IniWriteError(path_);
    // One value that cannot be written costs only itself: the others are still saved.
    if (!IsWritableIniEntry(section, key, value)) {
        refused_ = true;
        return;
    }
    // Edited where it stands: only the bytes after the value move.
    const IniEdit edit = PlanIniWrite(file_.bytes, section, key, value);
    file_.bytes.replace(edit.offset, edit.length, edit.replacement);
    changed_ = true;
}

void IniFile::UpdateFile() {
    if (changed_) {
        if (file_.bytes.size() > kMaxIniFileSize || !SaveFileContents(path_, file_.bytes))
            throw IniWriteError(path_);
        changed_ = false;
    }
    if (std::exchange(refused_, false)) throw IniWriteError(path_);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

// INI text held in memory: finding a value and planning the smallest edit that sets one. IniFile
// puts the file around it; the fuzzer drives it directly.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Line rules shared by reading and writing:
// - lines end in LF; one CR before the LF (or at the very end of the text) belongs to the ending;
// - a UTF-8 byte order mark at the start of the text is skipped;
// - a section header is a line whose first non-blank byte is '[' and which holds a ']'; the name is
//   the text between them without surrounding blanks, anything after the ']' is ignored;
// - a key line is any other line inside a section that holds '=' and whose first non-blank byte is
//   not ';'; key and value are the text before and after the first '=', without surrounding
//   blanks;
// - blanks are spaces and tabs; lines before the first header belong to no section;
// - only the first section of a name counts, and in it only the first line of a key.

// The value of `key` in `section`, or nothing when either is missing. Untruncated.
std::optional<std::string_view> FindIniValue(std::string_view text, std::string_view section,
                                             std::string_view key);

// Replacing `length` bytes at `offset` with `replacement` turns the old text into the new one.
struct IniEdit {
    std::size_t offset = 0;
    std::size_t length = 0;
    std::string replacement;
};

// The edit that sets `key` in `section` to `value`:
// - an existing key has just its value's bytes replaced, so its spelling, its blanks and its line
//   ending stay;
// - a new key goes right after the section's last non-blank line (comments count), so blank lines
//   that separate it from the next section stay in place;
// - a missing section is added at the end of the text, headed "[section]".
// New lines end in CR LF; an unterminated last line gets its ending first.
IniEdit PlanIniWrite(std::string_view text, std::string_view section, std::string_view key,
                     std::string_view value);

std::string ApplyIniEdit(std::string_view text, const IniEdit& edit);

// Whether writing would keep the text's structure and read back as written: no line break
// anywhere; names non-empty, without blanks at their ends, '=' or ']'; a key not starting with
// '[' or ';'. Blanks at the ends of a value are kept in the file but not read back.
bool IsWritableIniEntry(std::string_view section, std::string_view key, std::string_view value);

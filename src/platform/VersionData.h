// The program file's version data: a small block that the build places in an ELF section of its
// own, holding translation entries and string tables such as "FileVersion".
#pragma once

#include <string>

// The ELF section that carries the block.
inline constexpr const char* VersionSectionName = ".tessery_version";

// The "FileVersion" string of the first translation of the file at `path`; empty when the file
// cannot be read, has no version data, or the data is damaged.
std::string ReadFileVersionString(const std::string& path);

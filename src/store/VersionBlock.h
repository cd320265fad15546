// Builds the version data block at compile time, so that the executable carries it as plain bytes
// in its own section. Used by VersionDataBlock.cpp.in; the layout is described in VersionData.h.
#pragma once

#include "VersionData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

struct VersionString {
    std::string_view name;
    std::string_view value;
};

// One string table; each table also gives one translation entry, in the same order, so the first
// table is the one that readers use.
struct VersionStringTable {
    std::uint16_t language;
    std::uint16_t codePage;
    std::span<const VersionString> strings;
};

// Every limit breaks the constant evaluation, so a block that readers would refuse cannot be built.
consteval std::size_t VersionBlockSize(std::span<const VersionStringTable> tables) {
    if (tables.empty() || tables.size() > kMaxVersionTables ||
        tables.size() > kMaxVersionTranslations)
        throw "a version block needs 1 to 16 string tables";
    std::size_t size = kVersionBlockHeaderSize + 4 * tables.size() + 2;
    for (const VersionStringTable& table : tables) {
        if (table.strings.size() > kMaxVersionStrings) throw "too many version strings";
        size += 8 + 2;
        for (const VersionString& s : table.strings) {
            if (s.name.size() > 0xFFFF || s.value.size() > 0xFFFF) throw "version string too long";
            size += 2 + s.name.size() + 2 + s.value.size();
        }
    }
    if (size > kMaxVersionBlockSize) throw "version block too large";
    return size;
}

template <std::size_t Size>
consteval std::array<unsigned char, Size>
BuildVersionBlock(std::span<const VersionStringTable> tables) {
    if (VersionBlockSize(tables) != Size) throw "size does not match VersionBlockSize";
    std::array<unsigned char, Size> block{};
    std::size_t at = 0;
    auto put = [&](std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            block[at++] = static_cast<unsigned char>(value >> (8 * i));
    };
    auto putText = [&](std::string_view text) {
        for (char c : text)
            block[at++] = static_cast<unsigned char>(c);
    };
    auto putHex16 = [&](std::uint16_t value) {
        for (int shift = 12; shift >= 0; shift -= 4)
            block[at++] = static_cast<unsigned char>("0123456789ABCDEF"[(value >> shift) & 0xF]);
    };

    for (unsigned char c : kVersionBlockMagic)
        block[at++] = c;
    put(kVersionBlockFormat, 2);
    put(tables.size(), 2);
    put(Size, 4);
    for (const VersionStringTable& table : tables)
        put(table.language | (std::uint32_t(table.codePage) << 16), 4);
    put(tables.size(), 2);
    for (const VersionStringTable& table : tables) {
        putHex16(table.language);
        putHex16(table.codePage);
        put(table.strings.size(), 2);
        for (const VersionString& s : table.strings) {
            put(s.name.size(), 2);
            putText(s.name);
            put(s.value.size(), 2);
            putText(s.value);
        }
    }
    return block;
}

// Builds minimal ELF images in memory (null section, names, one named section), so that the
// section walk can be checked for both classes and both byte orders.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Picks the ELF class (64- or 32-bit) and byte order; both set the identification bytes, the
// header and table sizes, and the order in which put writes every multi-byte field.
struct ElfImageOptions {
    bool is64 = true;
    bool bigEndian = false;
};

// Offsets of the named section's header fields, for tests that damage them.
struct ElfImage {
    // The whole image in order: file header, name table, section contents, then the three section
    // headers at the end.
    std::vector<unsigned char> bytes;
    std::size_t sectionHeaderOffset = 0; // the named section's header
};

// Lays out the header at 0, the names right after it, then the contents, then the table. For
// example, a 64-bit image named ".text" with 4 bytes of contents has 17 name bytes at 64, contents
// at 81, the table at 85 and the named header at 85 + 2 * 64 = 213.
inline ElfImage BuildElfImage(ElfImageOptions options, const std::string& sectionName,
                              std::span<const unsigned char> contents) {
    ElfImage image;
    auto& out = image.bytes;
    // Writes the low `width` bytes of value at offset, growing the image when needed. For example,
    // 0x0102 with width 2 becomes 02 01 in little-endian order and 01 02 in big-endian order.
    auto put = [&](std::size_t offset, std::uint64_t value, int width) {
        if (out.size() < offset + std::size_t(width)) out.resize(offset + std::size_t(width));
        for (int i = 0; i < width; ++i) {
            const int shift = options.bigEndian ? 8 * (width - 1 - i) : 8 * i;
            out[offset + std::size_t(i)] = static_cast<unsigned char>(value >> shift);
        }
    };
    // Address width, ELF header size and section header entry size differ by class, as the ELF
    // format sets them.
    const int addr = options.is64 ? 8 : 4;
    const std::size_t headerSize = options.is64 ? 64 : 52;
    const std::size_t entrySize = options.is64 ? 64 : 40;

    // A zero-filled header, so every field not written below stays zero.
    out.assign(headerSize, 0);
    const unsigned char ident[] = {0x7F,
                                   'E',
                                   'L',
                                   'F',
                                   static_cast<unsigned char>(options.is64 ? 2 : 1),
                                   static_cast<unsigned char>(options.bigEndian ? 2 : 1),
                                   1};
    std::copy(std::begin(ident), std::end(ident), out.begin());

    // The length 11 is needed because a plain literal would stop at its first NUL. Name index 1
    // then points at ".shstrtab" and index 11 at sectionName.
    const std::string names = std::string("\0.shstrtab\0", 11) + sectionName + '\0';
    const std::size_t namesOffset = out.size();
    out.insert(out.end(), names.begin(), names.end());
    const std::size_t contentsOffset = out.size();
    out.insert(out.end(), contents.begin(), contents.end());
    const std::size_t tableOffset = out.size();

    struct Section {
        std::uint32_t name, type;
        std::uint64_t offset, size;
    };
    // Index 0 is the null section. The string table has type 3 and the named section has type 1,
    // the ELF string-table and program-data types.
    const Section sections[] = {
        {0, 0, 0, 0}, {1, 3, namesOffset, names.size()}, {11, 1, contentsOffset, contents.size()}};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t at = tableOffset + i * entrySize;
        // Resizing gives each entry its full size, so the fields that put does not write stay
        // zero.
        out.resize(at + entrySize);
        put(at + 0, sections[i].name, 4);
        put(at + 4, sections[i].type, 4);
        put(at + (options.is64 ? 24 : 16), sections[i].offset, addr);
        put(at + (options.is64 ? 32 : 20), sections[i].size, addr);
    }
    // The third entry, index 2, is the named section.
    image.sectionHeaderOffset = tableOffset + 2 * entrySize;

    put(options.is64 ? 40 : 32, tableOffset, addr); // e_shoff
    put(options.is64 ? 58 : 46, entrySize, 2);      // e_shentsize
    put(options.is64 ? 60 : 48, 3, 2);              // e_shnum
    // Points the string-table index at entry 1, the names section.
    put(options.is64 ? 62 : 50, 1, 2);              // e_shstrndx
    return image;
}

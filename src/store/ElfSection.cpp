/*
 * Finds a named section in an ELF file read through a ByteSource and returns a copy of its
 * contents. ReadElfSection checks the identification bytes, picks the 32- or 64-bit ElfLayout and
 * the byte order, and loads the section header table into a SectionTable. It then reads the
 * section-name strings and scans the entries for a matching name. Every offset and size taken from
 * the file is checked against the source's size and a cap before a buffer is allocated or read;
 * any failure gives std::nullopt.
 */
#include "ElfSection.h"

#include <algorithm>
#include <cstring>

namespace {

// Tables larger than this belong to no plausible program file; refusing them bounds memory.
constexpr std::uint64_t kMaxTableBytes = 16u << 20;

constexpr std::uint16_t kExtendedIndex = 0xFFFF; // SHN_XINDEX
constexpr std::uint32_t kNoBits = 8;             // SHT_NOBITS: a section with no file contents

// Where the fields sit, which differs between the two classes.
struct ElfLayout {
    std::size_t headerSize;
    std::size_t shoff, shentsize, shnum, shstrndx;
    std::size_t sectionHeaderSize;
    std::size_t shName, shType, shOffset, shSize, shLink;
    int addressBytes;
};

// Values follow the struct's order: header size, the header offsets of e_shoff, e_shentsize,
// e_shnum and e_shstrndx, one section header's size, the entry offsets of sh_name, sh_type,
// sh_offset, sh_size and sh_link, and the width of address-sized fields.
constexpr ElfLayout kElf32{52, 32, 46, 48, 50, 40, 0, 4, 16, 20, 24, 4};
constexpr ElfLayout kElf64{64, 40, 58, 60, 62, 64, 0, 4, 24, 32, 40, 8};

class FieldReader {
public:
    FieldReader(const ElfLayout& layout, bool bigEndian) : layout_(layout), bigEndian_(bigEndian) {}

    // Callers pass offsets inside `bytes`, which the layout guarantees.
    std::uint64_t Get(std::span<const unsigned char> bytes, std::size_t offset, int width) const {
        std::uint64_t value = 0;
        for (int i = 0; i < width; ++i) {
            const std::uint64_t b = bytes[offset + std::size_t(i)];
            // Bytes 0x12 0x34 at width 2 give 0x3412 little-endian and 0x1234 big-endian.
            value |= bigEndian_ ? b << (8 * (width - 1 - i)) : b << (8 * i);
        }
        return value;
    }
    std::uint64_t Address(std::span<const unsigned char> bytes, std::size_t offset) const {
        return Get(bytes, offset, layout_.addressBytes);
    }

private:
    // A reference: the layouts passed here are the two constant globals, which outlive every
    // reader.
    const ElfLayout& layout_;
    bool bigEndian_;
};

struct SectionHeader {
    std::uint32_t name, type, link;
    std::uint64_t offset, size;
};

// Subtracting only after checking offset keeps offset + size from overflowing: offset 10, size 5,
// total 12 fails because 5 > 2.
bool FitsIn(std::uint64_t offset, std::uint64_t size, std::uint64_t total) {
    return offset <= total && size <= total - offset;
}

std::optional<std::vector<unsigned char>> ReadRange(const ByteSource& image, std::uint64_t offset,
                                                    std::uint64_t size, std::uint64_t maxSize) {
    // The cap is checked before the vector is sized, so a huge size from the file never becomes an
    // allocation.
    if (size > maxSize || !FitsIn(offset, size, image.Size())) return std::nullopt;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (!image.Read(offset, bytes)) return std::nullopt;
    return bytes;
}

class SectionTable {
public:
    SectionTable(const ElfLayout& layout, FieldReader fields, std::vector<unsigned char> table,
                 std::size_t entrySize)
        : layout_(layout), fields_(fields), table_(std::move(table)), entrySize_(entrySize) {}

    // Trailing bytes short of a whole entry are not counted.
    std::size_t Count() const { return table_.size() / entrySize_; }

    // The caller keeps index below Count(). The span covers only the layout's header size, which
    // ReadElfSection has checked is no more than entrySize.
    SectionHeader At(std::size_t index) const {
        const std::span<const unsigned char> entry(table_.data() + index * entrySize_,
                                                   layout_.sectionHeaderSize);
        return {static_cast<std::uint32_t>(fields_.Get(entry, layout_.shName, 4)),
                static_cast<std::uint32_t>(fields_.Get(entry, layout_.shType, 4)),
                static_cast<std::uint32_t>(fields_.Get(entry, layout_.shLink, 4)),
                fields_.Address(entry, layout_.shOffset), fields_.Address(entry, layout_.shSize)};
    }

private:
    const ElfLayout& layout_;
    FieldReader fields_;
    std::vector<unsigned char> table_;
    std::size_t entrySize_;
};

bool NameAt(std::span<const unsigned char> strings, std::uint32_t offset, std::string_view name) {
    // The name and its terminating NUL must both lie inside the table. With 10 bytes, offset 4 and
    // "abc", bytes 4 to 6 are compared and byte 7 must be 0.
    if (offset >= strings.size() || strings.size() - offset <= name.size()) return false;
    return std::memcmp(strings.data() + offset, name.data(), name.size()) == 0 &&
           strings[offset + name.size()] == 0;
}

} // namespace

bool MemoryByteSource::Read(std::uint64_t offset, std::span<unsigned char> out) const {
    if (!FitsIn(offset, out.size(), bytes_.size())) return false;
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
    return true;
}

std::optional<std::vector<unsigned char>>
ReadElfSection(const ByteSource& image, std::string_view name, std::size_t maxSize) {
    unsigned char header[64] = {};
    // The first 16 bytes are the identification: byte 4 is the class (1 for 32-bit, 2 for 64-bit),
    // byte 5 the data order (2 for big-endian).
    if (!image.Read(0, std::span(header, 16))) return std::nullopt;
    if (std::memcmp(header,
                    "\x7F"
                    "ELF",
                    4) != 0)
        return std::nullopt;
    if (header[4] != 1 && header[4] != 2) return std::nullopt;
    if (header[5] != 1 && header[5] != 2) return std::nullopt;
    const ElfLayout& layout = header[4] == 1 ? kElf32 : kElf64;
    const FieldReader fields(layout, header[5] == 2);
    // Now that the class is known, the whole header is read; 64 bytes hold either class.
    if (!image.Read(0, std::span(header, layout.headerSize))) return std::nullopt;

    const std::uint64_t shoff = fields.Address(header, layout.shoff);
    const std::uint64_t entrySize = fields.Get(header, layout.shentsize, 2);
    std::uint64_t count = fields.Get(header, layout.shnum, 2);
    std::uint64_t namesIndex = fields.Get(header, layout.shstrndx, 2);
    // Entries shorter than the layout's header would let At read fields past them.
    if (shoff == 0 || entrySize < layout.sectionHeaderSize) return std::nullopt;

    // With very many sections the real count and the names' index live in section 0.
    if (count == 0 || namesIndex == kExtendedIndex) {
        const auto first = ReadRange(image, shoff, entrySize, entrySize);
        if (!first) return std::nullopt;
        const SectionTable zero(layout, fields, *first, entrySize);
        if (count == 0) count = zero.At(0).size;
        if (namesIndex == kExtendedIndex) namesIndex = zero.At(0).link;
    }
    // Dividing the cap by entrySize keeps count * entrySize both within the cap and free of
    // overflow.
    if (count == 0 || count > kMaxTableBytes / entrySize || namesIndex >= count)
        return std::nullopt;

    auto tableBytes = ReadRange(image, shoff, count * entrySize, kMaxTableBytes);
    if (!tableBytes) return std::nullopt;
    const SectionTable sections(layout, fields, std::move(*tableBytes), entrySize);

    const SectionHeader namesHeader = sections.At(namesIndex);
    // A NOBITS section has no bytes in the file, so its offset names nothing to read.
    if (namesHeader.type == kNoBits) return std::nullopt;
    const auto names = ReadRange(image, namesHeader.offset, namesHeader.size, kMaxTableBytes);
    if (!names) return std::nullopt;

    // The first entry with the name decides; a NOBITS match ends the search instead of looking
    // further.
    for (std::size_t i = 0; i < sections.Count(); ++i) {
        const SectionHeader section = sections.At(i);
        if (!NameAt(*names, section.name, name)) continue;
        if (section.type == kNoBits) return std::nullopt;
        // A section larger than maxSize gives nullopt rather than a truncated copy.
        return ReadRange(image, section.offset, section.size, maxSize);
    }
    return std::nullopt;
}

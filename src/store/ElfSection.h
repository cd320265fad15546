// Finding a named section in an ELF file (32 or 64 bits, either byte order) without trusting any
// offset or size in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The bytes of a file image, wherever they live; the ELF walk reads only through this.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Fills `out` from `offset`; false unless every byte was there.
    virtual bool Read(std::uint64_t offset, std::span<unsigned char> out) const = 0;
};

class MemoryByteSource : public ByteSource {
public:
    explicit MemoryByteSource(std::span<const unsigned char> bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    bool Read(std::uint64_t offset, std::span<unsigned char> out) const override;

private:
    std::span<const unsigned char> bytes_;
};

// The contents of the first section called `name`, or nothing when the image is no ELF file, is
// damaged, has no such section, or the section is larger than `maxSize`.
std::optional<std::vector<unsigned char>>
ReadElfSection(const ByteSource& image, std::string_view name, std::size_t maxSize);

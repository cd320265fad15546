/*
 * Reads the version block from an ELF file's own section and looks up one string in it.
 * ReadFileVersionString opens the file, wraps the descriptor in FileByteSource so ReadElfSection
 * can fetch bytes by offset, and hands the section bytes to FindVersionString. FindVersionString
 * parses them with BlockReader, which keeps a cursor and refuses any read past its span. It reads
 * the fixed header first and then walks the block over its declared size. Any failure along the
 * way gives an empty result.
 */
#include "VersionData.h"

#include "ElfSection.h"
#include "TextForms.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads that run past the end fail instead of touching memory, so every length in the block is
// checked where it is used.
class BlockReader {
public:
    explicit BlockReader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    bool Skip(std::size_t count) {
        // pos_ never exceeds the span size, so size - pos_ cannot wrap, and comparing against it
        // avoids computing pos_ + count.
        if (count > bytes_.size() - pos_) return false;
        pos_ += count;
        return true;
    }
    std::optional<std::uint32_t> Number(int width) {
        if (std::size_t(width) > bytes_.size() - pos_) return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < width; ++i)
            value |= std::uint32_t(bytes_[pos_++]) << (8 * i);
        return value;
    }
    std::optional<std::string_view> Text(std::size_t length) {
        if (length > bytes_.size() - pos_) return std::nullopt;
        const std::string_view text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return text;
    }
    // True only when every byte of the span was consumed; this lets the caller refuse blocks with
    // bytes left over.
    bool AtEnd() const { return pos_ == bytes_.size(); }
    std::optional<std::string_view> CountedText() {
        const auto length = Number(2);
        return length ? Text(*length) : std::nullopt;
    }

private:
    std::span<const unsigned char> bytes_;
    std::size_t pos_ = 0;
};

class FileByteSource : public ByteSource {
public:
    FileByteSource(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    std::uint64_t Size() const override { return size_; }
    bool Read(std::uint64_t offset, std::span<unsigned char> out) const override {
        // Written as two comparisons so that offset + size is never computed and cannot overflow.
        if (offset > size_ || out.size() > size_ - offset) return false;
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t got = ::pread(fd_, out.data() + done, out.size() - done,
                                        static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) continue;
            // A zero-byte read means the file ended early, for instance after shrinking since
            // fstat, and counts as failure.
            if (got <= 0) return false;
            done += static_cast<std::size_t>(got);
        }
        return true;
    }

private:
    int fd_;
    std::uint64_t size_;
};

std::optional<std::vector<unsigned char>> ReadVersionSection(const std::string& path) {
    // O_NONBLOCK keeps an open of a FIFO from waiting; the S_ISREG check below then rejects
    // anything that is not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    std::optional<std::vector<unsigned char>> section;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        const FileByteSource source(fd, static_cast<std::uint64_t>(info.st_size));
        section = ReadElfSection(source, VersionSectionName, kMaxVersionBlockSize);
    }
    ::close(fd);
    return section;
}

} // namespace

std::optional<std::string> FindVersionString(std::span<const unsigned char> block,
                                             std::string_view name) {
    BlockReader header(block);
    const auto magic = header.Text(4);
    const auto format = header.Number(2);
    const auto translations = header.Number(2);
    const auto size = header.Number(4);
    if (!magic || !format || !translations || !size) return std::nullopt;
    if (std::memcmp(magic->data(), kVersionBlockMagic, 4) != 0 || *format != kVersionBlockFormat ||
        *size > block.size() || *size > kMaxVersionBlockSize)
        return std::nullopt;
    if (*translations == 0 || *translations > kMaxVersionTranslations) return std::nullopt;

    // The header was read from the whole span to learn the size. This reader is limited to that
    // size, so section bytes past it are ignored and the walk must end exactly there.
    BlockReader reader(block.first(*size));
    if (!reader.Skip(kVersionBlockHeaderSize)) return std::nullopt;
    const auto first = reader.Number(4);
    // Only the first translation is used. translations is at least 1 here, so the count of entries
    // skipped cannot wrap.
    if (!first || !reader.Skip(4 * (*translations - 1))) return std::nullopt;
    char digits[9];
    // Language, then code page, four uppercase hex digits each: a first entry of 0x00020001 gives
    // "00010002".
    std::snprintf(digits, sizeof digits, "%04X%04X", unsigned(*first & 0xFFFF),
                  unsigned(*first >> 16));

    // The whole block is walked before answering, so damage anywhere in it is noticed.
    const auto tables = reader.Number(2);
    if (!tables || *tables > kMaxVersionTables) return std::nullopt;
    std::optional<std::string_view> found;
    for (std::uint32_t t = 0; t < *tables; ++t) {
        const auto key = reader.Text(8);
        const auto pairs = key ? reader.Number(2) : std::nullopt;
        if (!pairs || *pairs > kMaxVersionStrings) return std::nullopt;
        // Only tables whose key matches those digits are searched, and the first matching name
        // wins. Later tables with the same key are still walked but do not replace it.
        const bool wanted = EqualsIgnoreAsciiCase(*key, digits);
        for (std::uint32_t p = 0; p < *pairs; ++p) {
            const auto pairName = reader.CountedText();
            const auto value = pairName ? reader.CountedText() : std::nullopt;
            if (!value) return std::nullopt;
            if (wanted && !found && EqualsIgnoreAsciiCase(*pairName, name)) found = value;
        }
    }
    // Damage anywhere, or bytes left over, discards a value already found.
    if (!reader.AtEnd() || !found) return std::nullopt;
    return std::string(*found);
}

std::string ReadFileVersionString(const std::string& path) {
    const auto section = ReadVersionSection(path);
    if (!section) return {};
    return FindVersionString(*section, "FileVersion").value_or(std::string());
}

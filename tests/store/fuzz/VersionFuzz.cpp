// Fuzzes the ELF section walk and the version block reader with arbitrary file images.
#include "ElfSection.h"
#include "VersionData.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::span<const unsigned char> image(bytes, size);
    (void)FindVersionString(image, "FileVersion");
    if (const auto section =
            ReadElfSection(MemoryByteSource(image), VersionSectionName, kMaxVersionBlockSize)) {
        if (section->size() > kMaxVersionBlockSize || section->size() > size) __builtin_trap();
        (void)FindVersionString(*section, "FileVersion");
    }
    return 0;
}

// A wlroots compositor's shared-memory buffer offer: whatever sizes it names, a frame is read
// only within the stride × height bytes a buffer for it has.
#include "ShmFrame.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ShmOffer offer;
    if (size < 17) return 0;
    std::memcpy(&offer.format, data, 4);
    std::memcpy(&offer.width, data + 4, 4);
    std::memcpy(&offer.height, data + 8, 4);
    std::memcpy(&offer.stride, data + 12, 4);
    const bool yInvert = data[16] & 1;
    const std::size_t bytes = ShmOfferBytes(offer);
    // The buffer made for the offer, exactly as large (and no larger than the fuzzer allows).
    if (bytes > (8u << 20)) return 0;
    std::vector<uchar> memory(bytes ? bytes : std::size_t(offer.stride & 0xFFFF) * 4);
    QImage picture;
    if (!ReadShmFrame(memory.data(), memory.size(), offer, yInvert, picture)) return 0;
    if (bytes == 0 || picture.width() != int(offer.width) || picture.height() != int(offer.height))
        __builtin_trap();
    return 0;
}

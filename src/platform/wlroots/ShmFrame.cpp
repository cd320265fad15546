#include "ShmFrame.h"

#include "ScreenPictures.h"

#include <climits>
#include <wayland-client-protocol.h>

namespace {

// Whether a shared-memory format can become a Format_RGB32 picture, and whether red and blue
// change places on the way.
bool Readable(uint32_t format, bool* swapRedBlue) {
    switch (format) {
    case WL_SHM_FORMAT_XRGB8888:
    case WL_SHM_FORMAT_ARGB8888:
        *swapRedBlue = false;
        return true;
    case WL_SHM_FORMAT_XBGR8888:
    case WL_SHM_FORMAT_ABGR8888:
        *swapRedBlue = true;
        return true;
    default:
        return false;
    }
}

} // namespace

std::size_t ShmOfferBytes(const ShmOffer& offer) {
    bool swap = false;
    if (!Readable(offer.format, &swap) || offer.width == 0 || offer.height == 0 ||
        offer.width > uint32_t(MaxMonitorSide) || offer.height > uint32_t(MaxMonitorSide))
        return 0;
    // In 64 bits: no product of a 17-bit side and a 32-bit stride overflows there.
    const uint64_t row = uint64_t(offer.width) * 4;
    const uint64_t bytes = uint64_t(offer.stride) * offer.height;
    // Rows start on whole pixels, as every compositor gives them.
    if (offer.stride < row || offer.stride % 4 != 0 || bytes > uint64_t(INT32_MAX)) return 0;
    return std::size_t(bytes);
}

bool ReadShmFrame(const uchar* data, std::size_t size, const ShmOffer& offer, bool yInvert,
                  QImage& picture) {
    const std::size_t bytes = ShmOfferBytes(offer);
    if (bytes == 0 || !data || size < bytes) return false;
    bool swap = false;
    Readable(offer.format, &swap);
    const int width = int(offer.width), height = int(offer.height);
    if (picture.size() != QSize(width, height) || picture.format() != QImage::Format_RGB32)
        picture = QImage(width, height, QImage::Format_RGB32);
    if (picture.isNull()) return false;
    for (int y = 0; y < height; ++y) {
        const std::size_t row = std::size_t(yInvert ? height - 1 - y : y);
        const auto* from = reinterpret_cast<const uint32_t*>(data + row * offer.stride);
        auto* to = reinterpret_cast<uint32_t*>(picture.scanLine(y));
        // The fourth byte is undefined in the X formats: opaque it is.
        if (swap)
            for (int x = 0; x < width; ++x) {
                const uint32_t p = from[x];
                to[x] = 0xFF000000u | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
            }
        else
            for (int x = 0; x < width; ++x)
                to[x] = 0xFF000000u | from[x];
    }
    return true;
}

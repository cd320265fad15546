// A wlroots compositor's offer of a frame in shared memory: every size is checked against the
// bytes before a pixel is read, and a sound frame reads pixel for pixel.
#include "ShmFrame.h"

#include <gtest/gtest.h>
#include <vector>
#include <wayland-client-protocol.h>

namespace {

struct OfferCase {
    const char* what;
    ShmOffer offer;
    std::size_t bytes;
};

const OfferCase OfferCases[] = {
    {"plain", {WL_SHM_FORMAT_XRGB8888, 4, 3, 16}, 48},
    {"padded rows, red first", {WL_SHM_FORMAT_ABGR8888, 4, 3, 24}, 72},
    {"a stride shorter than a row", {WL_SHM_FORMAT_XRGB8888, 100, 100, 40}, 0},
    {"a stride of a row less one byte", {WL_SHM_FORMAT_XRGB8888, 100, 100, 399}, 0},
    {"a stride that is not whole pixels", {WL_SHM_FORMAT_XRGB8888, 100, 100, 402}, 0},
    {"no width", {WL_SHM_FORMAT_XRGB8888, 0, 100, 400}, 0},
    {"no height", {WL_SHM_FORMAT_XRGB8888, 100, 0, 400}, 0},
    {"a width no monitor has", {WL_SHM_FORMAT_XRGB8888, 70000, 1, 280000}, 0},
    {"a stride whose rows overflow 32 bits", {WL_SHM_FORMAT_XRGB8888, 16, 65536, 0x10000}, 0},
    {"more bytes than a pool can have", {WL_SHM_FORMAT_XRGB8888, 65536, 65536, 262144}, 0},
    {"a format of three bytes a pixel", {WL_SHM_FORMAT_RGB888, 4, 3, 16}, 0},
};

TEST(ShmFrame, AnOfferIsTakenOnlyWhenItsSizesAddUp) {
    for (const OfferCase& c : OfferCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShmOfferBytes(c.offer), c.bytes);
    }
}

// An offer that cannot be taken reads nothing, however many bytes there are: a short stride
// would read beyond the stride × height bytes made for it.
TEST(ShmFrame, AFrameIsReadOnlyWithinItsBytes) {
    for (const OfferCase& c : OfferCases) {
        SCOPED_TRACE(c.what);
        if (c.bytes != 0) continue;
        const ShmOffer& o = c.offer;
        // The bytes the compositor's offer would have us map, with a guard of plain bytes.
        const uint64_t mapped = uint64_t(o.stride) * o.height;
        if (mapped > (64u << 20)) continue;
        std::vector<uchar> bytes(std::size_t(mapped) + 1, 0x5A);
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.fill(0xFF123456);
        EXPECT_FALSE(ReadShmFrame(bytes.data(), std::size_t(mapped), o, false, picture));
        EXPECT_EQ(picture.size(), QSize(2, 2));
        EXPECT_EQ(picture.pixel(1, 1), 0xFF123456u);
    }
    // A sound offer over too few bytes.
    std::vector<uchar> few(47);
    QImage picture;
    EXPECT_FALSE(
        ReadShmFrame(few.data(), few.size(), {WL_SHM_FORMAT_XRGB8888, 4, 3, 16}, false, picture));
    EXPECT_TRUE(picture.isNull());
}

TEST(ShmFrame, ASoundFrameReadsPixelForPixelUprightAndOpaque) {
    for (const bool redFirst : {false, true})
        for (const bool yInvert : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << "red first " << redFirst << ", y inverted " << yInvert);
            const ShmOffer offer{redFirst ? uint32_t(WL_SHM_FORMAT_XBGR8888)
                                          : uint32_t(WL_SHM_FORMAT_XRGB8888),
                                 5, 3, 28};
            std::vector<uchar> bytes(ShmOfferBytes(offer), 0xEE);
            // Pixel (x, y) as the picture must show it: red x, green y, blue 7.
            for (int row = 0; row < 3; ++row)
                for (int x = 0; x < 5; ++x) {
                    const int y = yInvert ? 2 - row : row;
                    uchar* p = bytes.data() + row * 28 + x * 4;
                    // Memory order: B G R X (blue first) or R G B X (red first).
                    p[0] = redFirst ? uchar(x) : 7;
                    p[1] = uchar(y);
                    p[2] = redFirst ? 7 : uchar(x);
                    p[3] = 0;
                }
            QImage picture;
            ASSERT_TRUE(ReadShmFrame(bytes.data(), bytes.size(), offer, yInvert, picture));
            ASSERT_EQ(picture.size(), QSize(5, 3));
            ASSERT_EQ(picture.format(), QImage::Format_RGB32);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 5; ++x)
                    EXPECT_EQ(reinterpret_cast<const QRgb*>(picture.constScanLine(y))[x],
                              qRgba(x, y, 7, 255))
                        << x << "," << y;
        }
}

} // namespace

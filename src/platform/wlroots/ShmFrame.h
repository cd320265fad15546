// A screen copy frame in shared memory, as a wlroots compositor offers it: the offer's sizes come
// from another program, so each is checked against what the picture needs before any byte is
// read.
#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>

// The compositor's buffer offer: a wl_shm format, the frame's size and its row length in bytes.
struct ShmOffer {
    uint32_t format = 0;
    uint32_t width = 0, height = 0, stride = 0;
};

// The bytes a buffer for the offer takes (stride × height), or 0 when the offer cannot be
// taken: a format that is not four bytes a pixel, no pixels, sides beyond any monitor's, a row
// longer than its stride or not a whole number of pixels, or more bytes than a shared-memory pool
// can have.
std::size_t ShmOfferBytes(const ShmOffer& offer);

// Makes `picture` the frame held in `size` bytes at `data`, upright (rows the other way round
// with `yInvert`), in Format_RGB32 and opaque. False, and `picture` untouched, when the offer
// cannot be taken or its rows do not lie within the bytes.
bool ReadShmFrame(const uchar* data, std::size_t size, const ShmOffer& offer, bool yInvert,
                  QImage& picture);

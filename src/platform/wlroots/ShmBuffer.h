// A piece of shared memory that the compositor and the program both see, as one wl_buffer: a
// screen copy frame is copied into one, a cover's pixels are drawn into one.
#pragma once

#include "ShmFrame.h"

#include <cstddef>

struct wl_buffer;
struct wl_shm;

struct ShmBuffer {
    ShmBuffer() = default;
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;
    ~ShmBuffer() { Release(); }

    // Whether the buffer is made, to the same offer.
    bool Fits(const ShmOffer& o) const;
    // Makes the buffer to an offer that ShmOfferBytes accepts; false, and no buffer, otherwise.
    bool Make(wl_shm* shm, const ShmOffer& o);
    void Release();

    wl_buffer* buffer = nullptr;
    uchar* data = nullptr;
    std::size_t size = 0;
    ShmOffer offer;
};

/*
 * Backs a ShmBuffer with memory both sides map: an anonymous memory file sized to the offer,
 * mapped read-write here and handed to the compositor as one wl_buffer; Make drops any earlier
 * buffer first, so a buffer never outlives a change of offer.
 */
#include "ShmBuffer.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

bool ShmBuffer::Fits(const ShmOffer& o) const {
    return buffer && offer.format == o.format && offer.width == o.width &&
           offer.height == o.height && offer.stride == o.stride;
}

bool ShmBuffer::Make(wl_shm* shm, const ShmOffer& o) {
    Release();
    const std::size_t bytes = ShmOfferBytes(o);
    if (bytes == 0) return false;
    const int fd = memfd_create("tessery-screen", MFD_CLOEXEC);
    if (fd < 0) return false;
    if (ftruncate(fd, off_t(bytes)) != 0) {
        close(fd);
        return false;
    }
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) {
        close(fd);
        return false;
    }
    data = static_cast<uchar*>(mapped);
    size = bytes;
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int32_t(bytes));
    buffer = wl_shm_pool_create_buffer(pool, 0, int32_t(o.width), int32_t(o.height),
                                       int32_t(o.stride), o.format);
    // The buffer keeps its memory without the pool or this descriptor, and the mapping keeps it
    // here, so both can go at once.
    wl_shm_pool_destroy(pool);
    close(fd);
    offer = o;
    return buffer != nullptr;
}

void ShmBuffer::Release() {
    if (buffer) wl_buffer_destroy(buffer);
    if (data) munmap(data, size);
    buffer = nullptr;
    data = nullptr;
    size = 0;
}

// A screen cast's frame metadata, as a producer hands it over: the Format parameter, and a
// buffer's plane, chunk, header and crop. A frame is located only within the buffer's memory,
// and every pixel of it can be read.
#include "PipeWireFrame.h"

#include <cstring>
#include <spa/buffer/buffer.h>
#include <spa/buffer/meta.h>
#include <spa/pod/pod.h>
#include <vector>

namespace {

// Takes the next `n` bytes of the input, zeros once it is used up.
struct Input {
    const uint8_t* data;
    size_t size;
    template <typename T> T Take() {
        T value{};
        const size_t n = size < sizeof(T) ? size : sizeof(T);
        std::memcpy(&value, data, n);
        data += n;
        size -= n;
        return value;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    if (data[0] & 1) {
        // A Format parameter, whole as PipeWire's protocol hands it on: its size within the bytes.
        std::vector<uint64_t> aligned((size - 1) / 8 + 1);
        std::memcpy(aligned.data(), data + 1, size - 1);
        const auto* pod = reinterpret_cast<const spa_pod*>(aligned.data());
        if (size - 1 < sizeof(spa_pod) || SPA_POD_SIZE(pod) > size - 1) return 0;
        if (const auto format = ReadVideoFormat(pod))
            if (format->width <= 0 || format->height <= 0) __builtin_trap();
        return 0;
    }
    Input in{data + 1, size - 1};
    const int width = in.Take<uint16_t>(), height = in.Take<uint16_t>();
    const uint32_t maxsize = in.Take<uint32_t>() & 0x3FFFF;
    spa_chunk chunk{};
    chunk.offset = in.Take<uint32_t>();
    chunk.size = in.Take<uint32_t>();
    chunk.stride = in.Take<int32_t>();
    chunk.flags = in.Take<int32_t>();
    const uint8_t shape = in.Take<uint8_t>();
    spa_meta_header header{};
    header.flags = in.Take<uint32_t>();
    spa_meta_region crop{};
    crop.region.position.x = in.Take<int32_t>();
    crop.region.position.y = in.Take<int32_t>();
    crop.region.size.width = in.Take<uint32_t>();
    crop.region.size.height = in.Take<uint32_t>();

    // The plane's memory, exactly `maxsize` bytes.
    std::vector<uint8_t> memory(maxsize);
    spa_data plane{};
    plane.type = (shape & 1) ? SPA_DATA_MemFd : (shape & 2) ? SPA_DATA_DmaBuf : SPA_DATA_MemPtr;
    plane.maxsize = maxsize;
    plane.data = (shape & 4) || memory.empty() ? nullptr : memory.data();
    plane.chunk = (shape & 8) ? nullptr : &chunk;
    // Metadata as announced, possibly smaller than its type.
    spa_meta metas[2];
    uint32_t metaCount = 0;
    if (shape & 16)
        metas[metaCount++] = {SPA_META_Header, (shape & 32) ? 4u : uint32_t(sizeof header),
                              &header};
    if (shape & 64)
        metas[metaCount++] = {SPA_META_VideoCrop, (shape & 128) ? 8u : uint32_t(sizeof crop),
                              &crop};
    spa_buffer buffer{};
    buffer.n_metas = metaCount;
    buffer.metas = metas;
    buffer.n_datas = (shape & 8) && (shape & 4) ? 0 : 1;
    buffer.datas = &plane;

    HeldFrame frame;
    if (!LocateFrame(width, height, buffer, frame)) return 0;
    // Every pixel of the frame lies in the memory: ASan stops a read beyond it.
    unsigned sum = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width * 4; ++x)
            sum += frame.pixels[size_t(y) * frame.stride + x];
    return int(sum & 0);
}

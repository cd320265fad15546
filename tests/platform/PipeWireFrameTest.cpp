// Where a screen cast's frame lies in a buffer a producer hands over: only within the buffer's
// memory, on whole pixels, cut to a crop that lies inside the frame.
#include "PipeWireFrame.h"

#include <gtest/gtest.h>
#include <spa/buffer/buffer.h>
#include <spa/buffer/meta.h>
#include <vector>

namespace {

struct FrameCase {
    const char* what;
    uint32_t maxsize, offset;
    int32_t stride;
    // A crop (x, y, w, h) when w is not 0.
    int crop[4];
    bool located;
    // Where the picture starts, its size and its row length, when located.
    long first;
    int width, height, rowBytes;
};

// A 16 × 8 frame.
const FrameCase FrameCases[] = {
    {"plain", 512, 0, 64, {}, true, 0, 16, 8, 64},
    {"padded rows after an offset", 1024, 64, 96, {}, true, 64, 16, 8, 96},
    {"a crop inside", 512, 0, 64, {2, 1, 10, 5}, true, 64 + 8, 10, 5, 64},
    {"a crop beyond the frame is ignored", 512, 0, 64, {10, 0, 10, 8}, true, 0, 16, 8, 64},
    {"the last row beyond the memory", 511, 0, 64, {}, false},
    {"an offset beyond the memory", 512, 4096, 64, {}, false},
    {"a stride shorter than a row", 512, 0, 60, {}, false},
    {"a negative stride", 512, 0, -64, {}, false},
    {"a stride of part pixels", 1024, 0, 66, {}, false},
    {"an offset of part pixels", 1024, 2, 64, {}, false},
};

TEST(PipeWireFrame, AFrameIsLocatedOnlyWithinItsBuffersMemory) {
    for (const FrameCase& c : FrameCases) {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> memory(c.maxsize / 4 + 1);
        spa_chunk chunk{c.offset, 1, c.stride, 0};
        spa_data plane{};
        plane.type = SPA_DATA_MemFd;
        plane.maxsize = c.maxsize;
        plane.data = memory.data();
        plane.chunk = &chunk;
        spa_meta_region crop{{{c.crop[0], c.crop[1]}, {uint32_t(c.crop[2]), uint32_t(c.crop[3])}}};
        spa_meta meta{SPA_META_VideoCrop, sizeof crop, &crop};
        spa_buffer buffer{};
        buffer.n_metas = c.crop[2] ? 1 : 0;
        buffer.metas = &meta;
        buffer.n_datas = 1;
        buffer.datas = &plane;

        HeldFrame frame;
        ASSERT_EQ(LocateFrame(16, 8, buffer, frame), c.located);
        if (!c.located) continue;
        EXPECT_EQ(frame.pixels - reinterpret_cast<const uchar*>(memory.data()), c.first);
        EXPECT_EQ(frame.width, c.width);
        EXPECT_EQ(frame.height, c.height);
        EXPECT_EQ(frame.stride, c.rowBytes);
    }
}

} // namespace

/*
 * Checks what a screen-cast producer sends before a pixel is read. ReadVideoFormat accepts only
 * raw video in one of four four-byte orders, with each side from 1 to MaxMonitorSide. LocateFrame
 * then turns a buffer of that size into a first-pixel pointer, a size and a stride, and refuses
 * any buffer whose last byte would lie past its memory. The stream code calls the first on each
 * format change and the second on each new buffer.
 */
#include "PipeWireFrame.h"

#include "ScreenPictures.h"

#include <QRect>
#include <climits>
#include <spa/buffer/buffer.h>
#include <spa/buffer/meta.h>
#include <spa/param/video/format-utils.h>

namespace {

// The formats a frame can have: four bytes a pixel, blue first (as Format_RGB32 in memory) or red
// first. The fourth byte is padding or alpha; a screen is opaque either way.
bool Readable(uint32_t format, bool* redFirst) {
    switch (format) {
    case SPA_VIDEO_FORMAT_BGRx:
    case SPA_VIDEO_FORMAT_BGRA:
        *redFirst = false;
        return true;
    case SPA_VIDEO_FORMAT_RGBx:
    case SPA_VIDEO_FORMAT_RGBA:
        *redFirst = true;
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<VideoFormat> ReadVideoFormat(const spa_pod* param) {
    if (!param) return std::nullopt;
    uint32_t mediaType = 0, mediaSubtype = 0;
    if (spa_format_parse(param, &mediaType, &mediaSubtype) < 0 ||
        mediaType != SPA_MEDIA_TYPE_video || mediaSubtype != SPA_MEDIA_SUBTYPE_raw)
        return std::nullopt;
    spa_video_info_raw info{};
    VideoFormat format;
    // Bounding both sides by MaxMonitorSide keeps the int conversions below, and the byte
    // arithmetic in LocateFrame, within range.
    if (spa_format_video_raw_parse(param, &info) < 0 || !Readable(info.format, &format.redFirst) ||
        info.size.width == 0 || info.size.height == 0 ||
        info.size.width > uint32_t(MaxMonitorSide) || info.size.height > uint32_t(MaxMonitorSide))
        return std::nullopt;
    format.width = int(info.size.width);
    format.height = int(info.size.height);
    return format;
}

bool LocateFrame(int width, int height, const spa_buffer& buffer, HeldFrame& frame) {
    if (width <= 0 || height <= 0 || width > MaxMonitorSide || height > MaxMonitorSide ||
        buffer.n_datas < 1 || !buffer.datas)
        return false;
    const spa_data& d = buffer.datas[0];
    if ((d.type != SPA_DATA_MemFd && d.type != SPA_DATA_MemPtr) || !d.data || !d.chunk)
        return false;
    // spa_buffer_find_meta_data takes a non-const pointer. The metadata is only read here.
    auto* spaBuffer = const_cast<spa_buffer*>(&buffer);
    if (auto* header = static_cast<spa_meta_header*>(
            spa_buffer_find_meta_data(spaBuffer, SPA_META_Header, sizeof(spa_meta_header)));
        header && (header->flags & SPA_META_HEADER_FLAG_CORRUPTED))
        return false;
    // An empty chunk or one flagged corrupted is refused as well, and the caller then keeps its
    // older frame.
    if (d.chunk->size == 0 || (d.chunk->flags & SPA_CHUNK_FLAG_CORRUPTED)) return false;

    QRect picture(0, 0, width, height);
    if (auto* crop = static_cast<spa_meta_region*>(
            spa_buffer_find_meta_data(spaBuffer, SPA_META_VideoCrop, sizeof(spa_meta_region)))) {
        const spa_region& r = crop->region;
        const long long w = r.size.width, h = r.size.height;
        // A crop that is empty or reaches outside the frame is ignored, and the whole frame is
        // used.
        if (w > 0 && h > 0 && r.position.x >= 0 && r.position.y >= 0 && r.position.x + w <= width &&
            r.position.y + h <= height)
            picture = QRect(r.position.x, r.position.y, int(w), int(h));
    }
    // A stride of zero is taken as tightly packed rows: four bytes for each pixel of the width.
    const long long stride = d.chunk->stride ? d.chunk->stride : 4LL * width;
    // Rows of whole pixels, each holding a row of the frame.
    if (stride < 4LL * width || stride % 4 != 0 || stride > INT_MAX) return false;
    // This is worked in long long so the products cannot overflow int. Take offset 0, stride 7680
    // (width 1920) and a crop of 100×50 at (10,20). Then first = 20·7680 + 40 = 153640, and end =
    // 153640 + 49·7680 + 400 = 530360, which must not exceed maxsize.
    const long long first = (long long)d.chunk->offset + picture.y() * stride + picture.x() * 4LL;
    const long long end = first + (picture.height() - 1) * stride + picture.width() * 4LL;
    // A first byte on a multiple of four keeps every pixel aligned for reading as a QRgb.
    if (end > (long long)d.maxsize || first % 4 != 0) return false;
    frame.pixels = static_cast<const uchar*>(d.data) + first;
    frame.width = picture.width();
    frame.height = picture.height();
    frame.stride = int(stride);
    return true;
}

/*
 * Copies parts of a window's image into a cover image on a finer pixel grid, each window pixel
 * becoming a block of cover pixels. BlockStarts maps the pixel boundaries through PicturePixel
 * once per call. MirrorAtDevicePixels fills each block with the window's colour or, where the
 * window still matches its base picture, with the matching block of the fine picture.
 * DeviceMirror::Draw runs this for every rectangle of a region and returns the changed cover area
 * for Show.
 */
#include "DeviceMirror.h"

#include "ScreenPictures.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The first cover pixel of each window pixel from `first` to `last` + 1, along one side.
std::vector<int> BlockStarts(int first, int last, int windowSide, int coverSide) {
    std::vector<int> starts;
    starts.reserve(std::size_t(last - first + 2));
    // Running to last + 1 gives one more entry than there are pixels, so the block of pixel i
    // spans starts[i - first] up to starts[i - first + 1].
    for (int i = first; i <= last + 1; ++i) starts.push_back(PicturePixel(i, windowSide, coverSide));
    return starts;
}

} // namespace

void MirrorAtDevicePixels(const QImage& window, const QImage& base, const QImage& fine,
                          const QRect& rect, QImage& cover) {
    const QRect area = rect & window.rect();
    // The rectangle is first clipped to the window.
    if (area.isEmpty() || cover.isNull()) return;
    // Base and fine count only when both match their images in size and format; otherwise every
    // block takes the window's colour.
    const bool withBase = base.size() == window.size() && fine.size() == cover.size() &&
                          base.format() == window.format() && fine.format() == cover.format();
    const std::vector<int> columns =
        BlockStarts(area.left(), area.right(), window.width(), cover.width());
    const std::vector<int> rows = BlockStarts(area.top(), area.bottom(), window.height(),
                                              cover.height());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* shown = reinterpret_cast<const std::uint32_t*>(window.constScanLine(y));
        const auto* under =
            withBase ? reinterpret_cast<const std::uint32_t*>(base.constScanLine(y)) : nullptr;
        const int row = y - area.top();
        for (int coverY = rows[row]; coverY < rows[row + 1]; ++coverY) {
            auto* out = reinterpret_cast<std::uint32_t*>(cover.scanLine(coverY));
            const auto* fineRow =
                withBase ? reinterpret_cast<const std::uint32_t*>(fine.constScanLine(coverY))
                         : nullptr;
            for (int x = area.left(); x <= area.right(); ++x) {
                const int column = x - area.left();
                const int from = columns[column], to = columns[column + 1];
                // Raw 32-bit values are compared, so any change to a pixel drops the fine picture
                // at that pixel.
                if (under && shown[x] == under[x])
                    std::copy(fineRow + from, fineRow + to, out + from);
                else
                    std::fill(out + from, out + to, shown[x]);
            }
        }
    }
}

QRect DeviceMirror::Draw(const QImage& window, const QRegion& region) {
    QImage& picture = cover_->Picture();
    QRect changed;
    for (const QRect& rect : region) {
        MirrorAtDevicePixels(window, base_, fine_, rect, picture);
        // The union of the cover rectangles is returned; nothing is shown here.
        changed |= PicturePixels(rect & window.rect(), window.size(), picture.size());
    }
    return changed;
}

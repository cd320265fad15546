/*
 * Checks monitor areas reported from outside against fixed bounds, and maps X pixels to picture
 * pixels. FinerPicture crops one monitor's picture where it has more pixels than X.
 * CopyFromPictures fills a target from every plausible monitor: it copies rows directly at equal
 * scale, and otherwise reads one picture pixel per X pixel.
 */
#include "ScreenPictures.h"

#include <algorithm>

bool PlausibleMonitorArea(const QRect& area) {
    // From the corners, in 64 bits: QRect's own width() can overflow on such a rectangle.
    const auto within = [](long long place, long long first, long long last) {
        // right() is left plus width minus 1, so the side is last minus first plus 1; an empty
        // QRect gives a side of 0 and fails.
        const long long side = last - first + 1;
        return place >= -MaxMonitorPlace && place <= MaxMonitorPlace && side > 0 &&
               side <= MaxMonitorSide;
    };
    return within(area.left(), area.left(), area.right()) &&
           within(area.top(), area.top(), area.bottom());
}

QRect ReportedMonitorArea(QPoint place, QSize size) {
    const auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    // Each value is checked before QRect adds place and size, so the corners stay within int.
    if (!within(place.x(), -MaxMonitorPlace, MaxMonitorPlace) ||
        !within(place.y(), -MaxMonitorPlace, MaxMonitorPlace) ||
        !within(size.width(), 1, MaxMonitorSide) || !within(size.height(), 1, MaxMonitorSide))
        return {};
    return QRect(place, size);
}

QRect FinerPixels(const MonitorPicture& monitor, const QRect& area) {
    const QSize side = monitor.Area.size(), pixels = monitor.Picture.size();
    // Only a picture with more pixels than the area in both directions counts as finer; equal or
    // smaller pictures give an empty rectangle.
    if (!PlausibleMonitorArea(monitor.Area) || !monitor.Area.contains(area) ||
        pixels.width() <= side.width() || pixels.height() <= side.height())
        return {};
    // Example: an area of 100×100 at (0,0), a picture of 200×200, and an X rectangle of 5×5 at
    // (10,10) give a picture rectangle of 10×10 at (20,20).
    return PicturePixels(area.translated(-monitor.Area.topLeft()), side, pixels);
}

QImage FinerPicture(const MonitorPicture& monitor, const QRect& area) {
    const QRect pixels = FinerPixels(monitor, area);
    return pixels.isEmpty() ? QImage() : monitor.Picture.copy(pixels);
}

void CopyFromPictures(const std::vector<MonitorPicture>& monitors, const QRect& area,
                      QImage& target, const QPoint& at) {
    const QRect targetRect(at, area.size());
    const QRect writable = targetRect.intersected(target.rect());
    if (writable.isEmpty()) return;
    // The part of `area` whose pixels land inside the target, in screen coordinates.
    const QRect wanted = writable.translated(area.topLeft() - at);
    for (const MonitorPicture& monitor : monitors) {
        const QImage& picture = monitor.Picture;
        if (!PlausibleMonitorArea(monitor.Area) || picture.isNull() ||
            picture.format() != QImage::Format_RGB32)
            continue;
        const QRect part = wanted.intersected(monitor.Area);
        if (part.isEmpty()) continue;
        const int w = monitor.Area.width(), h = monitor.Area.height();
        const bool sameScale = picture.width() == w && picture.height() == h;
        for (int y = part.top(); y <= part.bottom(); ++y) {
            const int py = PicturePixel(y - monitor.Area.y(), h, picture.height());
            const auto* from = reinterpret_cast<const QRgb*>(picture.constScanLine(py));
            auto* to = reinterpret_cast<QRgb*>(target.scanLine(y - area.y() + at.y()));
            const int toX = part.left() - area.x() + at.x();
            const int fromX = part.left() - monitor.Area.x();
            if (sameScale) {
                std::copy_n(from + fromX, part.width(), to + toX);
                continue;
            }
            // At scale 2, X column 3 reads picture column 6, the first pixel of its block.
            for (int i = 0; i < part.width(); ++i)
                to[toX + i] = from[PicturePixel(fromX + i, w, picture.width())];
        }
    }
}

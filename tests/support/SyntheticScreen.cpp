#include "SyntheticScreen.h"

#include "Canvas.h"

SyntheticScreen::SyntheticScreen(int width, int height)
    : Desktop(width, height, QImage::Format_RGB32),
      Metrics{width, height, width / 3.7795275591, height / 3.7795275591, 96, 96},
      WorkArea(0, 0, width, height) {
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(Desktop.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = PatternAt(x, y);
    }
}

QRgb SyntheticScreen::PatternAt(int x, int y) {
    return 0xFF000000u | (unsigned(x & 0xFF) << 16) | (unsigned(y & 0xFF) << 8) |
           unsigned(((x >> 8) & 0x0F) << 4 | ((y >> 8) & 0x0F));
}

void SyntheticScreen::CopyScreen(const QRect& area, QImage& target, const QPoint& at) {
    Canvas(target).CopyRect({at.x(), at.y(), at.x() + area.width(), at.y() + area.height()},
                            Desktop, ToTRect(area));
}

std::vector<MonitorArea> SyntheticScreen::Monitors() const {
    if (!MonitorList.empty()) return MonitorList;
    return {{ToTRect(Desktop.rect()), ToTRect(WorkArea)}};
}

namespace {

// The monitor holding most of `window`, the primary one when it overlaps none.
MonitorArea MonitorOf(const std::vector<MonitorArea>& monitors, const QRect& window) {
    MonitorArea best = monitors.front();
    long long bestArea = 0;
    for (const MonitorArea& monitor : monitors) {
        const QRect overlap = ToQRect(monitor.Bounds).intersected(window);
        const long long area =
            overlap.isEmpty() ? 0 : (long long)overlap.width() * overlap.height();
        if (area > bestArea) {
            best = monitor;
            bestArea = area;
        }
    }
    return best;
}

} // namespace

QRect SyntheticScreen::WorkAreaAt(const QRect& window) const {
    return ToQRect(MonitorOf(Monitors(), window).WorkArea);
}

QRect SyntheticScreen::MonitorAt(const QRect& window) const {
    return ToQRect(MonitorOf(Monitors(), window).Bounds);
}

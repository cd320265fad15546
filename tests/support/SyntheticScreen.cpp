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

std::vector<MonitorInfo> SyntheticScreen::Monitors() const {
    if (!Layout.empty()) return Layout;
    return {{QStringLiteral("SYNTHETIC-1"), Desktop.rect(), WorkArea, Metrics, true}};
}

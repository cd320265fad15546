#include "SyntheticScreen.h"

#include "Canvas.h"

namespace {

// Reads the synthetic desktop's picture, and says what its fields say.
class SyntheticReader final : public ScreenReader {
public:
    explicit SyntheticReader(SyntheticScreen& desktop) : desktop_(desktop) {}

    void Copy(const QRect& area, QImage& target, const QPoint& at) override {
        Canvas(target).CopyRect({at.x(), at.y(), at.x() + area.width(), at.y() + area.height()},
                                desktop_.Desktop, ToTRect(area));
    }
    bool Refresh() override {
        ++desktop_.Refreshes;
        return desktop_.Problem.isEmpty();
    }
    QString Problem() const override { return desktop_.Problem; }
    bool AskingUser() const override { return desktop_.AskingUser; }
    QString ScreenCastToken() const override { return desktop_.ScreenCastToken; }
    void SetScreenCastToken(const QString& token) override { desktop_.ScreenCastToken = token; }

private:
    SyntheticScreen& desktop_;
};

} // namespace

SyntheticScreen::SyntheticScreen(int width, int height)
    : ScreenServices(std::make_unique<SyntheticReader>(*this)), Desktop(width, height, QImage::Format_RGB32),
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

std::vector<MonitorInfo> SyntheticScreen::Monitors() const {
    if (!Layout.empty()) return Layout;
    return {{QStringLiteral("SYNTHETIC-1"), Desktop.rect(), WorkArea, Metrics, true}};
}

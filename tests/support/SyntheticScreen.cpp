/*
 * Backs SyntheticScreen with a reader and covers that work straight on its public fields. The
 * constructor hands ScreenServices a SyntheticReader that holds a reference to the screen. Every
 * copy, refresh, problem, token and cover therefore reads Desktop, Problem, Refreshes,
 * ScreenCastToken and Stretch as a test has set them at that moment. Covers exist only when
 * Stretch is not 1. Each cover adds its Cover record to Covers when it is built and removes it
 * when it is destroyed, so Covers lists exactly the covers still alive.
 */
#include "SyntheticScreen.h"

#include "Canvas.h"

namespace {

// Reads the synthetic desktop's picture, and says what its fields say.
class SyntheticReader final : public ScreenReader {
public:
    explicit SyntheticReader(SyntheticScreen& desktop) : desktop_(desktop) {}

    void Copy(const QRect& area, QImage& target, const QPoint& at) override {
        // Copies the screen area from Desktop into target with its top-left at at; the destination
        // is given by its edges, so area 10 x 5 at (2, 3) gives (2, 3, 12, 8).
        Canvas(target).CopyRect({at.x(), at.y(), at.x() + area.width(), at.y() + area.height()},
                                desktop_.Desktop, ToTRect(area));
    }
    bool Refresh() override {
        ++desktop_.Refreshes;
        // Every call is counted, and it fails, with Problem as the reason, whenever a test has set
        // Problem.
        return desktop_.Problem.isEmpty();
    }
    QString Problem() const override { return desktop_.Problem; }
    QImage DevicePicture(const QRect& area) const override {
        const int s = desktop_.Stretch;
        // A null picture when nothing is stretched; otherwise each pixel comes from
        // DevicePatternAt at device coordinates, so with Stretch 2 and area at (10, 0), picture
        // pixel (0, 0) is DevicePatternAt(20, 0).
        if (s == 1) return {};
        QImage picture(area.size() * s, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, SyntheticScreen::DevicePatternAt(area.x() * s + x,
                                                                        area.y() * s + y));
        return picture;
    }
    std::unique_ptr<DeviceCover> CoverAtDevicePixels(const QRect& area,
                                                     CoverLevel level) override;
    bool AskingUser() const override { return desktop_.AskingUser; }
    QString ScreenCastToken() const override { return desktop_.ScreenCastToken; }
    void SetScreenCastToken(const QString& token) override { desktop_.ScreenCastToken = token; }

private:
    SyntheticScreen& desktop_;
};

// A cover that keeps what it was last asked to show, listed in the desktop while it lives.
class SyntheticCover final : public DeviceCover {
public:
    SyntheticCover(SyntheticScreen& desktop, const QRect& area, CoverLevel level)
        : desktop_(desktop), record_{area, level, {}} {
        // The cover's picture is the area's size times Stretch, black until the program draws into
        // it.
        picture_ = QImage(area.size() * desktop.Stretch, QImage::Format_RGB32);
        picture_.fill(Qt::black);
        // The record's address goes into Covers, so it stays valid only while this cover lives;
        // the destructor takes it out again.
        desktop_.Covers.push_back(&record_);
    }
    ~SyntheticCover() override { std::erase(desktop_.Covers, &record_); }
    void Show(const QRect& part) override {
        // Made on the first Show only, with the picture's size and format; after that, each Show
        // copies just the given part into the same place in it.
        if (record_.shown.isNull()) record_.shown = QImage(picture_.size(), picture_.format());
        Canvas(record_.shown).CopyRect(ToTRect(part), picture_, ToTRect(part));
    }
    bool MoveTo(const QPoint& place) override {
        record_.area.moveTopLeft(place);
        // Moving a synthetic cover never fails.
        return true;
    }

private:
    SyntheticScreen& desktop_;
    SyntheticScreen::Cover record_;
};

std::unique_ptr<DeviceCover> SyntheticReader::CoverAtDevicePixels(const QRect& area,
                                                                  CoverLevel level) {
    // Stretch 1 means no stretching compositor, so the program gets no cover.
    if (desktop_.Stretch == 1) return nullptr;
    return std::make_unique<SyntheticCover>(desktop_, area, level);
}

} // namespace

SyntheticScreen::SyntheticScreen(int width, int height)
    : ScreenServices(std::make_unique<SyntheticReader>(*this)), Desktop(width, height, QImage::Format_RGB32),
      Metrics{width, height, width / 3.7795275591, height / 3.7795275591, 96, 96},
      WorkArea(0, 0, width, height) {
    for (int y = 0; y < height; ++y) {
        // Format_RGB32 keeps one QRgb per pixel, so each scan line is filled as an array of them.
        auto* row = reinterpret_cast<QRgb*>(Desktop.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = PatternAt(x, y);
    }
}

QRgb SyntheticScreen::PatternAt(int x, int y) {
    // Opaque. Red is x's low byte and green is y's low byte. Blue holds bits 8 to 11 of x in its
    // high nibble and of y in its low nibble, so (300, 5) gives 0xFF2C0510.
    return 0xFF000000u | (unsigned(x & 0xFF) << 16) | (unsigned(y & 0xFF) << 8) |
           unsigned(((x >> 8) & 0x0F) << 4 | ((y >> 8) & 0x0F));
}

std::vector<MonitorInfo> SyntheticScreen::Monitors() const {
    // A Layout given by a test replaces the single monitor built from Desktop, WorkArea and
    // Metrics.
    if (!Layout.empty()) return Layout;
    return {{QStringLiteral("SYNTHETIC-1"), Desktop.rect(), WorkArea, Metrics, true}};
}

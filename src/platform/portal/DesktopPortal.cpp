#include "DesktopPortal.h"

#include "PortalReplies.h"
#include "PortalRequest.h"
#include "PortalScreenCast.h"
#include "ScreenshotFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <utility>

namespace {

const QString ScreenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
// The desktop may ask the user first, the once; after that its answer comes at once.
constexpr int ScreenshotTimeoutMs = 60000;
// The compositor sends a frame soon after a change on its monitor (a window leaving it), within
// a frame or two on a machine with a graphics card, and well within this time on a busy one
// that draws in software; none in this time, and the screenshot is asked for instead.
constexpr int FreshFrameMs = 1000;
// Screenshots taken for one freeze while the last still showed one of the program's windows.
constexpr int ScreenshotTries = 4;

} // namespace

DesktopPortal::DesktopPortal() = default;
DesktopPortal::~DesktopPortal() = default;

bool DesktopPortal::OffersScreenshot() const {
    if (!offersScreenshot_) offersScreenshot_ = PortalRequest::Offers(ScreenshotInterface);
    return *offersScreenshot_;
}

bool DesktopPortal::Refresh() {
    castFreezeSince_.reset();
    if (cast_ && cast_->CurrentState() == PortalScreenCast::State::Running) {
        // The grab that follows waits for frames that arrive from now on, when the program's
        // windows have left the screen.
        castFreezeSince_ = std::chrono::steady_clock::now();
        failed_ = false;
        return true;
    }
    return TakeScreenshotWithout(std::exchange(leaving_, {}));
}

void DesktopPortal::Leaving(const QRect& area, const QImage& looks) {
    if (area.isEmpty()) return;
    QImage shown;
    if (cast_ && cast_->CurrentState() == PortalScreenCast::State::Running) {
        // What the desktop shows there, a translucent window blended in. Pixels no frame shows
        // stay clear, in this picture and in the ones compared with it.
        shown = QImage(area.size(), QImage::Format_RGB32);
        shown.fill(0);
        cast_->Copy(area, shown, {0, 0});
    } else if (looks.size() == area.size()) {
        shown = looks.convertToFormat(QImage::Format_RGB32);
    } else {
        return;
    }
    leaving_.push_back({area, shown});
}

QImage DesktopPortal::Grab(const QRect& area, QRgb background) {
    if (castFreezeSince_) {
        const std::vector<LeftArea> leaving = std::exchange(leaving_, {});
        const QImage picture = FreshCastPicture(area, background, leaving);
        if (!picture.isNull()) {
            lastReadCast_ = true;
            return picture;
        }
        TakeScreenshotWithout(leaving);
    }
    return ScreenReader::Grab(area, background);
}

bool DesktopPortal::TakeScreenshotWithout(const std::vector<LeftArea>& leaving) {
    const auto stillShown = [this](const LeftArea& left) {
        return StillShown(left, left.area, [this](const QRect& r, QImage& image) {
            CopyFromPictures(pictures_, r, image, {0, 0});
        });
    };
    bool taken = false;
    for (int tries = 0; tries < ScreenshotTries && (taken = TakeScreenshot()); ++tries)
        if (std::none_of(leaving.begin(), leaving.end(), stillShown)) break;
    return taken;
}

bool DesktopPortal::StillShown(const LeftArea& left, const QRect& area,
                               const std::function<void(const QRect&, QImage&)>& read) {
    if (!left.area.intersects(area)) return false;
    QImage now(left.area.size(), QImage::Format_RGB32);
    now.fill(0);
    read(left.area, now);
    // The window's picture, a little changed at most (a button lit or not): the pictures are
    // the same in at least half of their pixels, which the desktop under the window seldom is.
    qsizetype same = 0;
    for (int y = 0; y < now.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(now.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(left.shown.constScanLine(y));
        for (int x = 0; x < now.width(); ++x)
            same += ((a[x] ^ b[x]) & 0xFFFFFF) == 0;
    }
    return same * 2 >= qsizetype(now.width()) * now.height();
}

QImage DesktopPortal::FreshCastPicture(const QRect& area, QRgb background,
                                       const std::vector<LeftArea>& leaving) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point after = *std::exchange(castFreezeSince_, std::nullopt);
    cast_->KeepActive(false);
    const Clock::time_point deadline = after + std::chrono::milliseconds(FreshFrameMs);
    const auto stillShown = [&](const LeftArea& left) {
        return StillShown(left, area, [this](const QRect& r, QImage& image) {
            cast_->Copy(r, image, {0, 0});
        });
    };
    // The first frame that no longer shows the windows where they stood; one drawn before they
    // left may come first.
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || !cast_->WaitForFrames(area, after, int(left.count()))) return {};
        // Frames are read only while waiting: the next one arrives after this moment.
        after = Clock::now();
        if (std::none_of(leaving.begin(), leaving.end(), stillShown)) break;
    }
    QImage picture(area.size(), QImage::Format_RGB32);
    picture.fill(background);
    cast_->Copy(area, picture, {0, 0});
    return picture;
}

void DesktopPortal::ExpectGrab(const QRect& area) {
    if (cast_) cast_->KeepActive(!area.isEmpty());
}

bool DesktopPortal::TakeScreenshot() {
    failed_ = true;
    if (!OffersScreenshot()) return false;
    const timespec askedAt = ScreenshotAskedAt();
    const PortalAnswer answer = PortalRequest::Call(
        ScreenshotInterface, QStringLiteral("Screenshot"), {PortalRequest::ParentWindow()},
        {{QStringLiteral("interactive"), false}, {QStringLiteral("modal"), false}},
        ScreenshotTimeoutMs);
    if (answer.response != 0) return false;
    const QImage picture = TakeScreenshotFile(ScreenshotPath(answer.results), askedAt);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (picture.isNull() || !screen) return false;
    pictures_ = {{screen->virtualGeometry(), picture.convertToFormat(QImage::Format_RGB32)}};
    failed_ = false;
    freezing_ = true;
    return true;
}

void DesktopPortal::Copy(const QRect& area, QImage& target, const QPoint& at) {
    // The cast's newest frame may be older than the ruler's leaving.
    lastReadCast_ = false;
    if (std::exchange(freezing_, false)) return CopyFromPictures(pictures_, area, target, at);
    StartCast();
    if (cast_->CurrentState() == PortalScreenCast::State::Running) {
        lastReadCast_ = true;
        return cast_->Copy(area, target, at);
    }
    CopyFromPictures(pictures_, area, target, at);
}

QImage DesktopPortal::DevicePicture(const QRect& area) const {
    if (lastReadCast_) return cast_ ? cast_->DevicePicture(area) : QImage();
    for (const MonitorPicture& monitor : pictures_) {
        QImage picture = FinerPicture(monitor, area);
        if (!picture.isNull()) return picture;
    }
    return {};
}

std::unique_ptr<DeviceCover> DesktopPortal::CoverAtDevicePixels(const QRect& area,
                                                                CoverLevel level) {
    if (!makeCover_) return nullptr;
    const QSize pixels = DevicePicture(area).size();
    return pixels.isEmpty() ? nullptr : makeCover_(area, pixels, level);
}

void DesktopPortal::StartCast() {
    if (!cast_) {
        cast_ = std::make_unique<PortalScreenCast>(token_);
        cast_->ScreenCastTokenChanged = [this](const QString& token) { token_ = token; };
        cast_->StateChanged = [this](PortalScreenCast::State state) {
            // Ended while nothing read it: a freeze's picture is no live one to show meanwhile.
            if (state == PortalScreenCast::State::Idle) pictures_.clear();
            if (AskingUserChanged) AskingUserChanged();
        };
    }
    // Asked once: a refusal is not asked again until the next start. A cast ended because
    // nothing read it comes back without a question.
    if (cast_->CurrentState() == PortalScreenCast::State::Idle) cast_->Start();
}

QString DesktopPortal::LiveProblem() const {
    const bool failed = cast_ && (cast_->CurrentState() == PortalScreenCast::State::Refused ||
                                  cast_->CurrentState() == PortalScreenCast::State::Unavailable ||
                                  cast_->ShowsNothing());
    return failed ? NoScreenPixelsNotice() : QString();
}

bool DesktopPortal::AskingUser() const {
    return cast_ && cast_->AskingUser();
}

QString DesktopPortal::ScreenCastToken() const {
    return token_;
}

void DesktopPortal::SetScreenCastToken(const QString& token) {
    token_ = token;
}

QString DesktopPortal::Problem() const {
    return OffersScreenshot() && !failed_ ? QString() : NoScreenPixelsNotice();
}

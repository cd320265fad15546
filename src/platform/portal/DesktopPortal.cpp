#include "DesktopPortal.h"

#include "PortalReplies.h"
#include "PortalRequest.h"
#include "PortalScreenCast.h"
#include "ScreenshotFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <utility>

namespace {

const QString ScreenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
// The desktop may ask the user first, the once; after that its answer comes at once.
constexpr int ScreenshotTimeoutMs = 60000;
// The compositor sends a frame soon after a change on its monitor (a window leaving it); none in
// this time, and the screenshot is asked for instead.
constexpr int FreshFrameMs = 200;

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
    return TakeScreenshot();
}

QImage DesktopPortal::Grab(const QRect& area, QRgb background) {
    if (const auto since = std::exchange(castFreezeSince_, std::nullopt)) {
        cast_->KeepActive(false);
        if (cast_->WaitForFrames(area, *since, FreshFrameMs)) {
            QImage picture(area.size(), QImage::Format_RGB32);
            picture.fill(background);
            cast_->Copy(area, picture, {0, 0});
            return picture;
        }
        TakeScreenshot();
    }
    return ScreenReader::Grab(area, background);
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
    if (std::exchange(freezing_, false)) return CopyFromPictures(pictures_, area, target, at);
    StartCast();
    if (cast_->CurrentState() == PortalScreenCast::State::Running)
        return cast_->Copy(area, target, at);
    CopyFromPictures(pictures_, area, target, at);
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

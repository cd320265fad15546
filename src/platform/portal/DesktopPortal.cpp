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

} // namespace

DesktopPortal::DesktopPortal() = default;
DesktopPortal::~DesktopPortal() = default;

bool DesktopPortal::OffersScreenshot() const {
    if (!offersScreenshot_) offersScreenshot_ = PortalRequest::Offers(ScreenshotInterface);
    return *offersScreenshot_;
}

bool DesktopPortal::Refresh() {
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
    if (!cast_) {
        // Asked once: a refusal is not asked again until the next start.
        cast_ = std::make_unique<PortalScreenCast>(token_);
        cast_->ScreenCastTokenChanged = [this](const QString& token) { token_ = token; };
        cast_->StateChanged = [this](PortalScreenCast::State) {
            if (AskingUserChanged) AskingUserChanged();
        };
        cast_->Start();
    }
    if (cast_->CurrentState() == PortalScreenCast::State::Running)
        return cast_->Copy(area, target, at);
    CopyFromPictures(pictures_, area, target, at);
}

QString DesktopPortal::LiveProblem() const {
    const bool failed = cast_ && (cast_->CurrentState() == PortalScreenCast::State::Refused ||
                                  cast_->CurrentState() == PortalScreenCast::State::Unavailable ||
                                  cast_->ShowsNothing());
    return failed ? NoScreenPixelsNotice() : QString();
}

bool DesktopPortal::AskingUser() const {
    return cast_ && cast_->CurrentState() == PortalScreenCast::State::Asking;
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

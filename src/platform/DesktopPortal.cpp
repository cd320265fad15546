#include "DesktopPortal.h"

#include "PortalRequest.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

namespace {

const QString ScreenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
// The desktop may ask the user first, the once; after that its answer comes at once.
constexpr int ScreenshotTimeoutMs = 60000;

} // namespace

bool DesktopPortal::OffersScreenshot() const {
    if (!offersScreenshot_) offersScreenshot_ = PortalRequest::Offers(ScreenshotInterface);
    return *offersScreenshot_;
}

bool DesktopPortal::Refresh() {
    failed_ = true;
    if (!OffersScreenshot()) return false;
    const PortalAnswer answer = PortalRequest::Call(
        ScreenshotInterface, QStringLiteral("Screenshot"), {QString()},
        {{QStringLiteral("interactive"), false}, {QStringLiteral("modal"), false}},
        ScreenshotTimeoutMs);
    const QUrl uri(answer.results.value(QStringLiteral("uri")).toString());
    if (answer.response != 0 || !uri.isLocalFile()) return false;
    const QString file = uri.toLocalFile();
    QImage picture(file);
    // The picture was taken for this freeze alone: no file of it is left behind.
    QFile::remove(file);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (picture.isNull() || !screen) return false;
    pictures_ = {{screen->virtualGeometry(), picture.convertToFormat(QImage::Format_RGB32)}};
    failed_ = false;
    return true;
}

void DesktopPortal::Copy(const QRect& area, QImage& target, const QPoint& at) {
    CopyFromPictures(pictures_, area, target, at);
}

QString DesktopPortal::Problem() const {
    return OffersScreenshot() && !failed_ ? QString() : NoScreenPixelsNotice();
}

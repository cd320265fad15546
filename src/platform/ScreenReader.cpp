/*
 * The base Grab fills a new RGB32 picture with the background before copying, so pixels that Copy
 * cannot read stay background; the null reader reports the shared notice.
 */
#include "ScreenReader.h"

QImage ScreenReader::Grab(const QRect& area, QRgb background) {
    QImage picture(area.size(), QImage::Format_RGB32);
    picture.fill(background);
    Copy(area, picture, {0, 0});
    return picture;
}

QString NullScreenReader::Problem() const {
    return NoScreenPixelsNotice();
}

QString NoScreenPixelsNotice() {
    return QStringLiteral(
        "The desktop does not let the ruler read the screen, so the magnifier and point to point "
        "show only the ruler's own windows, and other programs' windows and the desktop "
        "background are left out.");
}

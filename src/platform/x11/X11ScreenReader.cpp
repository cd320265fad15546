#include "X11ScreenReader.h"

#include "ScreenPictures.h"
#include "X11ScreenCapture.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace {

// The whole desktop in screen coordinates; empty without a screen.
QRect Desktop() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect();
}

} // namespace

X11ScreenReader::X11ScreenReader() : capture_(X11ScreenCapture::Open()) {}

X11ScreenReader::~X11ScreenReader() = default;

void X11ScreenReader::Copy(const QRect& area, QImage& target, const QPoint& at) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect visible = area.intersected(screen->virtualGeometry());
    if (visible.isEmpty()) return;
    const QPoint offset = at + (visible.topLeft() - area.topLeft());
    if (capture_ && capture_->Copy(visible, target, offset)) return;
    // Window 0 is the root window: what the screen shows, other programs' windows included.
    const QImage grabbed =
        screen
            ->grabWindow(0, visible.x() - screen->geometry().x(),
                         visible.y() - screen->geometry().y(), visible.width(), visible.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    CopyFromPictures({{QRect(visible.topLeft(), grabbed.size()), grabbed}}, visible, target,
                     offset);
}

QImage X11ScreenReader::Grab(const QRect& area, QRgb background) {
    // Within the screen the X server writes the picture into memory it shares with us.
    if (capture_ && Desktop().contains(area)) {
        QImage picture = capture_->Grab(area);
        if (!picture.isNull()) return picture;
    }
    return ScreenReader::Grab(area, background);
}

void X11ScreenReader::ExpectGrab(const QRect& area) {
    if (capture_) capture_->Prepare(Desktop().contains(area) ? area : QRect());
}

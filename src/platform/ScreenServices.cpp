#include "ScreenServices.h"

#include "Canvas.h"
#include "ScreenPixels.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLocale>
#include <QPixmap>
#include <QScreen>

namespace {

QScreen* ScreenOf(const QRect& window) {
    QScreen* best = QGuiApplication::primaryScreen();
    long long bestArea = -1;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect overlap = screen->geometry().intersected(window);
        const long long area =
            overlap.isEmpty() ? 0 : (long long)overlap.width() * overlap.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best;
}

} // namespace

DesktopScreen::DesktopScreen() : pixels_(ChooseScreenPixels()) {}

DesktopScreen::~DesktopScreen() = default;

DisplayMetrics DesktopScreen::PrimaryMetrics() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QSize size = screen->geometry().size();
    const QSizeF mm = screen->physicalSize();
    return {size.width(),
            size.height(),
            mm.width(),
            mm.height(),
            screen->logicalDotsPerInchX(),
            screen->logicalDotsPerInchY()};
}

QSize DesktopScreen::PrimarySize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

QRect DesktopScreen::WorkAreaAt(const QRect& window) const {
    QScreen* screen = ScreenOf(window);
    return screen ? screen->availableGeometry() : QRect();
}

QRect DesktopScreen::MonitorAt(const QRect& window) const {
    QScreen* screen = ScreenOf(window);
    return screen ? screen->geometry() : QRect();
}

QPoint DesktopScreen::CursorPos() const {
    return QCursor::pos();
}

void DesktopScreen::SetCursorPos(const QPoint& position) {
    QCursor::setPos(position);
}

void DesktopScreen::CopyScreen(const QRect& area, QImage& target, const QPoint& at) {
    if (pixels_) return pixels_->Copy(area, target, at);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect desktop = screen->virtualGeometry();
    const QRect visible = area.intersected(desktop);
    if (visible.isEmpty()) return;
    // Window 0 is the root window: what the screen shows, other programs' windows included.
    const QImage grabbed =
        screen
            ->grabWindow(0, visible.x() - screen->geometry().x(),
                         visible.y() - screen->geometry().y(), visible.width(), visible.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    const QPoint offset = at + (visible.topLeft() - area.topLeft());
    Canvas(target).CopyRect(
        {offset.x(), offset.y(), offset.x() + grabbed.width(), offset.y() + grabbed.height()},
        grabbed, {0, 0, grabbed.width(), grabbed.height()});
}

bool DesktopScreen::RefreshScreen() {
    return pixels_ ? pixels_->Refresh() : true;
}

QString DesktopScreen::ScreenProblem() const {
    return pixels_ ? pixels_->Problem() : QString();
}

QString DesktopScreen::DecimalSeparator() const {
    return QLocale::system().decimalPoint();
}

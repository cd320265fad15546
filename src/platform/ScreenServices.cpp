#include "ScreenServices.h"

#include "Canvas.h"
#include "X11ScreenCapture.h"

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

QImage ScreenServices::GrabScreen(const QRect& area, QRgb background) {
    QImage picture(area.size(), QImage::Format_RGB32);
    picture.fill(background);
    CopyScreen(area, picture, {0, 0});
    return picture;
}

DesktopScreen::DesktopScreen() : x11Capture_(X11ScreenCapture::Open()) {
    QObject::connect(qApp, &QGuiApplication::screenAdded, &watcher_, [this](QScreen* screen) {
        WatchMonitor(screen);
        NotifyMonitorsChanged();
    });
    // Qt calls this before the screen goes; it is told after the list no longer holds it.
    QObject::connect(qApp, &QGuiApplication::screenRemoved, &watcher_, [this] {
        QMetaObject::invokeMethod(
            &watcher_, [this] { NotifyMonitorsChanged(); }, Qt::QueuedConnection);
    });
    QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, &watcher_,
                     [this] { NotifyMonitorsChanged(); });
    for (QScreen* screen : QGuiApplication::screens())
        WatchMonitor(screen);
}

DesktopScreen::~DesktopScreen() = default;

void DesktopScreen::WatchMonitor(QScreen* screen) {
    QObject::connect(screen, &QScreen::geometryChanged, &watcher_,
                     [this] { NotifyMonitorsChanged(); });
    QObject::connect(screen, &QScreen::availableGeometryChanged, &watcher_,
                     [this] { NotifyMonitorsChanged(); });
}

void DesktopScreen::NotifyMonitorsChanged() {
    if (MonitorsChanged) MonitorsChanged();
}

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

std::vector<MonitorArea> DesktopScreen::Monitors() const {
    std::vector<MonitorArea> monitors;
    QScreen* primary = QGuiApplication::primaryScreen();
    const auto add = [&monitors](const QScreen* screen) {
        monitors.push_back({ToTRect(screen->geometry()), ToTRect(screen->availableGeometry())});
    };
    if (primary) add(primary);
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary) add(screen);
    return monitors;
}

QPoint DesktopScreen::CursorPos() const {
    return QCursor::pos();
}

void DesktopScreen::SetCursorPos(const QPoint& position) {
    QCursor::setPos(position);
}

void DesktopScreen::CopyScreen(const QRect& area, QImage& target, const QPoint& at) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect desktop = screen->virtualGeometry();
    const QRect visible = area.intersected(desktop);
    if (visible.isEmpty()) return;
    const QPoint offset = at + (visible.topLeft() - area.topLeft());
    if (x11Capture_ && x11Capture_->Copy(visible, target, offset)) return;
    // Window 0 is the root window: what the screen shows, other programs' windows included.
    const QImage grabbed =
        screen
            ->grabWindow(0, visible.x() - screen->geometry().x(),
                         visible.y() - screen->geometry().y(), visible.width(), visible.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    Canvas(target).CopyRect(
        {offset.x(), offset.y(), offset.x() + grabbed.width(), offset.y() + grabbed.height()},
        grabbed, {0, 0, grabbed.width(), grabbed.height()});
}

QImage DesktopScreen::GrabScreen(const QRect& area, QRgb background) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Within the screen the X server writes the picture into memory it shares with us.
    if (x11Capture_ && screen && screen->virtualGeometry().contains(area)) {
        QImage picture = x11Capture_->Grab(area);
        if (!picture.isNull()) return picture;
    }
    return ScreenServices::GrabScreen(area, background);
}

QString DesktopScreen::DecimalSeparator() const {
    return QLocale::system().decimalPoint();
}

#include "ScreenServices.h"

#include "Canvas.h"
#include "X11Desktop.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLocale>
#include <QPixmap>
#include <QScreen>

namespace {

// Squared distance from a point to the nearest point of a rectangle; 0 inside it.
long long DistanceSquared(const QRect& rect, const QPoint& p) {
    const long long dx = p.x() < rect.left()    ? rect.left() - p.x()
                         : p.x() > rect.right() ? p.x() - rect.right()
                                                : 0;
    const long long dy = p.y() < rect.top()      ? rect.top() - p.y()
                         : p.y() > rect.bottom() ? p.y() - rect.bottom()
                                                 : 0;
    return dx * dx + dy * dy;
}

long long OverlapArea(const QRect& a, const QRect& b) {
    const QRect overlap = a.intersected(b);
    return overlap.isEmpty() ? 0 : (long long)overlap.width() * overlap.height();
}

} // namespace

MonitorInfo ScreenServices::PrimaryMonitor() const {
    const std::vector<MonitorInfo> monitors = Monitors();
    for (const MonitorInfo& monitor : monitors)
        if (monitor.primary) return monitor;
    return monitors.empty() ? MonitorInfo{} : monitors.front();
}

MonitorInfo ScreenServices::MonitorOf(const QRect& window) const {
    const std::vector<MonitorInfo> monitors = Monitors();
    const MonitorInfo* best = nullptr;
    long long bestArea = 0;
    for (const MonitorInfo& monitor : monitors) {
        const long long area = OverlapArea(monitor.geometry, window);
        if (area > bestArea) {
            best = &monitor;
            bestArea = area;
        }
    }
    if (best) return *best;
    return MonitorUnder(window.center());
}

MonitorInfo ScreenServices::MonitorUnder(const QPoint& point) const {
    const std::vector<MonitorInfo> monitors = Monitors();
    const MonitorInfo* best = nullptr;
    long long bestDistance = 0;
    for (const MonitorInfo& monitor : monitors) {
        const long long distance = DistanceSquared(monitor.geometry, point);
        if (!best || distance < bestDistance) {
            best = &monitor;
            bestDistance = distance;
        }
    }
    return best ? *best : MonitorInfo{};
}

std::vector<MonitorInfo> DesktopScreen::Monitors() const {
    const QList<QScreen*> screens = QGuiApplication::screens();
    const QScreen* primary = QGuiApplication::primaryScreen();
    std::vector<MonitorInfo> monitors;
    for (const QScreen* screen : screens) {
        const QSize size = screen->geometry().size();
        QSizeF mm = screen->physicalSize();
        // An output that does not know its size reports 0 mm. On a desktop of one monitor the
        // X server's own screen size is that monitor's, and better than any guess.
        if ((mm.width() <= 0 || mm.height() <= 0) && screens.size() == 1)
            mm = X11ScreenMillimetres().value_or(mm);
        monitors.push_back({screen->name(),
                            screen->geometry(),
                            screen->availableGeometry(),
                            {size.width(), size.height(), mm.width(), mm.height(),
                             screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY()},
                            screen == primary});
    }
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

QString DesktopScreen::DecimalSeparator() const {
    return QLocale::system().decimalPoint();
}

bool DesktopScreen::CompositingActive() const {
    // Off X11 (a Wayland session) the compositor is the display server itself.
    return X11CompositorRunning().value_or(true);
}

#include "ScreenServices.h"

#include "PublishedScale.h"
#include "QtGeometry.h"
#include "WaylandOutputs.h"
#include "X11Desktop.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLocale>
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

// The size of the only monitor: as reported, or the X server's screen size where its output
// does not know its own. Asked of the server once for each size reported, since monitors are
// looked up on every pointer move.
QSizeF LoneMonitorMillimetres(const QRect& geometry, const QSizeF& reported) {
    static QRect askedGeometry;
    static QSizeF askedReported{-1, -1}, answer;
    if (geometry != askedGeometry || reported != askedReported) {
        askedGeometry = geometry;
        askedReported = reported;
        const bool unknown = reported.width() <= 0 || reported.height() <= 0 ||
                             X11OutputsReportNoSize().value_or(false);
        answer = unknown ? X11ScreenMillimetres().value_or(reported) : reported;
    }
    return answer;
}

} // namespace

ScreenServices::ScreenServices(std::unique_ptr<ScreenReader> reader,
                               std::unique_ptr<WindowPlacement> placement)
    : reader_(std::move(reader)), placement_(std::move(placement)) {}

MonitorInfo ScreenServices::PrimaryMonitor() const {
    const std::vector<MonitorInfo> monitors = Monitors();
    for (const MonitorInfo& monitor : monitors)
        if (monitor.primary) return monitor;
    return monitors.empty() ? MonitorInfo{} : monitors.front();
}

std::vector<MonitorArea> ScreenServices::MonitorAreas() const {
    std::vector<MonitorArea> areas;
    for (const MonitorInfo& monitor : Monitors()) {
        const MonitorArea area{ToTRect(monitor.geometry), ToTRect(monitor.workArea)};
        if (monitor.primary)
            areas.insert(areas.begin(), area);
        else
            areas.push_back(area);
    }
    return areas;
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

DesktopScreen::DesktopScreen()
    : ScreenServices(ChooseScreenReader(), ChooseWindowPlacement()),
      waylandOutputs_(ReadWaylandOutputs()), scaleSources_(PublishedDesktopScale()) {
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

std::vector<MonitorInfo> DesktopScreen::Monitors() const {
    const QList<QScreen*> screens = QGuiApplication::screens();
    const QScreen* primary = QGuiApplication::primaryScreen();
    std::vector<MonitorInfo> monitors;
    for (qsizetype index = 0; index < screens.size(); ++index) {
        const QScreen* screen = screens[index];
        const QSize size = screen->geometry().size();
        QSizeF mm = screen->physicalSize();
        // An output that does not know its size reports 0 mm, and its monitor then comes with
        // 0 mm or a size guessed at 96 dpi. On a desktop of one monitor the X server's own
        // screen size is that monitor's, and better than any guess.
        if (screens.size() == 1) mm = LoneMonitorMillimetres(screen->geometry(), mm);
        // In a Wayland session the compositor's own output says its scale and whether X
        // windows get device pixels; where it says 100 %, what the desktop publishes for X
        // applies as on X11.
        const WaylandOutput* output = OutputAt(screen->geometry(), waylandOutputs_);
        OutputPixels pixels;
        if (output)
            pixels = WaylandOutputPixels(output->devicePixels.width(),
                                         output->logicalArea.width(), output->scale, size.width());
        if (pixels.scale == 1)
            pixels.scale =
                MonitorScale(scaleSources_, screen->name().toStdString(), std::size_t(index));
        monitors.push_back({output ? output->name : screen->name(),
                            screen->geometry(),
                            screen->availableGeometry(),
                            {size.width(), size.height(), mm.width(), mm.height(),
                             screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY(),
                             pixels.scale, pixels.devicePixelsPerPixel},
                            screen == primary});
    }
    return monitors;
}

void DesktopScreen::WatchMonitor(QScreen* screen) {
    QObject::connect(screen, &QScreen::geometryChanged, &watcher_,
                     [this] { NotifyMonitorsChanged(); });
    QObject::connect(screen, &QScreen::availableGeometryChanged, &watcher_,
                     [this] { NotifyMonitorsChanged(); });
    // A new Xft.dpi comes as a new logical dpi.
    QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, &watcher_,
                     [this] { NotifyMonitorsChanged(); });
}

DesktopScreen::~DesktopScreen() = default;

void DesktopScreen::NotifyMonitorsChanged() {
    waylandOutputs_ = ReadWaylandOutputs();
    scaleSources_ = PublishedDesktopScale();
    if (MonitorsChanged) MonitorsChanged();
}

QPoint DesktopScreen::CursorPos() const {
    return QCursor::pos();
}

void DesktopScreen::SetCursorPos(const QPoint& position) {
    QCursor::setPos(position);
}

QString DesktopScreen::DecimalSeparator() const {
    return QLocale::system().decimalPoint();
}

bool DesktopScreen::CompositingActive() const {
    // Off X11 (a Wayland session) the compositor is the display server itself.
    return X11CompositorRunning().value_or(true);
}

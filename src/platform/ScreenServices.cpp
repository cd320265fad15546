#include "ScreenServices.h"

#include "Canvas.h"
#include "ScreenPixels.h"
#include "X11Desktop.h"
#include "X11ScreenCapture.h"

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

QImage ScreenServices::GrabScreen(const QRect& area, QRgb background) {
    QImage picture(area.size(), QImage::Format_RGB32);
    picture.fill(background);
    CopyScreen(area, picture, {0, 0});
    return picture;
}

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
    : pixels_(ChooseScreenPixels()), x11Capture_(pixels_ ? nullptr : X11ScreenCapture::Open()) {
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
    if (pixels_)
        pixels_->AskingChanged = [this] {
            if (AskingUserChanged) AskingUserChanged();
        };
}

DesktopScreen::~DesktopScreen() = default;

std::vector<MonitorInfo> DesktopScreen::Monitors() const {
    const QList<QScreen*> screens = QGuiApplication::screens();
    const QScreen* primary = QGuiApplication::primaryScreen();
    std::vector<MonitorInfo> monitors;
    for (const QScreen* screen : screens) {
        const QSize size = screen->geometry().size();
        QSizeF mm = screen->physicalSize();
        // An output that does not know its size reports 0 mm, and its monitor then comes with
        // 0 mm or a size guessed at 96 dpi. On a desktop of one monitor the X server's own
        // screen size is that monitor's, and better than any guess.
        if (screens.size() == 1) mm = LoneMonitorMillimetres(screen->geometry(), mm);
        monitors.push_back({screen->name(),
                            screen->geometry(),
                            screen->availableGeometry(),
                            {size.width(), size.height(), mm.width(), mm.height(),
                             screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY()},
                            screen == primary});
    }
    return monitors;
}

void DesktopScreen::WatchMonitor(QScreen* screen) {
    QObject::connect(screen, &QScreen::geometryChanged, &watcher_,
                     [this] { NotifyMonitorsChanged(); });
    QObject::connect(screen, &QScreen::availableGeometryChanged, &watcher_,
                     [this] { NotifyMonitorsChanged(); });
}

void DesktopScreen::NotifyMonitorsChanged() {
    if (MonitorsChanged) MonitorsChanged();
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
    if (!pixels_ && x11Capture_ && screen && screen->virtualGeometry().contains(area)) {
        QImage picture = x11Capture_->Grab(area);
        if (!picture.isNull()) return picture;
    }
    return ScreenServices::GrabScreen(area, background);
}

void DesktopScreen::ExpectGrab(const QRect& area) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (pixels_ || !x11Capture_ || !screen) return;
    x11Capture_->Prepare(screen->virtualGeometry().contains(area) ? area : QRect());
}

bool DesktopScreen::RefreshScreen() {
    return pixels_ ? pixels_->Refresh() : true;
}

QString DesktopScreen::ScreenProblem() const {
    return pixels_ ? pixels_->Problem() : QString();
}

QString DesktopScreen::LiveScreenProblem() const {
    return pixels_ ? pixels_->LiveProblem() : QString();
}

QString DesktopScreen::ScreenGrant() const {
    return pixels_ ? pixels_->Grant() : QString();
}

void DesktopScreen::SetScreenGrant(const QString& grant) {
    if (pixels_) pixels_->SetGrant(grant);
}

bool DesktopScreen::AskingUser() const {
    return pixels_ && pixels_->AskingUser();
}

QString DesktopScreen::DecimalSeparator() const {
    return QLocale::system().decimalPoint();
}

bool DesktopScreen::CompositingActive() const {
    // Off X11 (a Wayland session) the compositor is the display server itself.
    return X11CompositorRunning().value_or(true);
}

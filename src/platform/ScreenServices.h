// What the program asks of the desktop: its monitors with their metrics and work areas, the
// pointer and the screen's pixels. One interface, so that tests can stand a synthetic desktop
// behind it.
#pragma once

#include "RulerRules.h"
#include "Units.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QScreen;
class ScreenPixels;
class X11ScreenCapture;

// One monitor as the window system reports it.
struct MonitorInfo {
    QString name;   // the output's name ("DP-1"), the same from run to run; may be empty
    QRect geometry; // screen coordinates
    QRect workArea; // the geometry less panels and docks
    DisplayMetrics metrics;
    bool primary = false;

    bool operator==(const MonitorInfo&) const = default;
};

class ScreenServices {
public:
    virtual ~ScreenServices() = default;

    // Every monitor of the desktop. Never empty while a display is there.
    virtual std::vector<MonitorInfo> Monitors() const = 0;
    // Called after a monitor was added, removed, moved or resized.
    std::function<void()> MonitorsChanged;

    virtual QPoint CursorPos() const = 0;
    virtual void SetCursorPos(const QPoint& position) = 0;

    // Copies the screen's pixels of `area` (screen coordinates) into `target` with the area's
    // top-left at `at`. Pixels of the area beyond the screen leave the target as it was.
    virtual void CopyScreen(const QRect& area, QImage& target, const QPoint& at) = 0;
    // A picture (RGB32) of `area`, for freezing a whole monitor: pixels beyond the screen are
    // `background`. A backend may hand over the pixels where it read them, without a copy.
    virtual QImage GrabScreen(const QRect& area, QRgb background);
    // A grab of `area` is likely soon (the pointer rests on what starts it): a backend may get
    // ready so that the grab itself is quick. An empty area says it is no longer expected.
    virtual void ExpectGrab(const QRect& area) { (void)area; }
    // Makes the next copies show the screen as it is now rather than a frame from a moment ago,
    // for a freeze. False when the screen could not be read.
    virtual bool RefreshScreen() { return true; }
    // Empty while the screen's pixels can be read; otherwise what the user is told.
    virtual QString ScreenProblem() const { return {}; }
    // The same for the live pixels that the magnifier reads.
    virtual QString LiveScreenProblem() const { return ScreenProblem(); }
    // What the desktop gave so that reading the screen needs no question to the user at the
    // next start (a screen cast's restore token); empty where there is none.
    virtual QString ScreenGrant() const { return {}; }
    virtual void SetScreenGrant(const QString& grant) { (void)grant; }
    // Whether the desktop is asking the user, in a window of its own, whether the program may
    // read the screen; AskingUserChanged is called whenever that may have changed.
    virtual bool AskingUser() const { return false; }
    std::function<void()> AskingUserChanged;

    // The decimal separator of the user's locale.
    virtual QString DecimalSeparator() const = 0;

    // Whether a compositing manager runs, without which window opacity shows no effect.
    virtual bool CompositingActive() const = 0;

    // Derived from Monitors().
    // The monitors as the placement rules see them, the primary one first.
    std::vector<MonitorArea> MonitorAreas() const;
    MonitorInfo PrimaryMonitor() const;
    // The monitor that holds most of `window`; the nearest one when none holds any of it.
    MonitorInfo MonitorOf(const QRect& window) const;
    // The monitor under a screen point; the nearest one when the point lies between monitors.
    MonitorInfo MonitorUnder(const QPoint& point) const;
    DisplayMetrics PrimaryMetrics() const { return PrimaryMonitor().metrics; }
    QSize PrimarySize() const { return PrimaryMonitor().geometry.size(); }
    QRect WorkAreaAt(const QRect& window) const { return MonitorOf(window).workArea; }
    QRect MonitorAt(const QRect& window) const { return MonitorOf(window).geometry; }
};

// The real desktop, through QScreen and QCursor; the screen's pixels through the X server or,
// where the X server cannot see the whole screen, the way of reading it that the session offers.
class DesktopScreen final : public ScreenServices {
public:
    DesktopScreen();
    ~DesktopScreen() override;
    std::vector<MonitorInfo> Monitors() const override;
    QPoint CursorPos() const override;
    void SetCursorPos(const QPoint& position) override;
    void CopyScreen(const QRect& area, QImage& target, const QPoint& at) override;
    QImage GrabScreen(const QRect& area, QRgb background) override;
    void ExpectGrab(const QRect& area) override;
    bool RefreshScreen() override;
    QString ScreenProblem() const override;
    QString LiveScreenProblem() const override;
    QString ScreenGrant() const override;
    void SetScreenGrant(const QString& grant) override;
    bool AskingUser() const override;
    QString DecimalSeparator() const override;
    bool CompositingActive() const override;

private:
    void WatchMonitor(QScreen* screen);
    void NotifyMonitorsChanged();
    // Owns the connections to Qt's screen signals, so that they end with this object.
    QObject watcher_;
    // Where X cannot see the whole screen (XWayland), the way of reading it; null on plain X11.
    std::unique_ptr<ScreenPixels> pixels_;
    // The X server's pixels, read directly through shared memory; null off X11.
    std::unique_ptr<X11ScreenCapture> x11Capture_;
};

// What the program asks of the desktop: its monitors with their metrics and work areas, the
// pointer, the locale and compositing. It owns the session's way of reading the screen and its
// window placement, so that a window reaches every desktop service through one door. One
// interface, so that tests can stand a synthetic desktop behind it.
#pragma once

#include "DesktopScale.h"
#include "RulerRules.h"
#include "ScreenReader.h"
#include "Units.h"
#include "WindowPlacement.h"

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
struct WaylandOutput;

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
    explicit ScreenServices(std::unique_ptr<ScreenReader> reader,
                            std::unique_ptr<WindowPlacement> placement =
                                std::make_unique<WindowPlacement>());
    virtual ~ScreenServices() = default;

    // The session's way of reading the screen's pixels.
    ScreenReader& Reader() const { return *reader_; }
    // The session's window-manager conventions.
    WindowPlacement& Placement() const { return *placement_; }

    // Every monitor of the desktop. Never empty while a display is there.
    virtual std::vector<MonitorInfo> Monitors() const = 0;
    // Called after a monitor was added, removed, moved or resized.
    std::function<void()> MonitorsChanged;

    virtual QPoint CursorPos() const = 0;
    virtual void SetCursorPos(const QPoint& position) = 0;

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
    QSize PrimarySize() const { return PrimaryMonitor().geometry.size(); }
    QRect WorkAreaAt(const QRect& window) const { return MonitorOf(window).workArea; }

private:
    std::unique_ptr<ScreenReader> reader_;
    std::unique_ptr<WindowPlacement> placement_;
};

// The real desktop, through QScreen and QCursor, with the reader and placement that fit the
// session.
class DesktopScreen final : public ScreenServices {
public:
    DesktopScreen();
    ~DesktopScreen() override;
    std::vector<MonitorInfo> Monitors() const override;
    QPoint CursorPos() const override;
    void SetCursorPos(const QPoint& position) override;
    QString DecimalSeparator() const override;
    bool CompositingActive() const override;

private:
    void WatchMonitor(QScreen* screen);
    void NotifyMonitorsChanged();
    // In a Wayland session, the compositor's own outputs, whose names a monitor keeps across
    // sessions (XWayland calls them XWAYLAND0, 1, … in the order they came).
    std::vector<WaylandOutput> waylandOutputs_;
    // What the desktop says of its scale, read again when the monitors or their dpi change.
    DesktopScaleSources scaleSources_;
    // Owns the connections to Qt's screen signals, so that they end with this object.
    QObject watcher_;
};

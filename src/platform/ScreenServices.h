// What the program asks of the desktop: its monitors with their metrics and work areas, the
// pointer and the screen's pixels. One interface, so that tests can stand a synthetic desktop
// behind it.
#pragma once

#include "Units.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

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

    virtual QPoint CursorPos() const = 0;
    virtual void SetCursorPos(const QPoint& position) = 0;

    // Copies the screen's pixels of `area` (screen coordinates) into `target` with the area's
    // top-left at `at`. Pixels of the area beyond the screen leave the target as it was.
    virtual void CopyScreen(const QRect& area, QImage& target, const QPoint& at) = 0;

    // The decimal separator of the user's locale.
    virtual QString DecimalSeparator() const = 0;

    // Whether a compositing manager runs, without which window opacity shows no effect.
    virtual bool CompositingActive() const = 0;

    // Derived from Monitors().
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

// The real desktop, through QScreen and QCursor.
class DesktopScreen final : public ScreenServices {
public:
    std::vector<MonitorInfo> Monitors() const override;
    QPoint CursorPos() const override;
    void SetCursorPos(const QPoint& position) override;
    void CopyScreen(const QRect& area, QImage& target, const QPoint& at) override;
    QString DecimalSeparator() const override;
    bool CompositingActive() const override;
};

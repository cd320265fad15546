// What the program asks of the desktop: the primary screen's metrics, work areas, the pointer and
// the screen's pixels. One interface, so that tests can stand a synthetic desktop behind it.
#pragma once

#include "RulerRules.h"
#include "Units.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>
#include <vector>

class QScreen;
class X11ScreenCapture;

class ScreenServices {
public:
    virtual ~ScreenServices() = default;

    // Size in pixels and millimetres, logical pixels per inch, of the primary screen.
    virtual DisplayMetrics PrimaryMetrics() const = 0;
    virtual QSize PrimarySize() const = 0;
    // The work area and the whole area of the monitor that holds most of `window`.
    virtual QRect WorkAreaAt(const QRect& window) const = 0;
    virtual QRect MonitorAt(const QRect& window) const = 0;
    // Every monitor with its work area, the primary one first.
    virtual std::vector<MonitorArea> Monitors() const = 0;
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

    // The decimal separator of the user's locale.
    virtual QString DecimalSeparator() const = 0;
};

// The real desktop, through QScreen and QCursor.
class DesktopScreen final : public ScreenServices {
public:
    DesktopScreen();
    ~DesktopScreen() override;
    DisplayMetrics PrimaryMetrics() const override;
    QSize PrimarySize() const override;
    QRect WorkAreaAt(const QRect& window) const override;
    QRect MonitorAt(const QRect& window) const override;
    std::vector<MonitorArea> Monitors() const override;
    QPoint CursorPos() const override;
    void SetCursorPos(const QPoint& position) override;
    void CopyScreen(const QRect& area, QImage& target, const QPoint& at) override;
    QImage GrabScreen(const QRect& area, QRgb background) override;
    QString DecimalSeparator() const override;

private:
    void WatchMonitor(QScreen* screen);
    void NotifyMonitorsChanged();
    // Owns the connections to Qt's screen signals, so that they end with this object.
    QObject watcher_;
    // The X server's pixels, read directly; null off X11, where Qt reads them.
    std::unique_ptr<X11ScreenCapture> x11Capture_;
};

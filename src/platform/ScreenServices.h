// What the program asks of the desktop: the primary screen's metrics, work areas, the pointer and
// the screen's pixels. One interface, so that tests can stand a synthetic desktop behind it.
#pragma once

#include "Units.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>

class ScreenPixels;

class ScreenServices {
public:
    virtual ~ScreenServices() = default;

    // Size in pixels and millimetres, logical pixels per inch, of the primary screen.
    virtual DisplayMetrics PrimaryMetrics() const = 0;
    virtual QSize PrimarySize() const = 0;
    // The work area and the whole area of the monitor that holds most of `window`.
    virtual QRect WorkAreaAt(const QRect& window) const = 0;
    virtual QRect MonitorAt(const QRect& window) const = 0;

    virtual QPoint CursorPos() const = 0;
    virtual void SetCursorPos(const QPoint& position) = 0;

    // Copies the screen's pixels of `area` (screen coordinates) into `target` with the area's
    // top-left at `at`. Pixels of the area beyond the screen leave the target as it was.
    virtual void CopyScreen(const QRect& area, QImage& target, const QPoint& at) = 0;
    // Makes the next copies show the screen as it is now rather than a frame from a moment ago,
    // for a freeze. False when the screen could not be read.
    virtual bool RefreshScreen() { return true; }
    // Empty while the screen's pixels can be read; otherwise what the user is told.
    virtual QString ScreenProblem() const { return {}; }

    // The decimal separator of the user's locale.
    virtual QString DecimalSeparator() const = 0;
};

// The real desktop, through QScreen and QCursor; the screen's pixels through the X server or,
// where the X server cannot see the whole screen, the way of reading it that the session offers.
class DesktopScreen final : public ScreenServices {
public:
    DesktopScreen();
    ~DesktopScreen() override;
    DisplayMetrics PrimaryMetrics() const override;
    QSize PrimarySize() const override;
    QRect WorkAreaAt(const QRect& window) const override;
    QRect MonitorAt(const QRect& window) const override;
    QPoint CursorPos() const override;
    void SetCursorPos(const QPoint& position) override;
    void CopyScreen(const QRect& area, QImage& target, const QPoint& at) override;
    bool RefreshScreen() override;
    QString ScreenProblem() const override;
    QString DecimalSeparator() const override;

private:
    std::unique_ptr<ScreenPixels> pixels_;
};

// Where the compositor stretches X windows to a monitor's scale (sway at 2 draws each X pixel as
// 2 x 2 of its own), no X window can show each of the monitor's pixels. A cover is a surface of
// the compositor's own over an area of one monitor, above every window and at the monitor's own
// pixels. The pointer and the keys pass through it to the program's X windows beneath, which keep
// handling them as before.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

// Which covers stand above which: a tool window's cover (the magnifier's) above a cover of the
// whole monitor (a frozen screen's), whichever came first.
enum class CoverLevel { Screen, AboveScreen };

class DeviceCover {
public:
    virtual ~DeviceCover() = default;

    // The cover's pixels, as many as the monitor has under the area (Format_RGB32). Drawn into
    // by the program, shown by Show.
    QImage& Picture() { return picture_; }
    // Shows what changed in `part` (picture pixels) of the picture.
    virtual void Show(const QRect& part) = 0;
    // Moves the cover so that its top-left stands at `place` (X screen coordinates); false when
    // that is not on the cover's monitor.
    virtual bool MoveTo(const QPoint& place) = 0;

protected:
    QImage picture_;
};

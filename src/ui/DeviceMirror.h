// Shows a window's picture in a cover at its monitor's own pixels, where the compositor would
// stretch the X window: each window pixel as the block of monitor pixels it stands for. Where the
// window shows its base picture unchanged (a frozen screen under the marks drawn on it), the
// cover shows the same picture at the monitor's pixels instead, so that no pixel of it is lost.
#pragma once

#include "DeviceCover.h"

#include <QImage>
#include <QRegion>
#include <memory>

// Puts `rect` of `window` into `cover` as above; `base` (the window's size) and `fine` (the
// cover's size) may be null, and then every pixel is the window's.
void MirrorAtDevicePixels(const QImage& window, const QImage& base, const QImage& fine,
                          const QRect& rect, QImage& cover);

class DeviceMirror {
public:
    DeviceMirror(std::unique_ptr<DeviceCover> cover, QImage base, QImage fine)
        : cover_(std::move(cover)), base_(std::move(base)), fine_(std::move(fine)) {}

    // Draws `region` of the window's picture into the cover's picture, and gives the cover's
    // pixels it changed; Show puts them on the screen, once the window has drawn over them.
    QRect Draw(const QImage& window, const QRegion& region);
    QImage& Picture() { return cover_->Picture(); }
    void Show(const QRect& part) { cover_->Show(part); }
    // False when the cover could not follow the window to `place`.
    bool MoveTo(const QPoint& place) { return cover_->MoveTo(place); }
    bool HasBase() const { return !base_.isNull(); }

private:
    std::unique_ptr<DeviceCover> cover_;
    QImage base_, fine_;
};

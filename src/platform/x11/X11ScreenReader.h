// The screen's pixels where the X server sees the whole screen (an X11 session): through shared
// memory where the server offers it, through the toolkit's grab of the root window otherwise.
#pragma once

#include "ScreenReader.h"

class X11ScreenCapture;

class X11ScreenReader final : public ScreenReader {
public:
    X11ScreenReader();
    ~X11ScreenReader() override;

    void Copy(const QRect& area, QImage& target, const QPoint& at) override;
    QImage Grab(const QRect& area, QRgb background) override;
    void ExpectGrab(const QRect& area) override;

private:
    // Null where the server's pixels are not 32-bit RGB, or off X11.
    std::unique_ptr<X11ScreenCapture> capture_;
};

// One way of reading the screen's pixels: one implementation per session type (x11/, wlroots/,
// portal/) and a null one, chosen once in Backends.cpp. Windows never learn which they have.
#pragma once

#include "DeviceCover.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>

class ScreenReader {
public:
    virtual ~ScreenReader() = default;

    // Copies the newest pixels of `area` (X screen coordinates) into `target` with the area's
    // top-left at `at`; pixels it cannot read leave the target as it was.
    virtual void Copy(const QRect& area, QImage& target, const QPoint& at) = 0;
    // A picture (RGB32) of `area`, for freezing a whole monitor: pixels beyond the screen are
    // `background`. A reader may hand over the pixels where it read them, without a copy.
    virtual QImage Grab(const QRect& area, QRgb background);
    // A grab of `area` is likely soon (the pointer rests on what starts it): a reader may get
    // ready so that the grab itself is quick. An empty area says it is no longer expected.
    virtual void ExpectGrab(const QRect& area) { (void)area; }
    // One of the program's windows, which `looks` as given, is about to leave `area` (X screen
    // coordinates) for a freeze, before the Refresh: a reader whose pictures may lag behind the
    // screen makes sure that its next grab no longer shows the window there.
    virtual void Leaving(const QRect& area, const QImage& looks) {
        (void)area;
        (void)looks;
    }
    // Where the monitor holding `area` (X screen coordinates) has more pixels than X gives it:
    // the last refreshed picture of the area at the monitor's own pixels, and a cover to show
    // such pixels over the area. Null where X windows show every pixel, or no cover can be made.
    virtual QImage DevicePicture(const QRect& area) const {
        (void)area;
        return {};
    }
    virtual std::unique_ptr<DeviceCover> CoverAtDevicePixels(const QRect& area,
                                                             CoverLevel level) {
        (void)area;
        (void)level;
        return nullptr;
    }
    // Makes the next copies show the screen as it is now rather than a frame from a moment ago,
    // for a freeze. False when the screen could not be read.
    virtual bool Refresh() { return true; }
    // Empty while the screen can be read; otherwise a sentence that tells the user why not.
    virtual QString Problem() const { return {}; }
    // The same for the live pixels the magnifier reads, which may come another way.
    virtual QString LiveProblem() const { return Problem(); }
    // What the desktop gave so that reading the screen needs no question to the user at the next
    // start (a screen cast's restore token), kept with the options; empty where there is none.
    virtual QString ScreenCastToken() const { return {}; }
    virtual void SetScreenCastToken(const QString& token) { (void)token; }
    // Whether the desktop is asking the user, in a window of its own, whether the program may
    // read the screen; AskingUserChanged is called whenever that may have changed.
    virtual bool AskingUser() const { return false; }
    std::function<void()> AskingUserChanged;
};

// Where the screen cannot be read at all: every copy leaves the target as it was.
class NullScreenReader final : public ScreenReader {
public:
    void Copy(const QRect&, QImage&, const QPoint&) override {}
    bool Refresh() override { return false; }
    QString Problem() const override;
};

// The reader that fits the session; never null. TESSERY_SCREEN_READER (x11, wlroots, portal or
// none) overrides the choice, for tests.
std::unique_ptr<ScreenReader> ChooseScreenReader();

// The sentence for a session in which no way of reading the screen works.
QString NoScreenPixelsNotice();

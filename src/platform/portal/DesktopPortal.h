// The screen's pixels from the desktop portal, where the compositor keeps them from X (GNOME,
// KDE): a screenshot for each freeze, taken without a dialog where the desktop allows it, and a
// screen cast for the magnifier, asked for once when the magnifier first reads. While the cast
// runs, a freeze reads its first frames that no longer show the program's windows, which is
// quicker than a screenshot. The screenshot covers every monitor, in the compositor's pixels;
// it maps onto the X screen the way a scaled monitor's picture does.
#pragma once

#include "ScreenPictures.h"
#include "ScreenReader.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PortalScreenCast;

class DesktopPortal final : public ScreenReader {
public:
    DesktopPortal();
    ~DesktopPortal() override;

    void Copy(const QRect& area, QImage& target, const QPoint& at) override;
    QImage Grab(const QRect& area, QRgb background) override;
    void ExpectGrab(const QRect& area) override;
    void Leaving(const QRect& area, const QImage& looks) override;
    bool Refresh() override;
    QString Problem() const override;
    QString LiveProblem() const override;
    bool AskingUser() const override;
    QString ScreenCastToken() const override;
    void SetScreenCastToken(const QString& token) override;
    QImage DevicePicture(const QRect& area) const override;
    std::unique_ptr<DeviceCover> CoverAtDevicePixels(const QRect& area, CoverLevel level) override;

    // Where the compositor offers them, covers of `area` with `pixels` pixels come from here.
    using CoverMaker =
        std::function<std::unique_ptr<DeviceCover>(const QRect&, const QSize&, CoverLevel)>;
    void MakeCoversWith(CoverMaker maker) { makeCover_ = std::move(maker); }

private:
    bool OffersScreenshot() const;
    bool TakeScreenshot();
    struct LeftArea;
    // The screenshot, taken again (a few times at most) while it still shows one of the
    // program's windows where it stood.
    bool TakeScreenshotWithout(const std::vector<LeftArea>& leaving);
    void StartCast();
    // The cast's picture of `area` once it no longer shows a window that left; null when none
    // came in time.
    QImage FreshCastPicture(const QRect& area, QRgb background,
                            const std::vector<LeftArea>& leaving);
    // Whether the picture that `read` gives of a window's area, in a grab of `area`, still
    // shows the window as it was.
    static bool StillShown(const LeftArea& left, const QRect& area,
                           const std::function<void(const QRect&, QImage&)>& read);

    std::unique_ptr<PortalScreenCast> cast_;
    // The cast's restore token, until there is a cast to hold it.
    QString token_;
    std::vector<MonitorPicture> pictures_;
    // A screenshot just taken for a freeze, which the next copy reads rather than the cast.
    bool freezing_ = false;
    // Whether the last copy or grab read the cast rather than the pictures: device pictures
    // come from the same.
    bool lastReadCast_ = false;
    CoverMaker makeCover_;
    // Since when the next grab wants the cast's frames: the moment the screen was to be read.
    std::optional<std::chrono::steady_clock::time_point> castFreezeSince_;
    // What the cast showed where the program's windows stood just before they left for a
    // freeze, or without a cast the windows' own pictures. A frame or a screenshot made after
    // they left may still show them (a compositor may hand over its last picture again), so
    // the freeze waits until these pixels changed.
    struct LeftArea {
        QRect area;
        QImage shown;
    };
    std::vector<LeftArea> leaving_;
    mutable std::optional<bool> offersScreenshot_;
    // The last screenshot was refused or failed.
    bool failed_ = false;
};

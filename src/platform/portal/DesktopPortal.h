// The screen's pixels from the desktop portal, where the compositor keeps them from X (GNOME,
// KDE): a screenshot for each freeze, taken without a dialog where the desktop allows it, and a
// screen cast for the magnifier, asked for once when the magnifier first reads. While the cast
// runs, a freeze reads its first frames made after the program's windows left the screen, which
// is quicker than a screenshot. The screenshot covers every monitor, in the compositor's pixels;
// it maps onto the X screen the way a scaled monitor's picture does.
#pragma once

#include "ScreenPictures.h"
#include "ScreenReader.h"

#include <chrono>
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
    bool Refresh() override;
    QString Problem() const override;
    QString LiveProblem() const override;
    bool AskingUser() const override;
    QString ScreenCastToken() const override;
    void SetScreenCastToken(const QString& token) override;

private:
    bool OffersScreenshot() const;
    bool TakeScreenshot();
    void StartCast();

    std::unique_ptr<PortalScreenCast> cast_;
    // The cast's restore token, until there is a cast to hold it.
    QString token_;
    std::vector<MonitorPicture> pictures_;
    // A screenshot just taken for a freeze, which the next copy reads rather than the cast.
    bool freezing_ = false;
    // Since when the next grab wants the cast's frames: the moment the screen was to be read.
    std::optional<std::chrono::steady_clock::time_point> castFreezeSince_;
    mutable std::optional<bool> offersScreenshot_;
    // The last screenshot was refused or failed.
    bool failed_ = false;
};

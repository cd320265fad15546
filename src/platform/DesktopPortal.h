// The screen's pixels from the desktop portal, where the compositor keeps them from X (GNOME,
// KDE): a screenshot for each freeze, taken without a dialog where the desktop allows it. The
// screenshot covers every monitor, in the compositor's pixels; it maps onto the X screen the way
// a scaled monitor's picture does.
#pragma once

#include "ScreenPictures.h"
#include "ScreenPixels.h"

#include <optional>
#include <vector>

class DesktopPortal final : public ScreenPixels {
public:
    void Copy(const QRect& area, QImage& target, const QPoint& at) override;
    bool Refresh() override;
    QString Problem() const override;

private:
    bool OffersScreenshot() const;

    std::vector<MonitorPicture> pictures_;
    mutable std::optional<bool> offersScreenshot_;
    // The last screenshot was refused or failed.
    bool failed_ = false;
};

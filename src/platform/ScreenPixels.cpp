#include "ScreenPixels.h"

#include "WlrScreencopy.h"

#include <QGuiApplication>

namespace {

// A session in which nothing can read the screen: every copy leaves the target as it was.
class NoScreenPixels final : public ScreenPixels {
public:
    void Copy(const QRect&, QImage&, const QPoint&) override {}
    bool Refresh() override { return false; }
    QString Problem() const override { return NoScreenPixelsNotice(); }
};

} // namespace

std::unique_ptr<ScreenPixels> ChooseScreenPixels() {
    // In an X11 session the X server sees the whole screen; through XWayland it sees only X
    // windows, and the compositor has to give the rest.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return nullptr;
    if (auto wlroots = WlrScreencopy::Connect()) return wlroots;
    return std::make_unique<NoScreenPixels>();
}

QString NoScreenPixelsNotice() {
    return QStringLiteral(
        "The desktop does not let the ruler read the screen, so the magnifier and point to point "
        "show only the ruler's own windows, and other programs' windows and the desktop "
        "background are left out.");
}

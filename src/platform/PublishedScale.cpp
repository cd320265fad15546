/*
 * Stores the scale variables once, in a function-local static, and returns them together with the
 * X resource database, which is read again on every call and left empty when unavailable.
 */
#include "PublishedScale.h"

#include "X11Desktop.h"

#include <QtGlobal>

namespace {

DesktopScaleSources& Remembered() {
    static DesktopScaleSources sources;
    return sources;
}

} // namespace

void RememberDesktopScaleVariables() {
    Remembered().screenScaleFactors = qgetenv("QT_SCREEN_SCALE_FACTORS").toStdString();
    Remembered().gdkScale = qgetenv("GDK_SCALE").toStdString();
}

DesktopScaleSources PublishedDesktopScale() {
    DesktopScaleSources sources = Remembered();
    sources.resources = X11ResourceDatabase().value_or(std::string());
    return sources;
}

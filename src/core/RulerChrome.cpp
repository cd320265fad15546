/*
 * Scales every length of the 100 % chrome to a desktop scale through ScaledPixels, after
 * SaneDesktopScale has vetted the scale. ChromeLength applies the same scaling to measures that
 * RulerChrome does not hold.
 */
#include "RulerChrome.h"

#include "DesktopScale.h"

RulerChrome ChromeAt(double scale) {
    const RulerChrome base;
    const double s = SaneDesktopScale(scale);
    // At scale 1 the defaults come back untouched, so the result compares equal to RulerChrome{}.
    if (s == 1) return base;
    // Each field below is scaled from its own 100 % value in `base`, never derived from another
    // scaled field.
    const auto at = [s](int pixels) { return ScaledPixels(pixels, s); };
    RulerChrome chrome;
    chrome.scale = s;
    chrome.thickness = at(base.thickness);
    chrome.horizontalLength = at(base.horizontalLength);
    chrome.verticalLength = at(base.verticalLength);
    chrome.minimumHorizontal = at(base.minimumHorizontal);
    chrome.minimumVertical = at(base.minimumVertical);
    chrome.edgeStrip = at(base.edgeStrip);
    chrome.endZone = at(base.endZone);
    chrome.resizeDepthHorizontal = at(base.resizeDepthHorizontal);
    chrome.resizeDepthVertical = at(base.resizeDepthVertical);
    chrome.readoutClearance = at(base.readoutClearance);
    chrome.fontPixels = at(base.fontPixels);
    chrome.buttonSize = at(base.buttonSize);
    chrome.glyphSize = at(base.glyphSize);
    chrome.magnifierWidth = at(base.magnifierWidth);
    chrome.magnifierHeight = at(base.magnifierHeight);
    chrome.magnifierArea = at(base.magnifierArea);
    return chrome;
}

int ChromeLength(const RulerChrome& chrome, int pixelsAt100) {
    return ScaledPixels(pixelsAt100, chrome.scale);
}

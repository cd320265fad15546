// The scale that the desktop publishes for its monitors. The program draws in device pixels and
// scales its chrome itself, so it clears Qt's scale variables at start; they are kept here first.
#pragma once

#include "DesktopScale.h"

// Keeps QT_SCREEN_SCALE_FACTORS and GDK_SCALE as they are; called before they are cleared.
void RememberDesktopScaleVariables();

// What the desktop publishes now: the variables as they were at start and the X resource
// database (empty off X11).
DesktopScaleSources PublishedDesktopScale();

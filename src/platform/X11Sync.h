// Waiting for the X server to catch up with a window change, bounded, instead of sleeping.
#pragma once

class QWidget;

// After hide(): handles events until the X server reports the window unmapped (at most
// `timeoutMs`), then makes one round trip so that the exposed screen is repainted server-side.
// Off X11 it only handles pending events.
void WaitUntilUnmapped(QWidget* window, int timeoutMs = 500);

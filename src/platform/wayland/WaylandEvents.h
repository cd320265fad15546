// Reading a Wayland connection of the program's own from Qt's event loop and waiting on it.
#pragma once

#include <functional>

struct wl_display;

// Handles what the compositor sent, waiting at most `timeoutMs` for something to arrive; false
// when the connection failed.
bool DispatchWaylandEvents(wl_display* display, int timeoutMs);
// Handles events until `done` holds; false when it did not within `timeoutMs`.
bool WaitForWayland(wl_display* display, const std::function<bool()>& done, int timeoutMs);

/*
 * Drives a Wayland connection by hand through libwayland's prepare, read and dispatch steps: one
 * bounded dispatch, and a loop over it until a condition holds or a deadline passes.
 */
#include "WaylandEvents.h"

#include <QElapsedTimer>
#include <cerrno>
#include <poll.h>
#include <wayland-client.h>

bool DispatchWaylandEvents(wl_display* display, int timeoutMs) {
    // prepare_read fails while events are already queued, and those are dispatched first;
    // otherwise the poll below could wait for data that has already been read.
    while (wl_display_prepare_read(display) != 0)
        if (wl_display_dispatch_pending(display) < 0) return false;
    wl_display_flush(display);
    pollfd fd{wl_display_get_fd(display), POLLIN, 0};
    const int ready = poll(&fd, 1, timeoutMs);
    if (ready <= 0) {
        // A prepared read must be cancelled when no read follows. A timeout or an interrupted poll
        // still counts as a working connection.
        wl_display_cancel_read(display);
        return ready == 0 || errno == EINTR;
    }
    if (wl_display_read_events(display) < 0) return false;
    return wl_display_dispatch_pending(display) >= 0;
}

bool WaitForWayland(wl_display* display, const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // The time left is recomputed on each pass, so timeoutMs bounds the whole wait and not
        // each dispatch.
        const int left = timeoutMs - int(clock.elapsed());
        if (left <= 0 || !DispatchWaylandEvents(display, left)) return false;
    }
    return true;
}

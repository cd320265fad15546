/*
 * Fills a LayoutArea from the position and size events of one xdg-output object, rebuilding the
 * area from both each time either one arrives.
 */
#include "LayoutArea.h"

#include "ScreenPictures.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace {

void LogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
    auto* layout = static_cast<LayoutArea*>(data);
    // The area is recomputed with whatever size is known so far, so it is final once both events
    // have come, in either order.
    layout->place = {x, y};
    layout->area = ReportedMonitorArea(layout->place, layout->size);
}
void LogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
    auto* layout = static_cast<LayoutArea*>(data);
    layout->size = {width, height};
    layout->area = ReportedMonitorArea(layout->place, layout->size);
}
// Done, name and description carry nothing needed here, but the listener table needs an entry for
// every event.
void Done(void*, zxdg_output_v1*) {}
void Name(void*, zxdg_output_v1*, const char*) {}
void Description(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener Listener{LogicalPosition, LogicalSize, Done, Name, Description};

} // namespace

zxdg_output_v1* LayoutArea::Follow(zxdg_output_manager_v1* manager, wl_output* output) {
    zxdg_output_v1* xdgOutput = zxdg_output_manager_v1_get_xdg_output(manager, output);
    // The listener holds `this`, so the LayoutArea must stay where it is for as long as the
    // xdg-output object lives.
    zxdg_output_v1_add_listener(xdgOutput, &Listener, this);
    return xdgOutput;
}

// The ruler window's decisions as plain integer logic: zones, resize zones, sizing limits, bands,
// readout placement, magnifier side, arrow-key steps and the point-to-point snap.
#pragma once

#include "Geometry.h"
#include "RulerChrome.h"
#include "Units.h"

#include <cstdint>
#include <span>

// Cursor ids: the program's own cursors are 1 to 7; the negative ones are the desktop's shapes.
enum CursorId : int {
    crDefault = 0,
    crHand = 1,
    crCloseHand = 2,
    crOpenHand = 3,
    crLeftStick = 4,
    crRightStick = 5,
    crTopStick = 6,
    crBottomStick = 7,
    crCross = -3,
    crSizeNS = -7,
    crSizeWE = -9,
};

// An edge cursor means the pointer rests in a measuring zone along a scale edge.
constexpr bool IsEdgeCursor(int cursor) {
    return cursor >= crLeftStick && cursor <= crBottomStick;
}

// Resize zone results of the hit test; HitClient keeps the ordinary result.
enum HitResult : int { HitClient = 1, HitLeft = 10, HitRight = 11, HitTop = 12, HitBottom = 15 };

// The two ends of the ruler that the user drags to resize it, 16 pixels (the edge strip) short of
// each long edge.
HitResult HitTestResizeZone(Orientation orientation, int width, int height, int x, int y,
                            const RulerChrome& chrome = {});

// Keeps a proposed rectangle (screen coordinates) at least the chrome's minimum length, the end
// that is not dragged staying put. Returns the resulting length, or -1 for an orientation with no
// rule.
int ApplySizingRule(Orientation orientation, TRect& proposed, const TRect& current,
                    const RulerChrome& chrome = {});

// The window cursor for a pointer move without the left button.
int ZoneCursor(Orientation orientation, int clientWidth, int clientHeight, int x, int y,
               const RulerChrome& chrome = {});

// Clamps one coordinate of a band drag to 0..limit (the limit itself allowed).
constexpr int ClampToClient(int value, int limit) {
    return value > limit ? limit : (value < 0 ? 0 : value);
}

// The measuring band for a drag from (downX, downY) to (x, y) that started with `cursor`;
// textWidth is the width of "27" and textHeight a line's height in the ruler's font.
TRect BandRect(int cursor, int clientWidth, int clientHeight, int downX, int downY, int x, int y,
               int textWidth, int textHeight, const RulerChrome& chrome = {});

// Where the bold readout goes: centred, kept clear of the tool buttons, and on a vertical ruler
// centred between two labels.
struct ReadoutLayoutInput {
    Orientation orientation = Orientation::Horizontal;
    int clientWidth = 0;
    int clientHeight = 0;
    int textWidth = 0;
    int textHeight = 0;
    int closeButtonLeft = 0;
    int closeButtonTop = 0;
    int closeButtonHeight = 0;
    int labelStep = 0;
    int clearance = 50; // kept between the buttons and the readout
};
TPoint ReadoutPosition(const ReadoutLayoutInput& in);

// The magnifier's left so that it stays out of the pointer's way near the top corners (within
// `keepAway` pixels of it, 100 at 100 %); the current left when the pointer is elsewhere.
int MagnifierLeft(int pointerX, int pointerY, int screenWidth, int magnifierWidth,
                  int magnifierHeight, int currentLeft, int keepAway = 100);

enum VirtualKey : int {
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_OEM_PLUS = 187,
    VK_OEM_MINUS = 189
};

// What an arrow key does: first the pointer moves by `pointer`, then the ruler by `ruler`.
struct ArrowKeyMove {
    bool acts = false;
    TPoint pointer;
    TPoint ruler;
};
ArrowKeyMove ArrowKeyStep(Orientation orientation, bool measuring, int key, bool ctrl,
                          TPoint clientPointer, int clientWidth, int clientHeight);

// The opacity of a transparency level given in percent: (100 - percent) * 255 div 100.
constexpr int AlphaOfTransparency(int percent) {
    return (100 - percent) * 255 / 100;
}

// The end point of a point-to-point line; with the snap on it goes to the horizontal or the
// vertical through the start, an exact diagonal counting as vertical.
TPoint SnapEndPoint(TPoint start, TPoint pointer, bool snap);

// The rounded straight distance between two points.
int PointDistance(TPoint a, TPoint b);

// A monitor: its whole area and the part of it that windows may use (without panels and docks).
struct MonitorArea {
    TRect Bounds;
    TRect WorkArea;
    bool operator==(const MonitorArea&) const = default;
};

// Where a window of width x height goes when centred on `monitor`, `raise` pixels above the
// centre. Along each axis where it fits, the place is kept inside the monitor's work area; a
// window larger than the work area stays centred. Halving truncates toward zero.
TPoint CentredPlace(const MonitorArea& monitor, int width, int height, int raise);

// The place of a window at (left, top) of width x height: as given while the window overlaps a
// monitor, else brought inside the work area of the nearest monitor (its start edge first when
// it is larger). With no monitors the place stays. Sums are formed in 64 bits, so any stored
// value is safe.
TPoint PlaceOnMonitors(int left, int top, int width, int height,
                       std::span<const MonitorArea> monitors);

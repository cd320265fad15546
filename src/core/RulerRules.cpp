/*
 * Decides what the ruler window does, from client coordinates and the chrome's measures. It works
 * out which cursor and resize zone a point falls in, how short a drag may make the ruler, and
 * where bands, the readout and the magnifier go. It also sets what an arrow key moves and where a
 * point-to-point line ends. The monitor helpers at the end work in 64 bits and clamp back to int.
 */
#include "RulerRules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

HitResult HitTestResizeZone(Orientation orientation, int width, int height, int x, int y,
                            const RulerChrome& chrome) {
    const int strip = chrome.edgeStrip;
    switch (orientation) {
    case Orientation::Horizontal: {
        const int depth = chrome.resizeDepthHorizontal;
        // Ends count only between the two edge strips, so the long edges stay for measuring. E.g.
        // width 500 and height 100 at 100 %: x 497, y 50 gives HitRight, while y 10 gives
        // HitClient.
        const bool acrossInside = strip <= y && y < height - strip;
        if (acrossInside && 0 <= x && x < depth) return HitLeft;
        if (acrossInside && width - depth <= x && x < width) return HitRight;
        break;
    }
    case Orientation::Vertical: {
        const int depth = chrome.resizeDepthVertical;
        const bool acrossInside = strip <= x && x < width - strip;
        if (acrossInside && 0 <= y && y < depth) return HitTop;
        if (acrossInside && height - depth <= y && y < height) return HitBottom;
        break;
    }
    }
    return HitClient;
}

int ApplySizingRule(Orientation orientation, TRect& proposed, const TRect& current,
                    const RulerChrome& chrome) {
    switch (orientation) {
    case Orientation::Horizontal: {
        const int least = chrome.minimumHorizontal;
        // The fixed end is the one whose coordinate did not change. E.g. with least 300 and
        // current Left 100, a proposed 100..350 becomes 100..400 and returns 300. A drag of the
        // left edge moves Left instead.
        if (proposed.Right - proposed.Left < least) {
            if (proposed.Left == current.Left)
                proposed.Right = proposed.Left + least;
            else
                proposed.Left = proposed.Right - least;
        }
        return proposed.Right - proposed.Left;
    }
    case Orientation::Vertical: {
        const int least = chrome.minimumVertical;
        if (proposed.Bottom - proposed.Top < least) {
            if (proposed.Top == current.Top)
                proposed.Bottom = proposed.Top + least;
            else
                proposed.Top = proposed.Bottom - least;
        }
        return proposed.Bottom - proposed.Top;
    }
    }
    return -1;
}

int ZoneCursor(Orientation orientation, int clientWidth, int clientHeight, int x, int y,
               const RulerChrome& chrome) {
    const int strip = chrome.edgeStrip;
    const int end = chrome.endZone;
    switch (orientation) {
    case Orientation::Horizontal:
        // Edge strips are tested before the ends, so a corner shows a stick cursor. The tests are
        // strict, so y exactly at height - strip falls through to the end and hand tests.
        if (y < strip) return crTopStick;
        if (y > clientHeight - strip) return crBottomStick;
        if (x < end || x > clientWidth - end) return crSizeWE;
        return crOpenHand;
    case Orientation::Vertical:
        if (x < strip) return crLeftStick;
        if (x > clientWidth - strip) return crRightStick;
        if (y < end || y > clientHeight - end) return crSizeNS;
        return crOpenHand;
    }
    return crDefault;
}

TRect BandRect(int cursor, int clientWidth, int clientHeight, int downX, int downY, int x, int y,
               int textWidth, int textHeight, const RulerChrome& chrome) {
    const int strip = chrome.edgeStrip;
    switch (cursor) {
    case crLeftStick:
        // The band reaches inward from the edge by the width of "27" plus the strip, and spans
        // from the press to the pointer. Its corners keep the drag's order, so an upward drag
        // leaves Bottom less than Top.
        return {0, downY, textWidth + strip, y};
    case crRightStick:
        return {clientWidth - strip - textWidth, downY, clientWidth, y};
    case crTopStick:
        return {downX, 0, x, textHeight + strip};
    case crBottomStick:
        return {downX, clientHeight - strip - textHeight, x, clientHeight};
    default:
        return {};
    }
}

TPoint ReadoutPosition(const ReadoutLayoutInput& in) {
    switch (in.orientation) {
    case Orientation::Horizontal: {
        int x = Halved(in.clientWidth - in.textWidth);
        const int y = Halved(in.clientHeight - in.textHeight);
        // The readout is pushed right until it starts `clearance` pixels after the close button's
        // left edge, even when that leaves the centre.
        if (x < in.closeButtonLeft + in.clearance) x = in.closeButtonLeft + in.clearance;
        return {x, y};
    }
    case Orientation::Vertical: {
        int y0 = Halved(in.clientHeight - in.textHeight);
        const int x = Halved(in.clientWidth - in.textWidth);
        const int clearOfButtons = in.closeButtonTop + in.closeButtonHeight + in.clearance;
        if (y0 < clearOfButtons) y0 = clearOfButtons;
        // A label step below 1 only comes from a unit the ruler does not know; centre plainly.
        if (in.labelStep < 1) return {x, y0};
        // Centres the text in the label interval that holds y0. E.g. with step 100 and text 20
        // high, y0 240 gives 40 + 200 = 240, and y0 190 gives 40 + 100 = 140.
        const int y = Halved(in.labelStep - in.textHeight) + (y0 / in.labelStep) * in.labelStep;
        return {x, y};
    }
    }
    return {0, 0};
}

int MagnifierLeft(int pointerX, int pointerY, int screenWidth, int magnifierWidth,
                  int magnifierHeight, int currentLeft, int keepAway) {
    const bool nearTop = pointerY < magnifierHeight + keepAway;
    // The top-right corner is tested first, so where both tests hold the magnifier goes left. E.g.
    // with screen 1920, magnifier 206x300 and keepAway 100, a pointer right of 1614 and above 400
    // moves it to 0.
    if (pointerX > screenWidth - magnifierWidth - keepAway && nearTop) return 0;
    if (pointerX < magnifierWidth + keepAway && nearTop) return screenWidth - magnifierWidth;
    return currentLeft;
}

ArrowKeyMove ArrowKeyStep(Orientation orientation, bool measuring, int key, bool ctrl,
                          TPoint clientPointer, int clientWidth, int clientHeight) {
    const int step = ctrl ? 10 : 1;
    TPoint direction;
    switch (key) {
    case VK_LEFT:
        direction = {-step, 0};
        break;
    case VK_RIGHT:
        direction = {step, 0};
        break;
    case VK_UP:
        direction = {0, -step};
        break;
    case VK_DOWN:
        direction = {0, step};
        break;
    default:
        return {};
    }
    const TPoint none{0, 0};
    if (measuring) {
        // While measuring, a key pressed with the pointer outside the client does nothing.
        if (!TRect{0, 0, clientWidth, clientHeight}.Contains(clientPointer.X, clientPointer.Y))
            return {};
        switch (orientation) {
        case Orientation::Horizontal:
            // Along the ruler only the pointer moves; across it the ruler goes along.
            return {true, direction, direction.Y != 0 ? direction : none};
        case Orientation::Vertical:
            // On a vertical ruler the roles swap: up and down move the pointer alone, while left
            // and right carry the ruler too.
            return {true, direction, direction.X != 0 ? direction : none};
        }
        return {};
    }
    // Outside measuring, the ruler follows only while the pointer lies in the client shrunk by 10
    // pixels on each side. Nearer an edge, only the pointer moves.
    const bool wellInside = TRect{10, 10, clientWidth - 10, clientHeight - 10}.Contains(
        clientPointer.X, clientPointer.Y);
    return {true, direction, wellInside ? direction : none};
}

TPoint SnapEndPoint(TPoint start, TPoint pointer, bool snap) {
    if (!snap) return pointer;
    // The angle of the line, truncated to whole degrees, is 45 or more exactly when the rise is
    // at least the run; comparing integers keeps an exact diagonal on the vertical side without
    // trusting floating point at 45 degrees.
    const long long run = std::llabs(static_cast<long long>(pointer.X) - start.X);
    const long long rise = std::llabs(static_cast<long long>(pointer.Y) - start.Y);
    // E.g. from start (0, 0), a pointer at (5, 5) gives (0, 5) and one at (6, 5) gives (6, 0).
    if (rise >= run) return {start.X, pointer.Y};
    return {pointer.X, start.Y};
}

int PointDistance(TPoint a, TPoint b) {
    // Differences taken in double cannot overflow int. E.g. (0, 0) to (3, 4) gives 5.
    const double dx = double(a.X) - b.X;
    const double dy = double(a.Y) - b.Y;
    return RoundHalfEven(std::sqrt(dx * dx + dy * dy));
}

namespace {

// A coordinate computed in 64 bits, brought back into what an int holds.
int ToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// One axis of a window kept inside [from, to) when it fits; otherwise `start` stays.
long long KeepInsideWhenItFits(long long start, long long size, long long from, long long to) {
    // E.g. start 1900 with size 100 in [0, 1920) becomes 1820, while a size of 2000 keeps 1900.
    if (size > to - from) return start;
    return std::clamp(start, from, to - size);
}

// One axis brought inside [from, to), the start edge winning when the window is larger.
long long BringInside(long long start, long long size, long long from, long long to) {
    // When the window is larger than the range, the min gives a start below `from` and the max
    // returns `from`.
    return std::max(from, std::min(start, to - size));
}

// How far apart two ranges are along one axis; 0 when they overlap.
long long Gap(long long start, long long end, long long from, long long to) {
    // E.g. a window at 0..100 and a monitor at 150..300 are 50 apart, and touching ranges give 0.
    if (end <= from) return from - end;
    if (to <= start) return start - to;
    return 0;
}

} // namespace

TPoint CentredPlace(const MonitorArea& monitor, int width, int height, int raise) {
    const TRect& m = monitor.Bounds;
    const TRect& w = monitor.WorkArea;
    // The division truncates toward zero. E.g. monitor 0..1920 and width 500 give left 710, before
    // the work-area clamp.
    const long long left = m.Left + ((long long)m.Width() - width) / 2;
    const long long top = m.Top + ((long long)m.Height() - height) / 2 - raise;
    return {ToInt(KeepInsideWhenItFits(left, width, w.Left, w.Right)),
            ToInt(KeepInsideWhenItFits(top, height, w.Top, w.Bottom))};
}

TPoint PlaceOnMonitors(int left, int top, int width, int height,
                       std::span<const MonitorArea> monitors) {
    // Negative sizes count as zero, so a range's end never lies before its start.
    const long long right = (long long)left + std::max(width, 0);
    const long long bottom = (long long)top + std::max(height, 0);
    const MonitorArea* nearest = nullptr;
    double nearestDistance = HUGE_VAL;
    for (const MonitorArea& monitor : monitors) {
        const TRect& b = monitor.Bounds;
        const long long dx = Gap(left, right, b.Left, b.Right);
        const long long dy = Gap(top, bottom, b.Top, b.Bottom);
        // A window that only touches a monitor's edge also has zero gaps, so the strict tests
        // demand shared area. The first monitor with shared area keeps the place as given.
        const bool overlaps = dx == 0 && dy == 0 && right > b.Left && bottom > b.Top &&
                              left < b.Right && top < b.Bottom;
        if (overlaps) return {left, top};
        // Gaps reach 2^32, so their squares are summed in floating point.
        const double distance = double(dx) * dx + double(dy) * dy;
        // Strict less-than keeps the first of equally near monitors.
        if (distance < nearestDistance) {
            nearest = &monitor;
            nearestDistance = distance;
        }
    }
    if (!nearest) return {left, top};
    const TRect& w = nearest->WorkArea;
    return {ToInt(BringInside(left, width, w.Left, w.Right)),
            ToInt(BringInside(top, height, w.Top, w.Bottom))};
}

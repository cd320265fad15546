/*
 * Finds where a pixel's colour changes near a point, so that the ends of a measured line can snap
 * to content. IsColourEdge compares two pixels channel by channel, and StartsNewColour tests one
 * pixel against the pixel one step behind it along a direction. SnapStartToEdge searches outward
 * in all four directions by rising distance. SnapEndToEdge searches only along the line's major
 * axis, trying ahead before behind at each distance. A pair with a pixel outside the view is never
 * an edge.
 */
#include "EdgeSnap.h"

#include <cstdlib>

namespace {

// Takes one byte of 0xAARRGGBB: shift 16 gives red, 8 green and 0 blue.
int Channel(std::uint32_t colour, int shift) {
    return int((colour >> shift) & 0xFFu);
}

// Whether the pixel `offset` steps from `from` along `step` starts a new colour compared with
// the pixel one step back towards `from` - `back`.
bool StartsNewColour(const PixelView& picture, TPoint from, TPoint step, int offset, TPoint back) {
    const int x = from.X + step.X * offset, y = from.Y + step.Y * offset;
    const int bx = x - back.X, by = y - back.Y;
    // Rejecting pairs that reach outside the view keeps every search from reading past the
    // picture.
    if (!picture.Contains(x, y) || !picture.Contains(bx, by)) return false;
    return IsColourEdge(picture.At(bx, by), picture.At(x, y));
}

TPoint Moved(TPoint from, TPoint step, int offset) {
    return {from.X + step.X * offset, from.Y + step.Y * offset};
}

} // namespace

bool IsColourEdge(std::uint32_t a, std::uint32_t b) {
    // E.g. red 255 against 230 differs by 25, which is over the tolerance of 24, so the pair is an
    // edge. Alpha is never compared.
    for (int shift : {16, 8, 0})
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > EdgeColourTolerance) return true;
    return false;
}

TPoint SnapStartToEdge(const PixelView& picture, TPoint point) {
    if (!picture.Contains(point.X, point.Y)) return point;
    static constexpr TPoint directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    const std::uint32_t here = picture.At(point.X, point.Y);
    for (const TPoint& d : directions) {
        const TPoint n = Moved(point, d, 1);
        if (picture.Contains(n.X, n.Y) && IsColourEdge(here, picture.At(n.X, n.Y))) return point;
    }
    // Offset 1 is already covered by the neighbour test above. Offsets form the outer loop, so a
    // nearer pixel in any direction beats a farther one.
    for (int offset = 2; offset <= EdgeSnapReach; ++offset)
        for (const TPoint& d : directions)
            if (StartsNewColour(picture, point, d, offset, d)) return Moved(point, d, offset);
    return point;
}

TPoint SnapEndToEdge(const PixelView& picture, TPoint start, TPoint end) {
    const int dx = end.X - start.X, dy = end.Y - start.Y;
    const bool horizontal = std::abs(dx) > std::abs(dy);
    const int sense = (horizontal ? dx : dy) < 0 ? -1 : 1;
    // One step in the direction the line travels.
    const TPoint ahead = horizontal ? TPoint{sense, 0} : TPoint{0, sense};
    for (int offset = 0; offset <= EdgeSnapReach; ++offset) {
        if (StartsNewColour(picture, end, ahead, offset, ahead)) return Moved(end, ahead, offset);
        if (offset > 0 && StartsNewColour(picture, end, ahead, -offset, ahead))
            return Moved(end, ahead, -offset);
    }
    return end;
}

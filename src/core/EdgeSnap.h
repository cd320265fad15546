// Snapping a point of a picture to the nearest content edge: where a pixel's colour differs from
// its neighbour's by more than a small tolerance. The search looks at no more than the pixels
// within EdgeSnapReach of the point, whatever the picture's size.
#pragma once

#include "Geometry.h"

#include <cstddef>
#include <cstdint>

// A read-only view of 32-bit pixels 0xAARRGGBB (alpha ignored), row after row.
struct PixelView {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0; // pixels from the start of one row to the start of the next

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::uint32_t At(int x, int y) const { return pixels[y * stride + x]; }
};

// How far a point may move to an edge, in pixels.
inline constexpr int EdgeSnapReach = 8;
// Two neighbours form an edge when one of their red, green and blue values differs by more.
inline constexpr int EdgeColourTolerance = 24;

bool IsColourEdge(std::uint32_t a, std::uint32_t b);

// The start of a line, before it has a direction: a point already on an edge (its pixel differs
// from one of its four neighbours) stays; otherwise it moves to the nearest pixel within reach,
// right, left, down or up, that differs from the pixel before it, seen from the point: the first
// pixel of a new colour. On a tie the first direction in that order wins.
TPoint SnapStartToEdge(const PixelView& picture, TPoint point);

// The end of a line from `start`: it moves along the line's major axis (vertical when the two
// parts are equal, as for the Ctrl snap) to the nearest pixel within reach that is the first of
// a new colour as the line travels, that is whose colour differs from the pixel before it in
// the direction from start to end. On a tie the pixel ahead wins. No edge in reach: unchanged.
TPoint SnapEndToEdge(const PixelView& picture, TPoint start, TPoint end);

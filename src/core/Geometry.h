// Rectangles and points as the ruler's rules use them: right column and bottom row excluded.
#pragma once

#include <algorithm>

struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool operator==(const TRect&) const = default;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right == Left || Bottom == Top; }
    // Corners put in order, so a rectangle dragged backwards covers the same area.
    TRect Normalized() const {
        return {std::min(Left, Right), std::min(Top, Bottom), std::max(Left, Right),
                std::max(Top, Bottom)};
    }
    // left <= x < right and top <= y < bottom.
    bool Contains(int x, int y) const { return Left <= x && x < Right && Top <= y && y < Bottom; }
};

// Halving that truncates toward zero, as C++ integer division does.
constexpr int Halved(int value) {
    return value / 2;
}

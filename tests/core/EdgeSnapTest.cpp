/*
 * Checks how line ends snap to colour edges on a fixed picture. A colour edge needs some channel
 * other than alpha to differ by more than a tolerance. The end of a line snaps along its main axis
 * and the start of a line along its row and column, each only within a short reach.
 */
#include "EdgeSnap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBlack = 0xFF000000u;

// 60 x 60 white with a black square [20, 30) x [20, 30). Columns 40 to 59 of rows 0 to 9 differ
// from white by exactly the tolerance (no edge), those of rows 10 to 19 by one more (an edge).
class Picture {
public:
    Picture() : pixels_(60 * 60, kWhite) {
        Fill(20, 20, 30, 30, kBlack);
        Fill(40, 0, 60, 10, 0xFFFFE7FFu);
        Fill(40, 10, 60, 20, 0xFFE6FFFFu);
    }
    PixelView View() const { return {pixels_.data(), 60, 60, 60}; }

private:
    void Fill(int left, int top, int right, int bottom, std::uint32_t colour) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                pixels_[y * 60 + x] = colour;
    }
    std::vector<std::uint32_t> pixels_;
};

// The cases put the tolerance at 24 per channel: 0xE7 against 0xFF is no edge and 0xE6 is one. The
// alpha byte is ignored, and each pair is tried in both orders.
TEST(IsColourEdge, NeedsAChannelToDifferByMoreThanTheTolerance) {
    struct Case {
        std::uint32_t a, b;
        bool edge;
    };
    const Case cases[] = {
        {kWhite, 0xFFE7FFFFu, false}, {kWhite, 0xFFE6FFFFu, true},
        {kWhite, 0xFFFFE6FFu, true},  {kWhite, 0xFFFFFFE6u, true},
        {0x00FFFFFFu, kWhite, false}, {0xFF101010u, 0xFF000000u, false},
        {kBlack, kWhite, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.a << " " << c.b);
        EXPECT_EQ(IsColourEdge(c.a, c.b), c.edge);
        EXPECT_EQ(IsColourEdge(c.b, c.a), c.edge);
    }
}

struct EndCase {
    const char* name;
    TPoint start, end, snapped;
};

TEST(SnapEndToEdge, MovesAlongTheLineToTheFirstPixelOfANewColourWithinEightPixels) {
    // The target is the first pixel of a new colour as seen in the direction of travel, searched
    // both ahead of and behind the end. The nearer one wins, and ahead wins a tie: at x = 25, both
    // 20 and 30 are 5 away, so the end goes to 30. An exact diagonal moves along y. A zero-length
    // line still snaps, here down to y = 20.
    const EndCase cases[] = {
        {"rightwards, 5 short of the square", {0, 25}, {15, 25}, {20, 25}},
        {"rightwards, 8 short", {0, 25}, {12, 25}, {20, 25}},
        {"rightwards, 9 short: out of reach", {0, 25}, {11, 25}, {11, 25}},
        {"rightwards, 3 past the edge", {0, 25}, {23, 25}, {20, 25}},
        {"rightwards, nearer the far side", {0, 25}, {26, 25}, {30, 25}},
        {"rightwards, half-way: ahead wins", {0, 25}, {25, 25}, {30, 25}},
        {"rightwards, on the edge", {0, 25}, {20, 25}, {20, 25}},
        {"leftwards: the black pixel after white", {59, 25}, {33, 25}, {29, 25}},
        {"leftwards, past the far side", {59, 25}, {15, 25}, {19, 25}},
        {"downwards", {25, 0}, {25, 16}, {25, 20}},
        {"upwards", {25, 59}, {25, 35}, {25, 29}},
        {"mostly horizontal: along x", {0, 10}, {17, 24}, {20, 24}},
        {"exact diagonal: along y like the Ctrl snap", {10, 10}, {25, 25}, {25, 30}},
        {"a step of the tolerance is no edge", {0, 5}, {36, 5}, {36, 5}},
        {"a step of one more is", {0, 15}, {36, 15}, {40, 15}},
        {"at the picture's border", {0, 25}, {59, 25}, {59, 25}},
        {"beyond the picture", {0, 25}, {70, 25}, {70, 25}},
        {"no direction yet", {25, 18}, {25, 18}, {25, 20}},
    };
    const Picture picture;
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SnapEndToEdge(picture.View(), c.start, c.end), c.snapped);
    }
}

TEST(SnapStartToEdge, MovesToTheNearestPixelOfANewColourOrStaysOnAnEdge) {
    struct Case {
        const char* name;
        TPoint point, snapped;
    };
    // Only the point's row and column are searched, so a point beside a corner stays put. A point
    // whose neighbour differs is already on an edge. At (25, 25), right and below are both 5 away
    // and right wins.
    const Case cases[] = {
        {"left of the square", {15, 25}, {20, 25}},
        {"8 short", {12, 25}, {20, 25}},
        {"10 short: out of reach", {10, 25}, {10, 25}},
        {"right of the square: its last black pixel", {34, 25}, {29, 25}},
        {"above the square", {25, 14}, {25, 20}},
        {"beside a corner, no edge on its row or column", {17, 17}, {17, 17}},
        {"next to the square, already on an edge", {19, 25}, {19, 25}},
        {"on the square's first pixel", {20, 25}, {20, 25}},
        {"inside, equally near right and below: right wins", {25, 25}, {30, 25}},
        {"beyond the picture", {-3, 25}, {-3, 25}},
    };
    const Picture picture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SnapStartToEdge(picture.View(), c.point), c.snapped);
    }
}

} // namespace

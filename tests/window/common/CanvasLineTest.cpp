// Lines along a row or a column, as every tick of a scale is: the pixels from the pen's place
// towards the end, the end left out, clipped to the picture, in both pens.
#include "Canvas.h"

#include <QImage>
#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace {

// Any pixel that is not Black counts as drawn, so Pen must differ from Black.
constexpr QRgb Black = 0xFF000000u, Pen = 0xFF336699u;

// Returns the (x, y) of every pixel that differs from Black, ordered so that whole sets can be
// compared.
std::set<std::pair<int, int>> Drawn(const QImage& image) {
    std::set<std::pair<int, int>> drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != Black) drawn.insert({x, y});
    return drawn;
}

TEST(CanvasLineTest, AStraightLineCoversItsPixelsButTheEndAndStaysInThePicture) {
    struct Case {
        int x0, y0, x1, y1;
        std::set<std::pair<int, int>> pixels;
    };
    // (-3,1)→(2,1) covers x -3..1, clipped to 0..1. (2,7)→(2,-4) covers y 7 down to -3, clipped to
    // 5..0. (2,2)→(2,2) is empty because the end is left out.
    const Case cases[] = {
        {1, 2, 4, 2, {{1, 2}, {2, 2}, {3, 2}}},
        {4, 2, 1, 2, {{4, 2}, {3, 2}, {2, 2}}},
        {3, 0, 3, 3, {{3, 0}, {3, 1}, {3, 2}}},
        {3, 3, 3, 0, {{3, 3}, {3, 2}, {3, 1}}},
        {2, 2, 2, 2, {}},
        {-3, 1, 2, 1, {{0, 1}, {1, 1}}},
        {5, 4, 9, 4, {{5, 4}}},
        {2, 7, 2, -4, {{2, 5}, {2, 4}, {2, 3}, {2, 2}, {2, 1}, {2, 0}}},
        {-1, 0, -1, 5, {}},
        {0, 6, 5, 6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x0 << "," << c.y0 << ") to (" << c.x1 << ","
                                        << c.y1 << ")");
        // Each case gets a fresh 6×6 black picture, so no pixels carry over between cases.
        QImage image(6, 6, QImage::Format_RGB32);
        image.fill(Black);
        Canvas canvas(image);
        canvas.SetPen(Pen);
        canvas.MoveTo(c.x0, c.y0);
        canvas.LineTo(c.x1, c.y1);
        EXPECT_EQ(Drawn(image), c.pixels);
        for (const auto& [x, y] : c.pixels) EXPECT_EQ(image.pixel(x, y), Pen);
    }
}

TEST(CanvasLineTest, TheNotXorPenDrawnTwiceAlongAColumnGivesThePictureBack) {
    QImage image(4, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x) image.setPixel(x, y, 0xFF000000u | (x * 40 + y * 9) * 0x010203u);
    const QImage before = image.copy();
    Canvas canvas(image);
    canvas.SetPen(Pen, PenMode::NotXor);
    canvas.MoveTo(2, 7);
    canvas.LineTo(2, 1);
    // NotXor stores the inverted XOR of pen and pixel, with the alpha byte forced opaque.
    EXPECT_EQ(image.pixel(2, 7), (~(Pen ^ before.pixel(2, 7))) | 0xFF000000u);
    // (2, 1) is the line's end, so it stays untouched.
    EXPECT_EQ(image.pixel(2, 1), before.pixel(2, 1));
    canvas.MoveTo(2, 7);
    canvas.LineTo(2, 1);
    // A second pass restores every pixel: ~(P ^ ~(P ^ X)) = X in the colour bits, and the alpha
    // stays 0xFF.
    EXPECT_TRUE(image == before);
}

} // namespace

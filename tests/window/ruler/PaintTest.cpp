// The ruler's picture: scale, frame, grips, and the measuring band with its recoloured ticks.
#include "RulerDriver.h"

#include "Colors.h"

namespace {

constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Blue = qRgb(0, 0, 255);

class PaintTest : public ShownRulerFixture {
protected:
    void PaintWithBand(const TRect& band) {
        Ruler().FBandRect = band;
        Ruler().FBandActive = !band.IsEmpty();
        Ruler().Repaint();
    }
    QImage Area(const TRect& r) const {
        return Ruler().BackBuffer().copy(ToQRect(r)).convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(PaintTest, ScaleFrameAndGripsOfAHorizontalPixelRuler) {
    StartShown();
    ASSERT_EQ(Ruler().size(), QSize(500, 100));
    // Tick lengths by x; odd x has none. Labels start 16 below the top and end 16 above the bottom.
    const struct {
        int x;
        int length;
    } ticks[] = {{90, 8}, {91, 0}, {92, 5}, {99, 0}, {100, 16}, {150, 12}, {160, 8}, {162, 5}};
    for (const auto& t : ticks) {
        SCOPED_TRACE(testing::Message() << "x=" << t.x);
        for (int y = 1; y < 16; ++y)
            EXPECT_EQ(Pixel(t.x, y), y < t.length ? Black : White) << "top row " << y;
        for (int y = 84; y < 99; ++y)
            EXPECT_EQ(Pixel(t.x, y), y > 100 - t.length ? Black : White) << "bottom row " << y;
    }
    for (int x = 0; x < 500; ++x) {
        SCOPED_TRACE(testing::Message() << "frame x=" << x);
        ASSERT_EQ(Pixel(x, 0), Black);
        ASSERT_EQ(Pixel(x, 99), Black);
    }
    for (int y = 0; y < 100; ++y) {
        SCOPED_TRACE(testing::Message() << "frame y=" << y);
        ASSERT_EQ(Pixel(0, y), Black);
        ASSERT_EQ(Pixel(499, y), Black);
    }
    // Grips: three lines at each end, 4, 6 and 8 pixels long, centred across the ruler, and
    // nothing in the odd columns between them.
    const struct {
        int column;
        int first, last; // rows covered; first > last for none
    } grips[] = {{6, 49, 52},   {8, 48, 53},   {10, 47, 54},  {7, 1, 0},   {9, 1, 0},
                 {494, 49, 52}, {492, 48, 53}, {490, 47, 54}, {493, 1, 0}, {491, 1, 0}};
    for (const auto& g : grips) {
        SCOPED_TRACE(testing::Message() << "grip column " << g.column);
        for (int y = 40; y < 62; ++y)
            EXPECT_EQ(Pixel(g.column, y), g.first <= y && y <= g.last ? Black : White)
                << "row " << y;
    }
}

TEST_F(PaintTest, TheBandColourFollowsTheRulerColour) {
    struct Case {
        const char* name;
        TColor ruler;
        QRgb band;
    };
    const TColor btnFace = TColor(0xFF00000F);
    const Case cases[] = {
        {"white", clWhite, qRgb(255, 255, 0)},
        {"blue gives yellow, not black", clBlue, qRgb(255, 255, 0)},
        {"yellow", clYellow, qRgb(255, 255, 255)},
        {"red 153 green 102 blue 51", TColor(0x00336699), qRgb(153, 102, 204)},
        {"button face, converted first", btnFace, ToQRgb(ColorToRGB(btnFace) ^ 0x00FF0000)},
    };
    // The system colour is converted before its blue is inverted, not used as stored.
    ASSERT_NE(cases[4].band, ToQRgb(btnFace ^ 0x00FF0000));

    StartShown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ruler().SetColor(c.ruler);
        PaintWithBand({150, 0, 350, 32});
        EXPECT_EQ(Pixel(175, 10), c.band) << "bare band";
        EXPECT_EQ(Pixel(175, 50), ToQRgb(ColorToRGB(c.ruler))) << "bare ruler";
        // Ticks and frame inside the band turn blue; outside it they stay black.
        EXPECT_EQ(Pixel(200, 3), Blue);
        EXPECT_EQ(Pixel(160, 7), Blue);
        EXPECT_EQ(Pixel(175, 0), Blue);
        EXPECT_EQ(Pixel(100, 3), Black);
        EXPECT_EQ(Pixel(400, 3), Black);
        EXPECT_EQ(Pixel(175, 99), Black);
        EXPECT_EQ(Pixel(200, 90), Black);
    }
}

TEST_F(PaintTest, ABandDraggedBackwardsCoversTheSameArea) {
    struct Case {
        const char* name;
        bool vertical;
        TRect forwards, backwards;
    };
    const Case cases[] = {
        {"leftwards along the top", false, {150, 0, 350, 32}, {350, 0, 150, 32}},
        {"leftwards along the bottom", false, {120, 68, 331, 100}, {331, 100, 120, 68}},
        {"upwards along the left", true, {0, 100, 35, 260}, {0, 260, 35, 100}},
    };
    StartShown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.vertical) Ruler().menuVerticalClick(1);
        PaintWithBand(c.forwards);
        const QImage forwards = Ruler().BackBuffer().copy();
        PaintWithBand({});
        ASSERT_NE(Ruler().BackBuffer(), forwards);
        PaintWithBand(c.backwards);
        EXPECT_EQ(Ruler().BackBuffer(), forwards);
    }
}

// Only exactly black pixels become blue. The readout cell is painted in the ruler colour over the
// band, so comparing it with and without a band shows what the recolouring alone does: on white,
// the smoothed grey edges of the text; on red 1, pixels of (1, 0, 0).
TEST_F(PaintTest, OnlyExactlyBlackPixelsInTheBandTurnBlue) {
    struct Case {
        const char* name;
        TColor ruler;
    };
    const Case cases[] = {{"white", clWhite}, {"red 1", TColor(0x00000001)}};
    StartShown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ruler().SetColor(c.ruler);
        const QRgb background = ToQRgb(c.ruler);
        PaintWithBand({});
        const TRect cell = Ruler().FReadoutRect;
        const QImage plain = Area(cell);

        const TRect band{0, 0, 500, 100};
        PaintWithBand(band);
        ASSERT_EQ(Ruler().FReadoutRect, cell);
        const QImage banded = Area(cell);

        int black = 0, kept = 0, shades = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                const QRgb before = plain.pixel(x, y), after = banded.pixel(x, y);
                if (before == Black) {
                    ++black;
                    EXPECT_EQ(after, Blue) << x << "," << y;
                } else {
                    before == background ? ++kept : ++shades;
                    EXPECT_EQ(after, before) << x << "," << y;
                }
            }
        EXPECT_GT(black, 0);
        EXPECT_GT(kept, 0);
        if (c.ruler == clWhite) EXPECT_GT(shades, 0) << "smoothed edges of the readout";

        // Nothing exactly black is left anywhere in the band.
        const QImage all = Area(band);
        for (int y = 0; y < all.height(); ++y)
            for (int x = 0; x < all.width(); ++x)
                ASSERT_NE(all.pixel(x, y), Black) << x << "," << y;
    }
}

} // namespace

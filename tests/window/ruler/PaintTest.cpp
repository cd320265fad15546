// The ruler's picture: scale, frame, grips, and the measuring band with its recoloured ticks.
#include "RulerDriver.h"

#include "Colors.h"

namespace {

constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Blue = qRgb(0, 0, 255);

class PaintTest : public ShownRulerFixture {
protected:
    // Drags a band along the edge under `from` to `to`, as the user does.
    void DragBand(QPoint from, QPoint to) {
        Drag(from, to - from);
        ASSERT_TRUE(State().FBandActive);
    }
    // A press on an edge takes the band away and repaints; the readout stays as it was.
    void ClearBand(QPoint edge) {
        MoveTo(edge);
        Mouse(QEvent::MouseButtonPress, edge, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, edge, Qt::LeftButton, Qt::NoButton);
        ASSERT_FALSE(State().FBandActive);
    }
    QImage Area(const QRect& r) const {
        return Ruler().BackBuffer().copy(r).convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(PaintTest, ScaleFrameAndGripsOfAHorizontalPixelRuler) {
    StartShown(1920, 1080);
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

    StartShown(1920, 1080);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ruler().SetColor(c.ruler);
        DragBand({150, 5}, {350, 5});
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
        QPoint from, to; // forwards; backwards is from `to` to `from`
    };
    const Case cases[] = {
        {"leftwards along the top", false, {150, 5}, {350, 5}},
        {"leftwards along the bottom", false, {120, 95}, {331, 95}},
        {"upwards along the left", true, {5, 100}, {5, 260}},
    };
    StartShown(1920, 1080);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.vertical) Ruler().menuVerticalClick(1);
        DragBand(c.from, c.to);
        const QImage forwards = Ruler().BackBuffer().copy();
        ClearBand(c.from);
        ASSERT_NE(Ruler().BackBuffer(), forwards);
        DragBand(c.to, c.from);
        EXPECT_EQ(Ruler().BackBuffer(), forwards);
    }
}

// Only exactly black pixels become blue. The readout cell is painted in the ruler colour over the
// band, so comparing its part in the band with and without the band (the same distance shown
// both times) shows what the recolouring alone does: on white, the smoothed grey edges of the
// text; on red 1, pixels of (1, 0, 0). A band along the right edge of the vertical ruler reaches
// into the readout.
TEST_F(PaintTest, OnlyExactlyBlackPixelsInTheBandTurnBlue) {
    struct Case {
        const char* name;
        TColor ruler;
    };
    const Case cases[] = {{"white", clWhite}, {"red 1", TColor(0x00000001)}};
    const QPoint from{95, 100}, to{95, 260};
    StartShown(1920, 1080);
    Ruler().menuVerticalClick(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ruler().SetColor(c.ruler);
        const QRgb background = ToQRgb(c.ruler);
        DragBand(from, to);
        const TRect cell = State().FReadoutRect;
        const QRect band = ToQRect(State().FBandRect.Normalized());
        const QRect inBand = ToQRect(cell).intersected(band);
        ASSERT_FALSE(inBand.isEmpty()) << "the band does not reach the readout";
        const QImage banded = Area(inBand);
        const QImage all = Area(band);

        ClearBand(from);
        ASSERT_EQ(State().FReadoutRect, cell);
        const QImage plain = Area(inBand);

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
        for (int y = 0; y < all.height(); ++y)
            for (int x = 0; x < all.width(); ++x)
                ASSERT_NE(all.pixel(x, y), Black) << x << "," << y;
    }
}

} // namespace

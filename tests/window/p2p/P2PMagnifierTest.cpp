// The magnifier during a point-to-point measurement: the side it keeps to, the crosshair view
// around the pointer, the view around the line's end, and gray beyond the screen.
#include "P2PFixture.h"

namespace {

// The colour each magnifier pixel takes where its point falls outside the overlay's rectangle;
// compared without alpha, like every colour here.
constexpr QRgb kGray = 0x808080u;

class P2PMagnifierTest : public P2PFixture {};

TEST_F(P2PMagnifierTest, TheMagnifierChangesSidesOnlyWhenThePointerComesNearItsTopCorner) {
    // The steps run in order and each expected left depends on where the previous step left the
    // magnifier. With it at 0, pointers at x 305 or y 399 send it right, while x 306 or y 400
    // leave it. With it at 1074, a pointer at x 975 sends it back.
    struct Step {
        QPoint pointer;
        int left;
    };
    const Step steps[] = {
        {{50, 50}, 1074}, {{50, 600}, 1074}, {{975, 50}, 0}, {{974, 50}, 0},  {{305, 399}, 1074},
        {{975, 399}, 0},  {{306, 50}, 0},    {{50, 400}, 0}, {{1100, 50}, 0},
    };
    // A 1280 x 1024 screen, so the right-hand place is x 1074; the magnifier starts at the
    // top-left.
    StartMeasuring(std::nullopt, 1280, 1024);
    ASSERT_EQ(Magnifier().pos(), QPoint(0, 0));
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message()
                     << "pointer at (" << s.pointer.x() << ", " << s.pointer.y() << ")");
        Overlay().FormMouseMove(false, false, s.pointer.x(), s.pointer.y());
        EXPECT_EQ(Magnifier().x(), s.left);
        EXPECT_EQ(Magnifier().y(), 0);
    }
    // While measuring it keeps out of the way just the same.
    Overlay().FormMouseDown(600, 600);
    Overlay().FormMouseMove(true, false, 60, 60);
    EXPECT_EQ(Magnifier().x(), 1074);
}

// Picture pixel (c, r) shows frozen pixel (480 + c, 380 + r), so the centre (20, 20) is the
// pointer at (500, 400). The arms are row 20 and column 20 from 17 to 23, under the not-XOR red
// pen; the centre itself keeps its frozen colour.
TEST_F(P2PMagnifierTest, TheCrosshairLeavesTheCentrePixelAndRedrawsSevenPixelArms) {
    StartMeasuring();
    const QImage& frozen = Overlay().Image1;
    Overlay().FormMouseMove(false, false, 500, 400);
    const QImage& picture = Magnifier().MagnifierBitmap;
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 40; ++c) {
            const bool arm = (r == 20 && c >= 17 && c <= 23) || (c == 20 && r >= 17 && r <= 23);
            const QRgb under = Rgb(frozen.pixel(480 + c, 380 + r));
            const QRgb expected = arm && !(r == 20 && c == 20) ? UnderRedPen(under) : under;
            ASSERT_EQ(Rgb(picture.pixel(c, r)), expected) << "at (" << c << ", " << r << ")";
        }
    // Presented five-fold in the window straight away.
    const QImage& window = Magnifier().BackBuffer();
    // Each picture pixel is a 5 x 5 block from offset 3: picture pixel (17, 20) fills window x 88
    // to 92 and y 103 to 107, so +4 is the block's last row; it shows frozen (497, 400).
    EXPECT_EQ(Rgb(window.pixel(3 + 5 * 17, 3 + 5 * 20 + 4)),
              UnderRedPen(Rgb(frozen.pixel(497, 400))));
    // The middle of the centre's block, with no red over it.
    EXPECT_EQ(Rgb(window.pixel(3 + 5 * 20 + 2, 3 + 5 * 20 + 2)), Rgb(frozen.pixel(500, 400)));
    // The readout stays as it was.
    EXPECT_EQ(MagnifierLabel(), "D=0 px");
}

// With `measuring` the case presses at `start` and drags to `pointer`, so the view centres on the
// line's end; without it, only the crosshair view at `pointer`.
struct EdgeCase {
    const char* name;
    bool measuring;
    QPoint start;
    QPoint pointer;
};

TEST_F(P2PMagnifierTest, BeyondTheScreenThePictureIsGray) {
    const EdgeCase cases[] = {
        {"crosshair at the top-left", false, {}, {5, 5}},
        {"crosshair at the bottom-right", false, {}, {1019, 760}},
        {"line end at the bottom-right", true, {900, 760}, {1020, 760}},
        {"line end at the top", true, {300, 300}, {300, 3}},
    };
    StartMeasuring();
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's release ended its measurement, so a fresh one is begun.
        if (!Measuring()) Ruler().btnP2PClick();
        TfrmFullScreen& overlay = Overlay();
        if (c.measuring) {
            overlay.FormMouseDown(c.start.x(), c.start.y());
            overlay.FormMouseMove(true, false, c.pointer.x(), c.pointer.y());
        } else {
            overlay.FormMouseMove(false, false, c.pointer.x(), c.pointer.y());
        }
        const QImage& picture = Magnifier().MagnifierBitmap;
        int grays = 0;
        for (int r = 0; r < 40; ++r)
            for (int col = 0; col < 40; ++col) {
                // Picture pixel (col, r) stands for the point offset by (col − 20, r − 20); at
                // pointer (5, 5), column 0 is x −15, off the screen.
                const QPoint at = c.pointer + QPoint(col - 20, r - 20);
                // Only the crosshair view has arms drawn into the picture; a measured line is
                // already in the back buffer it is compared with.
                const bool arm = !c.measuring && ((r == 20 && col >= 17 && col <= 23) ||
                                                  (col == 20 && r >= 17 && r <= 23));
                if (arm) continue;
                // On screen the picture is the overlay as drawn, the line included.
                const QRgb expected =
                    overlay.rect().contains(at) ? Rgb(overlay.BackBuffer().pixel(at)) : kGray;
                if (!overlay.rect().contains(at)) ++grays;
                ASSERT_EQ(Rgb(picture.pixel(col, r)), expected)
                    << "at (" << col << ", " << r << ")";
            }
        // Every case reaches past an edge; at (1019, 760) on the 1024 x 768 screen, column 39 is x
        // 1038.
        EXPECT_GT(grays, 0);
        if (c.measuring) overlay.FormMouseUp(c.pointer.x(), c.pointer.y());
    }
}

} // namespace

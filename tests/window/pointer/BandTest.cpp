// Measuring a band along a scale edge: its rectangle, the clamping, the distance readout, and
// how long the band stays.
#include "PointerFixture.h"

namespace {

class BandTest : public PointerFixture {};

struct BandStep {
    int x, y;
    TRect band;
    const char* readout;
};

void ExpectBandSteps(TScreenRuler& ruler, std::initializer_list<BandStep> steps,
                     const std::function<std::string()>& readout,
                     const std::function<std::string()>& label) {
    for (const BandStep& s : steps) {
        SCOPED_TRACE(testing::Message() << "drag to (" << s.x << ", " << s.y << ")");
        ruler.FormMouseMove(true, s.x, s.y);
        EXPECT_EQ(ProgramWindows::StateOf(ruler).FBandRect, s.band);
        EXPECT_TRUE(ProgramWindows::StateOf(ruler).FBandActive);
        EXPECT_EQ(readout(), s.readout);
        // The magnifier, up since the hover in the edge strip, carries the distance too.
        EXPECT_EQ(label(), s.readout);
    }
}

TEST_F(BandTest, HorizontalDragsAlongTheTopAndBottomEdgesAreClampedToTheRuler) {
    StartShown();
    const int th = LineHeight();
    const auto readout = [this] { return Readout(); };
    const auto label = [this] { return MagnifierLabel(); };

    HoverAndPress(100, 5);
    ASSERT_EQ(Ruler().CursorId(), crTopStick);
    ExpectBandSteps(Ruler(),
                    {
                        {250, 40, {100, 0, 250, th + 16}, "D=150 px"},
                        {-30, 40, {100, 0, 0, th + 16}, "D=100 px"},
                        {620, 40, {100, 0, 500, th + 16}, "D=400 px"},
                        {100, 300, {100, 0, 100, th + 16}, "D=0 px"},
                    },
                    readout, label);
    Ruler().FormMouseUp();

    HoverAndPress(400, 90);
    ASSERT_EQ(Ruler().CursorId(), crBottomStick);
    ExpectBandSteps(Ruler(),
                    {
                        {300, 60, {400, 100 - 16 - th, 300, 100}, "D=100 px"},
                        {450, -200, {400, 100 - 16 - th, 450, 100}, "D=50 px"},
                    },
                    readout, label);
}

TEST_F(BandTest, VerticalDragsAlongTheLeftAndRightEdgesAreClampedToTheRuler) {
    StartShown();
    MakeVertical();
    const int tw = WidthOf27();
    const auto readout = [this] { return Readout(); };
    const auto label = [this] { return MagnifierLabel(); };

    HoverAndPress(90, 300);
    ASSERT_EQ(Ruler().CursorId(), crRightStick);
    ExpectBandSteps(Ruler(),
                    {
                        {50, 120, {100 - 16 - tw, 300, 100, 120}, "D=180 px"},
                        {95, 400, {100 - 16 - tw, 300, 100, 350}, "D=50 px"},
                        {95, -9, {100 - 16 - tw, 300, 100, 0}, "D=300 px"},
                    },
                    readout, label);
    Ruler().FormMouseUp();

    HoverAndPress(5, 50);
    ASSERT_EQ(Ruler().CursorId(), crLeftStick);
    ExpectBandSteps(Ruler(), {{40, 200, {0, 50, tw + 16, 200}, "D=150 px"}}, readout, label);
}

TEST_F(BandTest, TheBandOutlastsTheReleaseUntilTheNextPressInAnEdgeStrip) {
    StartShown();
    HoverAndPress(100, 5);
    Ruler().FormMouseMove(true, 250, 40);
    const TRect band = State().FBandRect;
    Ruler().FormMouseUp();
    EXPECT_TRUE(State().FBandActive);
    EXPECT_EQ(State().FBandRect, band);
    EXPECT_EQ(Readout(), "D=150 px");

    // Over the body the magnifier goes, the band's distance stays.
    ASSERT_TRUE(Magnifier().isVisible());
    Ruler().FormMouseMove(false, 200, 50);
    EXPECT_FALSE(Magnifier().isVisible());
    EXPECT_EQ(Readout(), "D=150 px");

    // Back on the edge the magnifier follows the pointer but the readout is still the band's.
    Ruler().FormMouseMove(false, 320, 8);
    EXPECT_TRUE(Magnifier().isVisible());
    EXPECT_EQ(Readout(), "D=150 px");

    // A press in the body (which starts a drag) leaves the band alone.
    HoverAndPress(200, 50);
    Ruler().FormMouseUp();
    EXPECT_TRUE(State().FBandActive);
    EXPECT_EQ(State().FBandRect, band);

    HoverAndPress(300, 92);
    EXPECT_FALSE(State().FBandActive);
    EXPECT_EQ(State().FBandRect, TRect{});
    // With the band gone, the hover readout is the position again.
    Ruler().FormMouseUp();
    Ruler().FormMouseMove(false, 310, 92);
    EXPECT_EQ(Readout(), "310 px");
}

} // namespace

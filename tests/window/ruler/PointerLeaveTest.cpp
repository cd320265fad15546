// The pointer leaving the ruler: the length readout comes back and the magnifier goes.
#include "RulerDriver.h"

namespace {

class PointerLeaveTest : public ShownRulerFixture {};

TEST_F(PointerLeaveTest, LeavingFromAScaleEdgeShowsTheLengthAndHidesTheMagnifier) {
    struct Case {
        const char* name;
        bool vertical;
        QPoint edge;
        const char* onEdge;
        const char* afterLeave;
    };
    // On the top edge, x 120 reads "120 px". On a vertical ruler's right edge, at x 95 of 100, y
    // 230 reads "230 px". Leaving brings back the ruler's whole length, 500 wide or 350 high.
    const Case cases[] = {
        {"horizontal, top edge", false, {120, 5}, "120 px", "W=500 px"},
        {"vertical, right edge", true, {95, 230}, "230 px", "H=350 px"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartShown(1920, 1080);
        // Turns the ruler vertical before the pointer is moved onto its edge.
        if (c.vertical) Ruler().menuVerticalClick(1);
        MoveTo(c.edge);
        ASSERT_EQ(Readout(), c.onEdge);
        ASSERT_TRUE(Magnifier().isVisible());

        Leave();
        EXPECT_EQ(Readout(), c.afterLeave);
        EXPECT_FALSE(Magnifier().isVisible());
        StopProgram();
    }
}

TEST_F(PointerLeaveTest, TheNoticeComesOnceForEachMoveOverTheRuler) {
    StartShown(1920, 1080);
    MoveTo({120, 5});
    Leave();
    ASSERT_EQ(Readout(), "W=500 px");

    // No move since the last notice: a second leave is not reported.
    Ruler().ShowReadout(State().Templates.UnitTemplate, 42, true);
    Leave();
    EXPECT_EQ(Readout(), "42 px");

    // A move over the ruler arms the notice again, so this leave brings back "W=500 px".
    MoveTo({200, 5});
    Ruler().ShowReadout(State().Templates.UnitTemplate, 42, true);
    Leave();
    EXPECT_EQ(Readout(), "W=500 px");
}

TEST_F(PointerLeaveTest, AHiddenRulerIgnoresTheNotice) {
    StartShown(1920, 1080);
    MoveTo({120, 5});
    // The magnifier is shown after hiding the ruler, so the check proves the leave did not hide
    // it.
    Ruler().hide();
    Magnifier().show();
    Leave();
    EXPECT_EQ(Readout(), "120 px");
    EXPECT_TRUE(Magnifier().isVisible());
}

} // namespace

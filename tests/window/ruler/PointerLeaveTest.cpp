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
    const Case cases[] = {
        {"horizontal, top edge", false, {120, 5}, "120 px", "W=500 px"},
        {"vertical, right edge", true, {95, 230}, "230 px", "H=350 px"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartShown();
        if (c.vertical) Ruler().menuVerticalClick(1);
        MoveTo(c.edge);
        ASSERT_EQ(ReadoutText(), c.onEdge);
        ASSERT_TRUE(Magnifier().isVisible());

        Leave();
        EXPECT_EQ(ReadoutText(), c.afterLeave);
        EXPECT_FALSE(Magnifier().isVisible());
        StopProgram();
    }
}

TEST_F(PointerLeaveTest, TheNoticeComesOnceForEachMoveOverTheRuler) {
    StartShown();
    MoveTo({120, 5});
    Leave();
    ASSERT_EQ(ReadoutText(), "W=500 px");

    // No move since the last notice: a second leave is not reported.
    Ruler().ShowReadout(Ruler().Templates.UnitTemplate, 42, true);
    Leave();
    EXPECT_EQ(ReadoutText(), "42 px");

    MoveTo({200, 5});
    Ruler().ShowReadout(Ruler().Templates.UnitTemplate, 42, true);
    Leave();
    EXPECT_EQ(ReadoutText(), "W=500 px");
}

TEST_F(PointerLeaveTest, AHiddenRulerIgnoresTheNotice) {
    StartShown();
    MoveTo({120, 5});
    Ruler().hide();
    Magnifier().show();
    Leave();
    EXPECT_EQ(ReadoutText(), "120 px");
    EXPECT_TRUE(Magnifier().isVisible());
}

} // namespace

// Centimetres follow the physical size of the monitor the ruler is on, and change with it.
#include "TwoMonitorsFixture.h"

namespace {

class CalibrationTest : public TwoMonitorsFixture {};

TEST_F(CalibrationTest, TheLengthReadsInTheCentimetresOfTheMonitorTheRulerIsOn) {
    struct Case {
        const char* name;
        QPoint place;
        const char* length; // of the 500-pixel ruler
    } const cases[] = {
        {"on A, the primary", {1500, 300}, "W=13.2 cm"}, // 500 / (1920 / 508) = 132.3 mm
        {"on B", {100, 300}, "W=10.5 cm"},               // 500 / (1280 / 270) = 105.5 mm
        {"mostly on B", {900, 300}, "W=10.5 cm"},
        {"mostly on A", {1100, 300}, "W=13.2 cm"},
    };
    // The 500-pixel ruler at x=900 spans 900 to 1400, so 380 pixels lie on B (which ends at 1280)
    // and B's centimetres apply; at x=1100 only 180 lie on B and A's apply.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAt(c.place);
        EXPECT_EQ(Readout(), c.length);
        // Each case starts its own program and tears it down, so no case sees the monitor an
        // earlier one chose.
        ProgramFixture::TearDown();
    }
}

TEST_F(CalibrationTest, MovingTheRulerToAnotherMonitorRedrawsItsScaleAsIfItStartedThere) {
    StartAt({100, 300});
    // A copy is kept because the back buffer is redrawn in place when the ruler moves.
    const QImage startedOnB = Ruler().BackBuffer().copy();
    Restart({1500, 300});
    const QImage startedOnA = Ruler().BackBuffer().copy();
    ASSERT_NE(startedOnA, startedOnB) << "the two monitors' scales should differ";

    // Moving back onto B must reproduce the scale of a fresh start on B pixel for pixel, not just
    // the readout.
    Ruler().SetLeft(100);
    EXPECT_EQ(Readout(), "W=10.5 cm");
    EXPECT_EQ(Ruler().BackBuffer(), startedOnB);
    Ruler().SetLeft(1500);
    EXPECT_EQ(Readout(), "W=13.2 cm");
    EXPECT_EQ(Ruler().BackBuffer(), startedOnA);
}

TEST_F(CalibrationTest, TheVerticalLabelStepIsACentimetreOfTheRulersMonitor) {
    StartAt({100, 300}, "1");
    EXPECT_EQ(State().FLabelStep, 47); // 1024 / 216 mm = 4.74 pixels per millimetre
    Ruler().SetLeft(2000);
    EXPECT_EQ(State().FLabelStep, 38); // 1080 / 286 mm = 3.78
}

} // namespace

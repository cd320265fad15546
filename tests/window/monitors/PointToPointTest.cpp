// Point to point freezes the monitor under the pointer and measures in its centimetres.
#include "TwoMonitorsFixture.h"

namespace {

class PointToPointTest : public TwoMonitorsFixture {};

TEST_F(PointToPointTest, TheMonitorUnderThePointerIsFrozenAndMeasuredInItsOwnCentimetres) {
    struct Case {
        const char* name;
        QPoint pointer;
        QRect monitor;
        const char* distance; // of a 500-pixel line
    } const cases[] = {
        {"pointer on B", {300, 600}, GeometryB, "D=10.5 cm"},
        {"pointer on A", {2000, 600}, GeometryA, "D=13.2 cm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAt({1500, 300}); // the ruler on A
        Desktop().Pointer = c.pointer;
        Ruler().btnP2PClick();

        EXPECT_EQ(Overlay().geometry(), c.monitor);
        EXPECT_EQ(Overlay().Image1, Desktop().Desktop.copy(c.monitor));
        EXPECT_EQ(Magnifier().pos(), c.monitor.topLeft());
        EXPECT_TRUE(Magnifier().isVisible());
        EXPECT_EQ(MagnifierLabel(), "D=0.0 cm");

        Overlay().FormMouseDown(100, 100);
        Overlay().FormMouseMove(true, false, 400, 500);
        EXPECT_EQ(MagnifierLabel(), c.distance);
        Overlay().FormMouseUp(400, 500);

        // Back on the ruler: the line as measured on its monitor, and the next reading in the
        // ruler's own monitor's centimetres again.
        EXPECT_TRUE(Ruler().isVisible());
        EXPECT_EQ(Readout(), c.distance);
        PointAtClient(250, 5);
        Ruler().FormMouseMove(false, 250, 5);
        EXPECT_EQ(Readout(), "6.6 cm");
        ProgramFixture::TearDown();
    }
}

} // namespace

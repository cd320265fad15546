// The magnifier follows the pointer's monitor, and the ruler snaps to its own monitor's work area.
#include "TwoMonitorsFixture.h"

#include "UnitMagnifier.h"

namespace {

class PlacementTest : public TwoMonitorsFixture {};

TEST_F(PlacementTest, TheMagnifierStandsAtTheTopOfThePointersMonitorOutOfItsWay) {
    struct Case {
        const char* name;
        QPoint ruler;     // the ruler's place; the pointer rests 300 pixels along its top strip
        QPoint magnifier; // where the magnifier stands afterwards
    } const cases[] = {
        // From (0, 0), dead space above B, it comes to B's top-left corner.
        {"on B, far from the corner", {100, 500}, {0, 56}},
        {"on B, near its top-left corner", {0, 100}, {1280 - 206, 56}},
        {"on A, coming from B", {1400, 200}, {1280, 0}},
        {"on A, near its top-left corner", {1280, 100}, {3200 - 206, 0}},
        {"back on B, far from the corner", {100, 500}, {0, 56}},
    };
    StartAt({100, 500});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ruler().move(c.ruler);
        PointAtClient(300, 5);
        Ruler().FormMouseMove(false, 300, 5);
        EXPECT_TRUE(Magnifier().isVisible());
        EXPECT_EQ(Magnifier().pos(), c.magnifier);
    }
}

TEST_F(PlacementTest, TheRulerSnapsToTheWorkAreaOfItsOwnMonitor) {
    struct Case {
        const char* name;
        QPoint asked;
        QPoint placed;
    } const cases[] = {
        {"A's panel edge", {1500, 35}, {1500, 30}},
        {"B's top", {100, 60}, {100, 56}},
        {"B's left", {5, 300}, {0, 300}},
        {"B's right edge, where A begins", {1280 - 500 - 5, 300}, {780, 300}},
        {"A's left edge", {1285, 300}, {1280, 300}},
        {"A's bottom panel", {1500, 1050 - 100 - 6}, {1500, 950}},
        {"B has no panel there", {100, 1050 - 100 - 6}, {100, 944}},
        {"B's bottom", {100, 1080 - 100 - 6}, {100, 980}},
        {"the middle of A", {2000, 500}, {2000, 500}},
    };
    StartAt({100, 500});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ruler().move(c.asked);
        Ruler().SetLeft(c.asked.x());
        EXPECT_EQ(Ruler().pos(), c.placed);
    }
}

} // namespace

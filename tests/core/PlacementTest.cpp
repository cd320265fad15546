// Where the ruler goes on the monitors: its first place and Reset Position centred on the primary
// monitor inside the work area, and places that miss every monitor brought back.
#include "RulerRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Builds a monitor whose work area is the whole monitor; the third and fourth values of the
// rectangle are the far edges, the origin plus the size.
MonitorArea Monitor(int left, int top, int width, int height) {
    const TRect area{left, top, left + width, top + height};
    return {area, area};
}

// Replaces only the work area, as a panel would shrink it, and leaves the monitor rectangle as
// built.
MonitorArea WithWorkArea(MonitorArea monitor, TRect work) {
    monitor.WorkArea = work;
    return monitor;
}

TEST(CentredPlaceTest, CentresOnTheMonitorAndKeepsInsideTheWorkAreaWhereItFits) {
    struct Case {
        const char* name;
        MonitorArea monitor;
        int width, height, raise;
        TPoint expected;
    };
    // Worked case: (1024 - 500) / 2 = 262 and (768 - 100) / 2 - 200 = 134, so the raise lifts the
    // ruler above the monitor centre. Offsets count from the monitor's own origin, as in 56 +
    // (1024 - 100) / 2 = 518. A ruler larger than the monitor is not clamped and keeps its
    // negative centred offset, -15871 for the 32767-wide window.
    const Case cases[] = {
        {"first place on 1024x768", Monitor(0, 0, 1024, 768), 500, 100, 200, {262, 134}},
        {"vertical first place on 1024x768", Monitor(0, 0, 1024, 768), 100, 350, 200, {462, 9}},
        // (480 - 100) / 2 - 200 = -10 and (400 - 100) / 2 - 200 = -50 would hide the top strip.
        {"first place on 640x480", Monitor(0, 0, 640, 480), 500, 100, 200, {70, 0}},
        {"first place on 800x400", Monitor(0, 0, 800, 400), 500, 100, 200, {150, 0}},
        {"below a 30-pixel panel",
         WithWorkArea(Monitor(0, 0, 640, 480), {0, 30, 640, 480}),
         500,
         100,
         200,
         {70, 30}},
        {"primary not at the origin", Monitor(0, 56, 1280, 1024), 500, 100, 0, {390, 518}},
        {"primary right of another", Monitor(1920, 0, 1920, 1080), 500, 100, 0, {2630, 490}},
        {"first place on a primary not at the origin",
         Monitor(0, 56, 1280, 1024),
         500,
         100,
         200,
         {390, 318}},
        // Wider than the screen: centred, (401 - 500) / 2 = -49.5 going toward zero.
        {"wider than the screen", Monitor(0, 0, 401, 600), 500, 100, 0, {-49, 250}},
        {"taller than the screen", Monitor(0, 0, 800, 301), 100, 350, 0, {350, -24}},
        {"largest window", Monitor(0, 0, 1024, 768), 32767, 100, 200, {-15871, 134}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CentredPlace(c.monitor, c.width, c.height, c.raise), c.expected);
    }
}

TEST(PlaceOnMonitorsTest, KeepsAnOverlappingPlaceAndBringsAMissingOneToTheNearestMonitor) {
    // Primary B 1280x1024+0+56 left of A 1920x1080+1280+0, A with a 30-pixel panel at its top.
    const std::vector<MonitorArea> two = {
        Monitor(0, 56, 1280, 1024),
        WithWorkArea(Monitor(1280, 0, 1920, 1080), {1280, 30, 3200, 1080})};
    const std::vector<MonitorArea> one = {Monitor(0, 0, 1024, 768)};
    struct Case {
        const char* name;
        const std::vector<MonitorArea>& monitors;
        int left, top, width, height;
        TPoint expected;
    };
    // A place that overlaps any monitor, even by one pixel or only on a panel outside the work
    // area, is kept. Otherwise it moves to the nearest monitor: 1024 - 500 = 524 puts the right
    // edge on the monitor's right edge, and a top above lands on the work-area top, 30 on the
    // secondary. INT_MIN and INT_MAX inputs give in-range results. The last case lands on the
    // primary, whose columns already hold 600 to 1100, at 1080 - 100 = 980.
    const Case cases[] = {
        {"inside", one, 100, 50, 640, 100, {100, 50}},
        {"partly off the left and the bottom", one, -30, 700, 100, 420, {-30, 700}},
        {"one pixel on the screen", one, -499, 0, 500, 100, {-499, 0}},
        {"just right of the screen", one, 1024, 10, 500, 100, {524, 10}},
        {"far left", one, -100000, 134, 500, 100, {0, 134}},
        {"largest left", one, INT_MAX, 134, 500, 100, {524, 134}},
        {"largest top", one, 262, INT_MAX, 500, 100, {262, 668}},
        {"smallest left and top", one, INT_MIN, INT_MIN, 500, 100, {0, 0}},
        {"largest window far off", one, INT_MAX, INT_MAX, 32767, 32767, {0, 0}},
        {"on the secondary monitor's panel", two, 1500, 5, 500, 100, {1500, 5}},
        {"in the gap above the primary", two, 100, -200, 500, 100, {100, 56}},
        {"right of the secondary", two, 5000, 500, 500, 100, {2700, 500}},
        {"above the secondary, into its work area", two, 2000, -400, 500, 100, {2000, 30}},
        {"left of the primary", two, -2000, 2000, 100, 350, {0, 730}},
        {"below both, nearer the primary", two, 600, 1500, 500, 100, {600, 980}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceOnMonitors(c.left, c.top, c.width, c.height, c.monitors), c.expected);
    }
}

TEST(PlaceOnMonitorsTest, WithoutMonitorsThePlaceStays) {
    // With an empty list there is nothing to move toward, so even extreme coordinates come back
    // unchanged.
    EXPECT_EQ(PlaceOnMonitors(INT_MAX, INT_MIN, 500, 100, {}), (TPoint{INT_MAX, INT_MIN}));
}

} // namespace

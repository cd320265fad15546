// Where the ruler appears: its first place and Reset Position on the primary monitor wherever it
// stands, inside the work area, and a ruler left off every monitor brought back onto one.
#include "ProgramFixture.h"

namespace {

MonitorInfo Monitor(int left, int top, int width, int height, bool primary = false) {
    const QRect area(left, top, width, height);
    return {{}, area, area, {width, height, width * 0.25, height * 0.25, 96, 96}, primary};
}

bool Inside(const QRect& window, const TRect& area) {
    return ToQRect(area).contains(window);
}

class PlacementTest : public ProgramFixture {
protected:
    // Primary B 1280x1024+0+56 left of A 1920x1080+1280+0, on a desktop 3200 x 1080.
    void StartOnTwoMonitors(std::optional<std::string> options = std::nullopt) {
        Start(options, 3200, 1080,
              {Monitor(0, 56, 1280, 1024, true), Monitor(1280, 0, 1920, 1080)});
    }
};

TEST_F(PlacementTest, FirstPlaceIsInsideTheWorkAreaOnSmallDisplays) {
    struct Case {
        QSize screen;
        QRect expected;
    };
    // The plain rule puts the top at -10 and -50: the top measuring strip out of reach.
    const Case cases[] = {
        {{640, 480}, {70, 0, 500, 100}},
        {{800, 400}, {150, 0, 500, 100}},
        {{1024, 768}, {262, 134, 500, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.width());
        Start(std::nullopt, c.screen.width(), c.screen.height());
        EXPECT_EQ(Ruler().geometry(), c.expected);
        EXPECT_TRUE(Inside(Ruler().geometry(), Desktop().MonitorAreas().front().WorkArea));
        TearDown();
    }
}

TEST_F(PlacementTest, FirstPlaceKeepsClearOfAPanel) {
    MonitorInfo monitor = Monitor(0, 0, 640, 480, true);
    monitor.workArea = QRect(0, 24, 640, 456);
    Start(std::nullopt, 640, 480, {monitor});
    EXPECT_EQ(Ruler().geometry(), QRect(70, 24, 500, 100));
}

TEST_F(PlacementTest, FirstPlaceAndResetPositionCentreOnThePrimaryMonitorWhereverItStands) {
    StartOnTwoMonitors();
    EXPECT_EQ(Ruler().geometry(), QRect(390, 56 + 462 - 200, 500, 100));
    Ruler().SetLeft(2500);
    Ruler().SetTop(700);
    State().menuResetPosition->trigger();
    EXPECT_EQ(Ruler().geometry(), QRect(390, 518, 500, 100));
    Ruler().menuVerticalClick(1);
    State().menuResetPosition->trigger();
    EXPECT_EQ(Ruler().geometry(), QRect(590, 56 + 337, 100, 350));
}

TEST_F(PlacementTest, StoredPlaceOffEveryMonitorComesToTheNearest) {
    struct Case {
        const char* file;
        QRect expected;
    };
    const Case cases[] = {
        {"[Options]\r\nLeft=5000\r\nTop=500\r\n", {2700, 500, 500, 100}},
        {"[Options]\r\nLeft=-900\r\nTop=2000\r\n", {0, 980, 500, 100}},
        // In the gap above the primary, which starts 56 rows down.
        {"[Options]\r\nLeft=100\r\nTop=-120\r\n", {100, 56, 500, 100}},
        // On the second monitor: applied as read.
        {"[Options]\r\nLeft=2000\r\nTop=10\r\n", {2000, 10, 500, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        StartOnTwoMonitors(c.file);
        EXPECT_EQ(Ruler().geometry(), c.expected);
        TearDown();
    }
}

TEST_F(PlacementTest, UnpluggedMonitorUnderTheRulerBringsItBack) {
    StartOnTwoMonitors("[Options]\r\nLeft=2600\r\nTop=300\r\n");
    Ruler().show();
    ASSERT_EQ(Ruler().geometry(), QRect(2600, 300, 500, 100));

    // The secondary monitor moves further right: the ruler still stands on it.
    Desktop().Layout = {Monitor(0, 56, 1280, 1024, true), Monitor(1380, 0, 1920, 1080)};
    Desktop().MonitorsChanged();
    EXPECT_EQ(Ruler().geometry(), QRect(2600, 300, 500, 100));

    Desktop().Layout = {Monitor(0, 56, 1280, 1024, true)};
    Desktop().MonitorsChanged();
    EXPECT_EQ(Ruler().geometry(), QRect(780, 300, 500, 100));
}

} // namespace

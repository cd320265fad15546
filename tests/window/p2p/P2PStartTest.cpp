// Starting and ending a point-to-point measurement: the frozen picture, the overlay over the
// screen, the magnifier with its tips, the keep-on-top timer, and the ruler's return.
#include "P2PFixture.h"

#include <QLabel>

namespace {

class P2PStartTest : public P2PFixture {};

TEST_F(P2PStartTest, TheCommandFreezesTheScreenUnderAnOverlayWithTheMagnifierInItsCorner) {
    Start("[Options]\nShowMagnifier=0\n", 1280, 1024);
    Ruler().show();
    ASSERT_FALSE(State().FShowMagnifier);
    // Left over from an earlier measurement, which the window manager closed with its start
    // fixed and 7 pixels measured: a fresh one starts without them.
    Ruler().btnP2PClick();
    Overlay().FormMouseDown(100, 100);
    Overlay().FormMouseUp(100, 100);
    Overlay().FormMouseMove(false, false, 107, 100);
    Overlay().close();
    ASSERT_TRUE(Ruler().isVisible());
    ASSERT_TRUE(Overlay().FStartFixed);
    ASSERT_EQ(Overlay().FDistance, 7);
    Magnifier().move(500, 0);

    Ruler().btnP2PClick();

    EXPECT_FALSE(Ruler().isVisible());
    EXPECT_EQ(Overlay().Image1.size(), QSize(1280, 1024));
    EXPECT_TRUE(Overlay().Image1 == Desktop().Desktop);
    EXPECT_TRUE(Overlay().isVisible());
    EXPECT_EQ(Overlay().geometry(), QRect(0, 0, 1280, 1024));
    EXPECT_TRUE(Overlay().BackBuffer() == Overlay().Image1);
    EXPECT_EQ(Overlay().CursorId(), crCross);
    EXPECT_FALSE(Overlay().FStartFixed);
    EXPECT_EQ(Overlay().FDistance, 0);

    EXPECT_TRUE(Magnifier().isVisible());
    EXPECT_EQ(Magnifier().pos(), QPoint(0, 0));
    EXPECT_EQ(Magnifier().lblTip1->text().toStdString(),
              "- Click and drag with left mouse button    to get distance between two point.");
    EXPECT_EQ(Magnifier().lblTip2->text().toStdString(),
              "- Press CTRL key to align horizontally     or vertically.");
    EXPECT_EQ(MagnifierLabel(), "D=0 px");
}

TEST_F(P2PStartTest, TheDistanceStartsAtZeroInTheRulersUnit) {
    StartMeasuring("[Options]\nMeasurement=1\n");
    EXPECT_EQ(MagnifierLabel(), "D=0.0 cm");
}

TEST_F(P2PStartTest, TheTimerRunsOnlyWhileTheOverlayIsUp) {
    Start();
    Ruler().show();
    EXPECT_FALSE(Overlay().Timer1.isActive());
    Ruler().btnP2PClick();
    EXPECT_TRUE(Overlay().Timer1.isActive());
    EXPECT_EQ(Overlay().Timer1.interval(), 10);
    Overlay().FormMouseDown(100, 100);
    Overlay().FormMouseMove(true, false, 200, 100);
    Overlay().FormMouseUp(200, 100);
    EXPECT_TRUE(RulerBack());
    EXPECT_FALSE(Overlay().Timer1.isActive());
}

TEST_F(P2PStartTest, ANewMeasurementShowsAFreshPictureWithoutTheLastLine) {
    StartMeasuring();
    Overlay().FormMouseDown(100, 100);
    Overlay().FormMouseMove(true, false, 400, 500);
    Overlay().FormMouseUp(400, 500);
    ASSERT_TRUE(RulerBack());
    // The desktop changed meanwhile; the new picture is of the desktop as it is now.
    Desktop().Desktop.fill(0xFF204060u);

    Ruler().btnP2PClick();
    EXPECT_TRUE(Overlay().Image1 == Desktop().Desktop);
    EXPECT_TRUE(Overlay().BackBuffer() == Overlay().Image1);
    EXPECT_EQ(MagnifierLabel(), "D=0 px");
}

} // namespace

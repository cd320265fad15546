// The magnifier while the pointer rests in an edge strip: where it stands, what it shows, and the
// switch that turns it off.
#include "PointerFixture.h"

namespace {

class MagnifierFollowTest : public PointerFixture {};

bool AllGray(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xFFFFFFu) != 0x808080u) return false;
    return true;
}

TEST_F(MagnifierFollowTest, TheMagnifierChangesSidesOnlyWhenThePointerComesNearItsTopCorner) {
    struct Case {
        QPoint pointer; // on screen
        int left;       // the magnifier's left afterwards, starting from 777
    };
    const Case cases[] = {
        {{1700, 350}, 0}, {{200, 350}, 1714}, {{1000, 350}, 777}, {{1700, 400}, 777},
        {{1615, 399}, 0}, {{1614, 399}, 777}, {{305, 100}, 1714}, {{306, 100}, 777},
    };
    StartShown(1920, 1080);
    ASSERT_EQ(Magnifier().width(), 206);
    ASSERT_EQ(Magnifier().height(), 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "pointer at (" << c.pointer.x() << ", " << c.pointer.y() << ")");
        // The pointer 5 pixels into the top strip, 300 pixels along the ruler.
        Ruler().move(c.pointer - QPoint(300, 5));
        Magnifier().move(777, 0);
        PointAtClient(300, 5);
        Ruler().FormMouseMove(false, 300, 5);
        EXPECT_EQ(Magnifier().x(), c.left);
        EXPECT_EQ(Magnifier().y(), 0);
        EXPECT_TRUE(Magnifier().isVisible());
        EXPECT_EQ(Readout(), "300 px");
        EXPECT_EQ(MagnifierLabel(), "300 px");
    }
}

TEST_F(MagnifierFollowTest, TheHoverFeedsTheMagnifierFromBeyondTheStripsEdge) {
    StartShown();
    struct Case {
        QPoint hover;
        QPoint screenCentre; // of the magnified area
    };
    const QPoint origin(Ruler().Left(), Ruler().Top());
    const Case cases[] = {
        {{300, 5}, origin + QPoint(300, -10)},
        {{300, 95}, origin + QPoint(300, 110)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "hover at (" << c.hover.x() << ", " << c.hover.y() << ")");
        Ruler().FormMouseMove(false, c.hover.x(), c.hover.y());
        // A corner of the picture that shows the desktop, well away from the ruler.
        const QPoint corner = c.hover.y() < 50 ? QPoint(0, 0) : QPoint(39, 39);
        const QPoint screen = c.screenCentre - QPoint(20, 20) + corner;
        EXPECT_EQ(Magnifier().MagnifierBitmap.pixel(corner),
                  SyntheticScreen::PatternAt(screen.x(), screen.y()));
    }
}

TEST_F(MagnifierFollowTest, WithTheMagnifierOffTheReadoutStillFollowsThePointer) {
    Start("[Options]\nShowMagnifier=0\n", 1920, 1080);
    Ruler().show();
    ASSERT_FALSE(State().FShowMagnifier);
    Ruler().move(1400, 345);
    Magnifier().move(777, 0);
    for (const int x : {300, 301, 120}) {
        SCOPED_TRACE(x);
        Ruler().FormMouseMove(false, x, 5);
        EXPECT_EQ(Ruler().CursorId(), crTopStick);
        EXPECT_EQ(Readout(), std::to_string(x) + " px");
        EXPECT_FALSE(Magnifier().isVisible());
        EXPECT_EQ(Magnifier().x(), 777);
        EXPECT_TRUE(AllGray(Magnifier().MagnifierBitmap));
    }
    Ruler().FormMouseMove(false, 200, 50);
    EXPECT_EQ(Readout(), "W=500 px");
}

} // namespace

// Where the desktop does not let the ruler read the screen: a message before the freeze, a line
// in the magnifier, and the measurement works all the same. Where it does: neither, and the
// freeze asks for a picture of the screen as it is now.
#include "P2PFixture.h"

namespace {

const QString Refused = QStringLiteral("The desktop does not let the ruler read the screen.");

class ScreenNoticeTest : public P2PFixture {};

TEST_F(ScreenNoticeTest, PointToPointTellsBeforeFreezingAndStillMeasures) {
    Start();
    Ruler().show();
    Desktop().Problem = Refused;
    bool overlayUpWhenTold = true;
    OnError = [&](const QString&) { overlayUpWhenTold = Overlay().isVisible(); };

    Ruler().btnP2PClick();

    EXPECT_EQ(Errors, QStringList{Refused});
    EXPECT_FALSE(overlayUpWhenTold);
    EXPECT_TRUE(Measuring());
    EXPECT_FALSE(Magnifier().ScreenNotice.isEmpty());
    Overlay().FormMouseDown(100, 100);
    Overlay().FormMouseMove(true, false, 400, 500);
    Overlay().FormMouseUp(400, 500);
    EXPECT_EQ(MagnifierLabel(), "D=500 px");
    EXPECT_TRUE(RulerBack());
}

TEST_F(ScreenNoticeTest, AReadableScreenGivesNoMessageNoLineAndAFreshPicture) {
    Start();
    Ruler().show();

    Ruler().btnP2PClick();

    EXPECT_TRUE(Errors.isEmpty());
    EXPECT_EQ(Desktop().Refreshes, 1);
    EXPECT_TRUE(Magnifier().ScreenNotice.isEmpty());
}

TEST_F(ScreenNoticeTest, TheMagnifierShownByTheRulerCarriesTheLineOnlyWhileTheScreenIsHidden) {
    Start("[Options]\nShowMagnifier=1\n");
    Ruler().show();
    Desktop().Problem = Refused;
    PointAtClient(300, 5);
    Ruler().FormMouseMove(false, 300, 5);
    ASSERT_TRUE(Magnifier().isVisible());
    EXPECT_EQ(Magnifier().ScreenNotice, QStringLiteral("Screen pixels not available"));
    // On screen: a silver line with dark letters across the foot of the picture, above the
    // five-fold picture that shows the ruler there.
    const QImage& shown = Magnifier().BackBuffer();
    int silver = 0, dark = 0;
    for (int x = 3; x < 203; ++x) {
        const QRgb p = shown.pixel(x, 195);
        silver += (p & 0xFFFFFF) == 0xC0C0C0u;
        dark += qGray(p) < 96;
    }
    EXPECT_GT(silver, 100);
    EXPECT_GT(dark, 5);

    Magnifier().hide();
    Desktop().Problem.clear();
    Ruler().FormMouseMove(false, 301, 5);
    ASSERT_TRUE(Magnifier().isVisible());
    EXPECT_TRUE(Magnifier().ScreenNotice.isEmpty());
    EXPECT_NE(Magnifier().BackBuffer().pixel(10, 195) & 0xFFFFFF, 0xC0C0C0u);
}

} // namespace

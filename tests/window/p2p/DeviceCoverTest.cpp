// Where the compositor stretches X windows (sway at 2), the frozen screen and the magnifier over
// it are shown in covers at the monitor's own pixels: the frozen picture with every one of its
// pixels, the marks and the magnifier as blocks of their window pixels.
#include "P2PFixture.h"

#include <QTest>

namespace {

class DeviceCoverTest : public P2PFixture {
protected:
    void StartStretched(int stretch) {
        Start();
        Desktop().Stretch = stretch;
        Ruler().show();
        Ruler().btnP2PClick();
        HandleEvents();
        // The overlay's timer, which keeps the magnifier in sight, has run.
        Overlay().Timer1Timer();
        HandleEvents();
    }
    const SyntheticScreen::Cover* CoverAt(CoverLevel level) const {
        for (const auto* cover : Desktop().Covers)
            if (cover->level == level) return cover;
        return nullptr;
    }
};

TEST_F(DeviceCoverTest, WithoutStretchingNoCoverIsMade) {
    StartStretched(1);
    ASSERT_TRUE(Measuring());
    EXPECT_TRUE(Desktop().Covers.empty());
}

TEST_F(DeviceCoverTest, TheFrozenScreenShowsEveryMonitorPixelAndItsMarksAsBlocks) {
    StartStretched(2);
    ASSERT_TRUE(Measuring());
    const auto* cover = CoverAt(CoverLevel::Screen);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->area, QRect(0, 0, 1024, 768));
    ASSERT_EQ(cover->shown.size(), QSize(2048, 1536));
    // Each of a block's four monitor pixels is its own, not the X pixel's.
    for (const QPoint p : {QPoint(1001, 1201), QPoint(1000, 1200), QPoint(2047, 1535)})
        EXPECT_EQ(Rgb(cover->shown.pixel(p)), Rgb(SyntheticScreen::DevicePatternAt(p.x(), p.y())))
            << "at (" << p.x() << ", " << p.y() << ")";

    // A line from (100, 300) to (700, 300): each of its X pixels, a 2 x 2 block of the mark.
    Overlay().FormMouseDown(100, 300);
    Overlay().FormMouseMove(true, false, 700, 300);
    const QRgb mark = Rgb(Overlay().BackBuffer().pixel(400, 300));
    ASSERT_NE(mark, Rgb(Overlay().Image1.pixel(400, 300)));
    // The window paints on its next update, and its cover follows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rgb(cover->shown.pixel(800, 600)) == mark; }));
    for (int dx = 0; dx < 2; ++dx)
        for (int dy = 0; dy < 2; ++dy)
            EXPECT_EQ(Rgb(cover->shown.pixel(800 + dx, 600 + dy)), mark);
    // Just beside the line the monitor's own pixels again.
    EXPECT_EQ(Rgb(cover->shown.pixel(801, 603)), Rgb(SyntheticScreen::DevicePatternAt(801, 603)));
}

TEST_F(DeviceCoverTest, TheMagnifierStandsAboveItAndBothGoWithTheMeasurement) {
    StartStretched(2);
    ASSERT_TRUE(Magnifier().isVisible());
    const auto* magnifier = CoverAt(CoverLevel::AboveScreen);
    ASSERT_NE(magnifier, nullptr);
    EXPECT_EQ(magnifier->area, Magnifier().geometry());
    ASSERT_EQ(magnifier->shown.size(), Magnifier().size() * 2);
    // Its texts are child widgets: the cover shows the window as drawn with them.
    const QImage drawn = Magnifier().grab().toImage().convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            differing += Rgb(magnifier->shown.pixel(2 * x + 1, 2 * y + 1)) != Rgb(drawn.pixel(x, y));
    EXPECT_EQ(differing, 0);

    // Moving to the other side, it takes its cover along.
    Overlay().FormMouseMove(false, false, 100, 100);
    HandleEvents();
    ASSERT_NE(CoverAt(CoverLevel::AboveScreen), nullptr);
    EXPECT_EQ(CoverAt(CoverLevel::AboveScreen)->area, Magnifier().geometry());

    QTest::keyClick(&Overlay(), Qt::Key_Escape);
    HandleEvents();
    ASSERT_TRUE(RulerBack());
    EXPECT_TRUE(Desktop().Covers.empty());
}

} // namespace

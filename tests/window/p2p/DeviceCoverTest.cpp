// Where the compositor stretches X windows (sway at 2), the frozen screen and the magnifier over
// it are shown in covers at the monitor's own pixels: the frozen picture and the magnified one
// with every one of the monitor's pixels, the marks and the texts as blocks of window pixels.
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
    // The crosshair view around (500, 400).
    Overlay().FormMouseMove(false, false, 500, 400);
    const QPoint cell(2 * 3 + 5 * 2 * 10, 2 * 3 + 5 * 2 * 10);
    const QRgb fineAt10 = Rgb(SyntheticScreen::DevicePatternAt(2 * 490, 2 * 390));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rgb(magnifier->shown.pixel(cell)) == fineAt10; }));

    // Beside the picture, the window as drawn with its texts, which are child widgets.
    const QImage drawn = Magnifier().grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect picture = ToQRect(Magnifier().Layout().pictureArea);
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (!picture.contains(x, y))
                differing +=
                    Rgb(magnifier->shown.pixel(2 * x + 1, 2 * y + 1)) != Rgb(drawn.pixel(x, y));
    EXPECT_EQ(differing, 0);
    // In the picture each of the monitor's pixels is a five-fold cell of its own; the
    // crosshair's arms (rows and columns 17 to 23 of the 40) are marks, blocks of their pixel.
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 40; ++c) {
            if ((r >= 17 && r <= 23) || (c >= 17 && c <= 23)) continue;
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j) {
                    const QRgb wanted = Rgb(SyntheticScreen::DevicePatternAt(
                        2 * (480 + c) + i, 2 * (380 + r) + j));
                    const QRect block(6 + 5 * (2 * c + i), 6 + 5 * (2 * r + j), 5, 5);
                    for (const QPoint p : {block.topLeft(), block.bottomRight()})
                        ASSERT_EQ(Rgb(magnifier->shown.pixel(p)), wanted)
                            << "cell (" << 2 * c + i << ", " << 2 * r + j << ")";
                }
        }
    const QRgb arm = Rgb(Magnifier().BackBuffer().pixel(3 + 5 * 17, 3 + 5 * 20));
    EXPECT_EQ(Rgb(magnifier->shown.pixel(6 + 10 * 17, 6 + 10 * 20)), arm);
    EXPECT_EQ(Rgb(magnifier->shown.pixel(6 + 10 * 17 + 9, 6 + 10 * 20 + 9)), arm);

    // Moving to the other side, it takes its cover along.
    Overlay().FormMouseMove(false, false, 60, 60);
    HandleEvents();
    ASSERT_NE(CoverAt(CoverLevel::AboveScreen), nullptr);
    EXPECT_EQ(CoverAt(CoverLevel::AboveScreen)->area, Magnifier().geometry());

    QTest::keyClick(&Overlay(), Qt::Key_Escape);
    HandleEvents();
    ASSERT_TRUE(RulerBack());
    EXPECT_TRUE(Desktop().Covers.empty());
}

TEST_F(DeviceCoverTest, TheBenchsZoomShowsEachMonitorPixelAsACellOfTheZoom) {
    Start();
    Desktop().Stretch = 2;
    Desktop().Pointer = {500, 400};
    ShowRuler();
    State().menuFreezeAndMeasure->trigger();
    HandleEvents();
    ASSERT_TRUE(Bench().isVisible());
    Bench().FormMouseMove(false, false, 500, 400);
    const auto* magnifier = CoverAt(CoverLevel::AboveScreen);
    ASSERT_NE(magnifier, nullptr);
    // The centre pixel's lower-right monitor pixel, which no X pixel shows: a cell of its own,
    // `zoom` monitor pixels wide, inside the centre's outline.
    const QRgb hidden = Rgb(SyntheticScreen::DevicePatternAt(2 * 500 + 1, 2 * 400 + 1));
    const auto cellWidth = [&]() -> int {
        const QImage& shown = magnifier->shown;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (Rgb(shown.pixel(x, y)) == hidden) {
                    int width = 0;
                    while (x + width < shown.width() && Rgb(shown.pixel(x + width, y)) == hidden)
                        ++width;
                    return width;
                }
        return 0;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return cellWidth() != 0; }));
    EXPECT_EQ(cellWidth(), TfrmMeasureBench::StartZoom);
}

} // namespace

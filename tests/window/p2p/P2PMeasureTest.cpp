// Measuring on the overlay: the distance by drag or by two clicks, the Ctrl snap, the start dot,
// and the release that ends it.
#include "P2PFixture.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QtTest/QTest>

namespace {

// Drives the overlay's handlers directly, and also sends it events as the window system would.
class P2PMeasureTest : public P2PFixture {};

// `end` is where the line should stop after any Ctrl snap, and `distance` its rounded length in
// pixels.
struct DragCase {
    QPoint press;
    QPoint pointer;
    bool ctrl;
    QPoint end;
    int distance;
};

// Ctrl keeps the larger of the two offsets: (160, 130) gives dx 60 and dy 30, so the end is (160,
// 100) at 60. A tie, as with (150, 150), goes vertical to (100, 150). Without Ctrl, (100, 100) to
// (103, 101) is √10 ≈ 3.16, shown as 3.
TEST_F(P2PMeasureTest, ADragMeasuresToThePointerOrWithCtrlToItsSnappedPoint) {
    const DragCase cases[] = {
        {{100, 100}, {400, 500}, false, {400, 500}, 500},
        {{100, 100}, {103, 101}, false, {103, 101}, 3},
        {{400, 500}, {100, 100}, false, {100, 100}, 500},
        {{100, 100}, {160, 130}, true, {160, 100}, 60},
        {{100, 100}, {130, 160}, true, {100, 160}, 60},
        {{100, 100}, {150, 150}, true, {100, 150}, 50},
        {{100, 100}, {150, 50}, true, {100, 50}, 50},
        {{100, 100}, {40, 59}, true, {40, 100}, 60},
        {{100, 100}, {100, 180}, true, {100, 180}, 80},
        {{100, 100}, {100, 40}, true, {100, 40}, 60},
    };
    Start();
    Ruler().show();
    // Taken before any measurement, so the check that the readout differs proves the ruler really
    // took the line's distance.
    const std::string rulerReadout = Readout();
    for (const DragCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.press.x() << ", " << c.press.y() << ") to (" << c.pointer.x()
                     << ", " << c.pointer.y() << ")" << (c.ctrl ? " with Ctrl" : ""));
        // The previous case's release put the ruler back, so each case begins a new measurement.
        Ruler().btnP2PClick();
        TfrmFullScreen& overlay = Overlay();
        overlay.FormMouseDown(c.press.x(), c.press.y());
        overlay.FormMouseMove(true, c.ctrl, c.pointer.x(), c.pointer.y());
        EXPECT_EQ(QPoint(overlay.FEndX, overlay.FEndY), c.end);
        EXPECT_EQ(overlay.FDistance, c.distance);
        EXPECT_EQ(MagnifierLabel(), "D=" + std::to_string(c.distance) + " px");
        EXPECT_TRUE(overlay.BackBuffer() == FrozenWithLine(c.press, c.end));
        overlay.FormMouseUp(c.pointer.x(), c.pointer.y());
        EXPECT_TRUE(RulerBack());
        // The ruler comes back showing the line's distance in place of its own reading.
        EXPECT_EQ(Readout(), "D=" + std::to_string(c.distance) + " px");
        EXPECT_NE(rulerReadout, "D=" + std::to_string(c.distance) + " px");
    }
}

// A press at (100, 100) and a release one pixel away still count as a click; the start stays at
// the press, and the dot covers (101, 100).
TEST_F(P2PMeasureTest, AClickFixesTheStartWithARedDotAndTheNextClickEndsIt) {
    StartMeasuring();
    TfrmFullScreen& overlay = Overlay();
    const QRgb frozen = Rgb(overlay.Image1.pixel(101, 100));
    overlay.FormMouseDown(100, 100);
    overlay.FormMouseUp(101, 100);
    EXPECT_TRUE(overlay.FStartFixed);
    EXPECT_TRUE(Measuring());
    EXPECT_EQ(Rgb(overlay.BackBuffer().pixel(101, 100)), 0xFF0000u);
    // If the frozen pixel were already red, the dot check above would prove nothing.
    ASSERT_NE(frozen, 0xFF0000u);
    EXPECT_EQ(QPoint(overlay.FStartX, overlay.FStartY), QPoint(100, 100));

    // Without a button the line now follows the pointer.
    overlay.FormMouseMove(false, false, 100, 250);
    // 250 − 100 straight down.
    EXPECT_EQ(overlay.FDistance, 150);
    EXPECT_EQ(MagnifierLabel(), "D=150 px");
    // (100, 200) lies on the line from (100, 100) to (100, 250), so it is under the red pen.
    EXPECT_EQ(Rgb(overlay.BackBuffer().pixel(100, 200)),
              UnderRedPen(Rgb(overlay.Image1.pixel(100, 200))));

    // The next press is ignored; its release ends the measurement with the distance shown.
    overlay.FormMouseDown(300, 300);
    EXPECT_EQ(QPoint(overlay.FStartX, overlay.FStartY), QPoint(100, 100));
    EXPECT_TRUE(Measuring());
    overlay.FormMouseUp(300, 300);
    EXPECT_TRUE(RulerBack());
    // The readout keeps the distance of the finished line.
    EXPECT_EQ(MagnifierLabel(), "D=150 px");
}

TEST_F(P2PMeasureTest, ADragBackToTheStartCountsAsAClick) {
    StartMeasuring();
    TfrmFullScreen& overlay = Overlay();
    overlay.FormMouseDown(100, 100);
    overlay.FormMouseMove(true, false, 150, 120);
    // √(50² + 20²) = √2900 ≈ 53.85, rounded to 54.
    EXPECT_EQ(overlay.FDistance, 54);
    overlay.FormMouseMove(true, false, 100, 100);
    EXPECT_EQ(overlay.FDistance, 0);
    // A release with the line back at zero length fixes the start as a click would, and measuring
    // goes on.
    overlay.FormMouseUp(100, 100);
    EXPECT_TRUE(overlay.FStartFixed);
    EXPECT_TRUE(Measuring());
    EXPECT_EQ(QPoint(overlay.FStartX, overlay.FStartY), QPoint(100, 100));
    EXPECT_EQ(Rgb(overlay.BackBuffer().pixel(100, 100)), 0xFF0000u);
}

TEST_F(P2PMeasureTest, ADoubleClickWithoutMovingEndsWithADistanceOfZero) {
    StartMeasuring();
    TfrmFullScreen& overlay = Overlay();
    overlay.FormMouseDown(100, 100);
    // The first click fixes the start; the second, at the same point, ends the measurement at 0.
    overlay.FormMouseUp(100, 100);
    EXPECT_TRUE(Measuring());
    overlay.FormMouseDown(100, 100);
    overlay.FormMouseUp(100, 100);
    EXPECT_TRUE(RulerBack());
    EXPECT_EQ(overlay.FDistance, 0);
}

// A move has no button of its own, so `Qt::NoButton` is passed as the cause and `buttons` gives
// those held.
void SendMove(QWidget& window, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent move(QEvent::MouseMove, at, window.mapToGlobal(at), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &move);
}

// The events as the window system delivers them to the overlay.
TEST_F(P2PMeasureTest, ALeftDragSentToTheOverlayMeasures) {
    StartMeasuring();
    QTest::mousePress(&Overlay(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(&Overlay(), QPoint(400, 500));
    EXPECT_EQ(Overlay().FDistance, 500);
    QTest::mouseRelease(&Overlay(), Qt::LeftButton, {}, QPoint(400, 500));
    EXPECT_TRUE(RulerBack());
    EXPECT_EQ(MagnifierLabel(), "D=500 px");
}

TEST_F(P2PMeasureTest, RightClicksMeasureLikeLeftOnes) {
    StartMeasuring();
    QTest::mousePress(&Overlay(), Qt::RightButton, {}, QPoint(100, 100));
    QTest::mouseRelease(&Overlay(), Qt::RightButton, {}, QPoint(100, 100));
    // After the start is fixed, a move with no button held draws the line to (300, 100), 200 away.
    EXPECT_TRUE(Overlay().FStartFixed);
    SendMove(Overlay(), QPoint(300, 100), Qt::NoButton);
    EXPECT_EQ(Overlay().FDistance, 200);
    QTest::mousePress(&Overlay(), Qt::RightButton, {}, QPoint(300, 100));
    QTest::mouseRelease(&Overlay(), Qt::RightButton, {}, QPoint(300, 100));
    EXPECT_TRUE(RulerBack());
    EXPECT_EQ(MagnifierLabel(), "D=200 px");
}

// With the right button held no line is drawn: the view stays on the crosshair, centred on the
// pointer at (200, 150), so picture pixel (17, 20) is frozen (197, 150) under the red pen.
TEST_F(P2PMeasureTest, ARightButtonDragDrawsNoLineAndShowsTheCrosshair) {
    StartMeasuring();
    TfrmFullScreen& overlay = Overlay();
    QTest::mousePress(&overlay, Qt::RightButton, {}, QPoint(100, 100));
    QTest::mouseMove(&overlay, QPoint(200, 150));
    EXPECT_TRUE(overlay.BackBuffer() == overlay.Image1);
    EXPECT_EQ(overlay.FDistance, 0);
    EXPECT_EQ(MagnifierLabel(), "D=0 px");
    const QImage& picture = Magnifier().MagnifierBitmap;
    // Compared with alpha too: the centre is copied untouched.
    EXPECT_EQ(picture.pixel(20, 20), overlay.Image1.pixel(200, 150));
    EXPECT_EQ(Rgb(picture.pixel(17, 20)), UnderRedPen(Rgb(overlay.Image1.pixel(197, 150))));
    // The release of a drag that measured nothing fixes the start like a click.
    QTest::mouseRelease(&overlay, Qt::RightButton, {}, QPoint(200, 150));
    EXPECT_TRUE(overlay.FStartFixed);
    EXPECT_TRUE(Measuring());
    EXPECT_EQ(QPoint(overlay.FStartX, overlay.FStartY), QPoint(100, 100));
}

// `close()` returns false because the close is refused, yet the overlay hides and the ruler
// returns.
TEST_F(P2PMeasureTest, AWindowManagerCloseOfTheOverlayEndsTheMeasurementAsFinishingDoes) {
    StartMeasuring();
    Overlay().FormMouseDown(100, 100);
    Overlay().FormMouseMove(true, false, 160, 100);
    // Alt+F4 or a close button reaches the overlay as a close request.
    EXPECT_FALSE(Overlay().close());
    EXPECT_TRUE(RulerBack());
    EXPECT_EQ(ReadOptionsFile(), ""); // the program runs on: nothing saved yet
    // A new measurement starts from zero again after the refused close.
    Ruler().btnP2PClick();
    EXPECT_TRUE(Measuring());
    EXPECT_EQ(MagnifierLabel(), "D=0 px");
}

} // namespace

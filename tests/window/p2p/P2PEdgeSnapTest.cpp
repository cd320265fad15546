// Shift on the overlay: the point being placed snaps to a content edge of the frozen picture, and
// the line, the dot, the magnifier and the readout follow the snapped point.
#include "P2PFixture.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QtTest/QTest>

namespace {

// The synthetic desktop changes colour only gently from pixel to pixel; a black block from
// column 600 to 699 over rows 150 to 449 gives it sharp edges at known places.
constexpr int kBlockLeft = 600, kBlockRight = 700, kBlockTop = 150, kBlockBottom = 450;

class P2PEdgeSnapTest : public P2PFixture {
protected:
    void StartOverBlock() {
        Start();
        for (int y = kBlockTop; y < kBlockBottom; ++y)
            for (int x = kBlockLeft; x < kBlockRight; ++x)
                Desktop().Desktop.setPixel(x, y, 0xFF000000u);
        Ruler().show();
        Ruler().btnP2PClick();
    }
};

TEST_F(P2PEdgeSnapTest, WithShiftTheEndSnapsToTheEdgeAlongTheLine) {
    struct Case {
        const char* name;
        QPoint press, pointer;
        bool ctrl, shift;
        QPoint end;
        int distance;
    };
    const Case cases[] = {
        {"5 short of the edge", {520, 300}, {595, 300}, false, true, {600, 300}, 80},
        {"without Shift: no snap", {520, 300}, {595, 300}, false, false, {595, 300}, 75},
        {"3 past it", {520, 300}, {603, 300}, false, true, {600, 300}, 80},
        {"with Ctrl's snap first", {520, 300}, {596, 310}, true, true, {600, 300}, 80},
        {"a slanted line, along its major axis",
         {520, 300},
         {596, 330},
         false,
         true,
         {600, 330},
         85},
        {"leftwards: the block's last column", {750, 300}, {705, 300}, false, true, {699, 300}, 51},
        {"downwards", {650, 100}, {650, 146}, false, true, {650, 150}, 50},
        {"too far: 9 short", {520, 300}, {591, 300}, false, true, {591, 300}, 71},
    };
    StartOverBlock();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!Measuring()) Ruler().btnP2PClick();
        TfrmFullScreen& overlay = Overlay();
        overlay.FormMouseDown(c.press.x(), c.press.y());
        overlay.FormMouseMove(true, c.ctrl, c.pointer.x(), c.pointer.y(), c.shift);
        EXPECT_EQ(QPoint(overlay.FEndX, overlay.FEndY), c.end);
        EXPECT_EQ(overlay.FDistance, c.distance);
        EXPECT_EQ(MagnifierLabel(), "D=" + std::to_string(c.distance) + " px");
        EXPECT_TRUE(overlay.BackBuffer() == FrozenWithLine(c.press, c.end));
        // The magnifier is centred on the snapped end.
        EXPECT_EQ(Rgb(Magnifier().MagnifierBitmap.pixel(20, 20)),
                  Rgb(overlay.BackBuffer().pixel(c.end)));
        overlay.FormMouseUp(c.pointer.x(), c.pointer.y());
    }
}

TEST_F(P2PEdgeSnapTest, ShiftSnapsTheStartTheDotAndTheCrosshairView) {
    StartOverBlock();
    TfrmFullScreen& overlay = Overlay();
    // The crosshair view shows where a press would start: on the block's first column.
    overlay.FormMouseMove(false, false, 596, 200, true);
    const QImage& picture = Magnifier().MagnifierBitmap;
    EXPECT_EQ(Rgb(picture.pixel(19, 10)), Rgb(overlay.Image1.pixel(599, 190)));
    EXPECT_EQ(Rgb(picture.pixel(20, 10)), 0u);

    // A click with Shift fixes the snapped start and marks it with the dot.
    overlay.FormMouseDown(596, 200, true);
    overlay.FormMouseUp(596, 200, true);
    EXPECT_EQ(QPoint(overlay.FStartX, overlay.FStartY), QPoint(600, 200));
    EXPECT_EQ(Rgb(overlay.BackBuffer().pixel(600, 200)), 0xFF0000u);
    EXPECT_EQ(Rgb(overlay.BackBuffer().pixel(596, 200)), Rgb(overlay.Image1.pixel(596, 200)));

    // Then from the block's left edge to a few pixels short of its right edge's new colour.
    overlay.FormMouseMove(false, false, 694, 200, true);
    EXPECT_EQ(overlay.FDistance, 100);
    EXPECT_EQ(MagnifierLabel(), "D=100 px");
}

TEST_F(P2PEdgeSnapTest, TheShiftKeyOfTheWindowSystemsEventsSnaps) {
    StartOverBlock();
    TfrmFullScreen& overlay = Overlay();
    QTest::mousePress(&overlay, Qt::LeftButton, Qt::ShiftModifier, QPoint(594, 300));
    const QPoint at(694, 300);
    QMouseEvent move(QEvent::MouseMove, at, overlay.mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::ShiftModifier);
    QCoreApplication::sendEvent(&overlay, &move);
    EXPECT_EQ(QPoint(overlay.FStartX, overlay.FStartY), QPoint(600, 300));
    EXPECT_EQ(QPoint(overlay.FEndX, overlay.FEndY), QPoint(700, 300));
    EXPECT_EQ(MagnifierLabel(), "D=100 px");
}

} // namespace

// The rubber-band line on the overlay: drawn and erased with the not-XOR pen so that the frozen
// picture comes back exactly, and updated on screen only along its pixels.
#include "P2PFixture.h"

#include <set>
#include <utility>

namespace {

class P2PLineTest : public P2PFixture {};

// The pixels a line from a to b covers, found by drawing it on a blank picture.
std::vector<QPoint> LinePixels(QPoint a, QPoint b, QSize size) {
    QImage blank(size, QImage::Format_RGB32);
    blank.fill(0xFF000000u);
    Canvas canvas(blank);
    canvas.SetPen(0xFFFFFFu);
    canvas.MoveTo(a.x(), a.y());
    canvas.LineTo(b.x(), b.y());
    std::vector<QPoint> pixels;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (Rgb(blank.pixel(x, y)) != 0) pixels.push_back({x, y});
    return pixels;
}

long long Area(const QRegion& region) {
    long long area = 0;
    for (const QRect& r : region)
        area += (long long)r.width() * r.height();
    return area;
}

TEST_F(P2PLineTest, EachMoveErasesTheLastLineExactly) {
    StartMeasuring();
    TfrmFullScreen& overlay = Overlay();
    const QPoint start(100, 100);
    overlay.FormMouseDown(start.x(), start.y());
    struct Move {
        QPoint pointer;
        bool ctrl;
        QPoint end;
    };
    const Move moves[] = {
        {{400, 500}, false, {400, 500}}, {{700, 200}, false, {700, 200}},
        {{130, 700}, true, {100, 700}},  {{1, 767}, false, {1, 767}},
        {{900, 90}, true, {900, 100}},   {{100, 100}, false, {100, 100}},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(testing::Message() << "to (" << m.pointer.x() << ", " << m.pointer.y() << ")");
        overlay.FormMouseMove(true, m.ctrl, m.pointer.x(), m.pointer.y());
        EXPECT_TRUE(overlay.BackBuffer() == FrozenWithLine(start, m.end));
    }
    // Back at the start the line has no pixels: the picture is the frozen one everywhere.
    EXPECT_TRUE(overlay.BackBuffer() == overlay.Image1);
}

TEST_F(P2PLineTest, AMoveUpdatesTheOldAndNewLinesPixelsAndLittleElse) {
    StartMeasuring();
    TfrmFullScreen& overlay = Overlay();
    const QSize screen = overlay.size();
    const QPoint start(10, 10), first(1000, 700), second(20, 700);
    overlay.FormMouseDown(start.x(), start.y());
    overlay.FormMouseMove(true, false, first.x(), first.y());
    const QRegion firstRegion = overlay.LastMoveRegion();
    for (const QPoint& p : LinePixels(start, first, screen))
        ASSERT_TRUE(firstRegion.contains(p)) << "(" << p.x() << ", " << p.y() << ")";

    overlay.FormMouseMove(true, false, second.x(), second.y());
    const QRegion secondRegion = overlay.LastMoveRegion();
    for (const QPoint& p : LinePixels(start, first, screen))
        ASSERT_TRUE(secondRegion.contains(p)) << "erased (" << p.x() << ", " << p.y() << ")";
    for (const QPoint& p : LinePixels(start, second, screen))
        ASSERT_TRUE(secondRegion.contains(p)) << "drawn (" << p.x() << ", " << p.y() << ")";

    const long long box = (long long)(first.x() - start.x()) * (first.y() - start.y());
    EXPECT_LT(Area(firstRegion) * 10, box);
}

TEST_F(P2PLineTest, TheCrosshairViewUpdatesNothingOnTheOverlay) {
    StartMeasuring();
    Overlay().FormMouseMove(false, false, 300, 300);
    EXPECT_TRUE(Overlay().LastMoveRegion().isEmpty());
    EXPECT_TRUE(Overlay().BackBuffer() == Overlay().Image1);
}

} // namespace

// Dragging the ruler by its body, the closed hand that shows meanwhile, and the double-click that
// puts the ruler's start under the pointer.
#include "PointerFixture.h"

#include "Cursors.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QtTest/QTest>

namespace {

class DragTest : public PointerFixture {};

TEST_F(DragTest, ABodyDragMovesTheRulerByThePointersDeltaUnderTheClosedHand) {
    StartShown();
    // The ruler's screen corner before any press; every later position in this test is checked as
    // an offset from it.
    const QPoint start(Ruler().Left(), Ruler().Top());
    HoverAndPress(200, 50);
    EXPECT_EQ(Cursors::ProgramCursor(), crCloseHand);

    // From the press at (200, 50) to (230, 30) the pointer moves by (30, -20) in client terms, and
    // the ruler moves by exactly that.
    Ruler().FormMouseMove(true, 230, 30);
    EXPECT_EQ(QPoint(Ruler().Left(), Ruler().Top()), start + QPoint(30, -20));
    // The ruler moved under the pointer, so the pointer is back at the press point in client terms.
    Ruler().FormMouseMove(true, 200, 50);
    // A move that lands on the press point is a zero delta, so the ruler keeps its (30, -20)
    // offset.
    EXPECT_EQ(QPoint(Ruler().Left(), Ruler().Top()), start + QPoint(30, -20));
    // Far outside the ruler the drag still holds the closed hand.
    Ruler().FormMouseMove(true, 200, -150);
    // From (200, 50) to (200, -150) is a further (0, -200), which added to the earlier -20 gives
    // -220.
    EXPECT_EQ(QPoint(Ruler().Left(), Ruler().Top()), start + QPoint(30, -220));
    EXPECT_EQ(Cursors::ProgramCursor(), crCloseHand);

    Ruler().FormMouseUp();
    EXPECT_EQ(Cursors::ProgramCursor(), crDefault);
    // With the drag ended by the release, even a move flagged as left-held leaves the ruler where
    // it was.
    Ruler().FormMouseMove(true, 260, 70);
    EXPECT_EQ(QPoint(Ruler().Left(), Ruler().Top()), start + QPoint(30, -220));
}

TEST_F(DragTest, OnlyMovesWithTheLeftButtonHeldDrag) {
    struct Case {
        Qt::MouseButton pressed;
        bool leftHeldOnMove;
        QPoint moved;
    };
    // Only a left press followed by a left-held move drags; a left press whose move reports no
    // held button shows the hand but moves nothing.
    const Case cases[] = {
        {Qt::LeftButton, true, {30, -20}},
        {Qt::LeftButton, false, {0, 0}},
        {Qt::RightButton, false, {0, 0}},
        {Qt::MiddleButton, false, {0, 0}},
    };
    StartShown();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "button " << c.pressed << ", left held " << c.leftHeldOnMove);
        // Read afresh for each case, because the first case leaves the ruler moved by (30, -20).
        const QPoint start(Ruler().Left(), Ruler().Top());
        HoverAndPress(200, 50, c.pressed);
        // Any button in the body shows the closed hand until its release.
        EXPECT_EQ(Cursors::ProgramCursor(), crCloseHand);
        Ruler().FormMouseMove(c.leftHeldOnMove, 230, 30);
        EXPECT_EQ(QPoint(Ruler().Left(), Ruler().Top()), start + c.moved);
        Ruler().FormMouseUp();
        EXPECT_EQ(Cursors::ProgramCursor(), crDefault);
    }
}

TEST_F(DragTest, APressOutsideTheBodyShowsNoClosedHand) {
    StartShown();
    // Three presses that are not in the body: near the top edge, at the left end and near the
    // bottom edge.
    for (const QPoint p : {QPoint(100, 5), QPoint(5, 50), QPoint(300, 95)}) {
        SCOPED_TRACE(testing::Message() << "press at (" << p.x() << ", " << p.y() << ")");
        HoverAndPress(p.x(), p.y());
        EXPECT_EQ(Cursors::ProgramCursor(), crDefault);
        Ruler().FormMouseUp();
    }
}

// The same drag as the window system delivers it to the shown ruler.
TEST_F(DragTest, APressMoveAndReleaseSentToTheRulerDragIt) {
    StartShown();
    TScreenRuler& ruler = Ruler();
    const QPoint start(ruler.Left(), ruler.Top());
    // A buttonless move first, so the cursor zone is the body's open hand before the press
    // arrives.
    QMouseEvent hover(QEvent::MouseMove, QPointF(200, 50), ruler.mapToGlobal(QPointF(200, 50)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&ruler, &hover);
    ASSERT_EQ(ruler.CursorId(), crOpenHand);

    QTest::mousePress(&ruler, Qt::LeftButton, {}, QPoint(200, 50));
    EXPECT_EQ(Cursors::ProgramCursor(), crCloseHand);
    QTest::mouseMove(&ruler, QPoint(230, 30));
    EXPECT_EQ(QPoint(ruler.Left(), ruler.Top()), start + QPoint(30, -20));
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, QPoint(200, 50));
    EXPECT_EQ(Cursors::ProgramCursor(), crDefault);
    EXPECT_EQ(QPoint(ruler.Left(), ruler.Top()), start + QPoint(30, -20));
}

TEST_F(DragTest, ADoubleClickInAnEdgeStripPutsTheStartUnderThePointerAndDrawsNoBand) {
    StartShown();
    TScreenRuler& ruler = Ruler();
    // With Left at 400, client x 400 is screen x 800, the place the double-click must move the
    // ruler's start to.
    ruler.SetLeft(400);
    const int top = ruler.Top();

    // The platform's order: press, release, double-click, second press, release.
    HoverAndPress(400, 5);
    ruler.FormMouseUp();
    ASSERT_EQ(Desktop().Pointer.x(), 800);
    ruler.FormDblClick();
    EXPECT_EQ(ruler.Left(), 800);
    EXPECT_EQ(ruler.Top(), top);
    EXPECT_TRUE(State().FStartPointSet);
    // The second press at client x 0, which after the move is screen x 800, where the pointer is.
    ruler.FormMouseDown(Qt::LeftButton, 0, 5);

    // While the start point is set, moves in the strip must neither draw a band nor change this
    // readout.
    const std::string before = Readout();
    for (const int x : {40, 120, -20}) {
        SCOPED_TRACE(x);
        ruler.FormMouseMove(true, x, 5);
        EXPECT_FALSE(State().FBandActive);
        EXPECT_EQ(State().FBandRect, TRect{});
        EXPECT_EQ(Readout(), before);
    }
    ruler.FormMouseUp();
    // The release clears the start-point state, so the next press in the strip measures again.
    EXPECT_FALSE(State().FStartPointSet);

    // After the release a press in the strip measures again.
    ruler.FormMouseDown(Qt::LeftButton, 0, 5);
    ruler.FormMouseMove(true, 120, 5);
    EXPECT_TRUE(State().FBandActive);
    EXPECT_EQ(Readout(), "D=120 px");
}

// The window system's order for a double-click reaches the handlers in the same order.
TEST_F(DragTest, ADoubleClickSentToTheRulerSetsItsStart) {
    StartShown();
    TScreenRuler& ruler = Ruler();
    ruler.SetLeft(400);
    // The desktop pointer goes to client (400, 5), screen x 800, giving the double-click its
    // target.
    PointAtClient(400, 5);
    QMouseEvent hover(QEvent::MouseMove, QPointF(400, 5), ruler.mapToGlobal(QPointF(400, 5)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&ruler, &hover);
    ASSERT_EQ(ruler.CursorId(), crTopStick);

    QTest::mousePress(&ruler, Qt::LeftButton, {}, QPoint(400, 5));
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, QPoint(400, 5));
    QTest::mouseDClick(&ruler, Qt::LeftButton, {}, QPoint(400, 5));
    EXPECT_EQ(ruler.Left(), 800);
    EXPECT_TRUE(State().FStartPointSet);
    QTest::mouseMove(&ruler, QPoint(60, 5));
    EXPECT_FALSE(State().FBandActive);
    // The release clears the start-point state; the ruler stays at its new left of 800.
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, QPoint(60, 5));
    EXPECT_FALSE(State().FStartPointSet);
    EXPECT_EQ(ruler.Left(), 800);
}

TEST_F(DragTest, ADoubleClickOutsideTheEdgeStripsDoesNothing) {
    StartShown();
    TScreenRuler& ruler = Ruler();
    const QPoint start(ruler.Left(), ruler.Top());
    // The body, plus two points near the ends that this test treats as outside the edge strips; a
    // double-click at any of them leaves the ruler and its start-point state unchanged.
    for (const QPoint p : {QPoint(200, 50), QPoint(7, 50), QPoint(495, 50)}) {
        SCOPED_TRACE(testing::Message() << "at (" << p.x() << ", " << p.y() << ")");
        HoverAndPress(p.x(), p.y());
        ruler.FormMouseUp();
        ruler.FormDblClick();
        EXPECT_FALSE(State().FStartPointSet);
        EXPECT_EQ(QPoint(ruler.Left(), ruler.Top()), start);
    }
}

} // namespace

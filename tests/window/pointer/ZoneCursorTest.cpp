// Which zone a hover lands in, shown by the ruler's window cursor, and the arrow over the buttons.
#include "PointerFixture.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QToolButton>

namespace {

// Adds nothing to PointerFixture, and exists so the cases below get their own TEST_F fixture name.
class ZoneCursorTest : public PointerFixture {};

// One hover point in client coordinates, with the cursor id that a hover there must leave on the
// ruler.
struct ZoneCase {
    int x, y, cursor;
};

// Each point is hovered in turn on the same ruler and is checked at once. SCOPED_TRACE names the
// point, and EXPECT rather than ASSERT lets every failing point report in one run.
void ExpectZones(TScreenRuler& ruler, std::initializer_list<ZoneCase> cases) {
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "hover at (" << c.x << ", " << c.y << ")");
        ruler.FormMouseMove(false, c.x, c.y);
        EXPECT_EQ(ruler.CursorId(), c.cursor);
    }
}

// Pairs of points straddle each boundary in a 500 x 100 client. The top strip is rows 0 to 15 (16
// deep), the bottom strip is rows 85 to 99 (15 deep), the left end is columns 0 to 9, and the
// right end starts at 491.
TEST_F(ZoneCursorTest, HorizontalZonesChangeAtTheirBoundaries) {
    StartShown();
    // The boundary points only mean anything at this size, so the test stops if the start gives
    // another.
    ASSERT_EQ(Ruler().ClientWidth(), 500);
    ASSERT_EQ(Ruler().ClientHeight(), 100);
    ExpectZones(Ruler(), {
                             {200, 0, crTopStick},
                             {200, 15, crTopStick},
                             {200, 16, crOpenHand},
                             {200, 84, crOpenHand},
                             {200, 85, crBottomStick},
                             {200, 99, crBottomStick},
                             {7, 50, crSizeWE},
                             {9, 50, crSizeWE},
                             {10, 50, crOpenHand},
                             {490, 50, crOpenHand},
                             {491, 50, crSizeWE},
                             // The edge strips win over the ends at the corners.
                             {2, 5, crTopStick},
                             {498, 95, crBottomStick},
                         });
}

// Turned on its side, the strips lie along the left and right, and the ends lie along the top and
// bottom. The bottom end starts at 341, which is 9 rows before the height of 350. The point (84,
// 5) shows that the end wins over the body, and (5, 345) shows that a strip wins at a corner.
TEST_F(ZoneCursorTest, VerticalZonesChangeAtTheirBoundaries) {
    StartShown();
    MakeVertical();
    ASSERT_EQ(Ruler().ClientWidth(), 100);
    ASSERT_EQ(Ruler().ClientHeight(), 350);
    ExpectZones(Ruler(), {
                             {15, 200, crLeftStick},
                             {16, 200, crOpenHand},
                             {84, 200, crOpenHand},
                             {85, 200, crRightStick},
                             {84, 5, crSizeNS},
                             {50, 9, crSizeNS},
                             {50, 10, crOpenHand},
                             {50, 340, crOpenHand},
                             {50, 341, crSizeNS},
                             {5, 345, crLeftStick},
                         });
}

// Before each button, a hover at (300, 5) sets the top-stick cursor, so the arrow seen afterwards
// can only come from the move over that button.
TEST_F(ZoneCursorTest, AMoveOverAnyToolButtonGivesTheArrow) {
    StartShown();
    TScreenRuler& ruler = Ruler();
    QToolButton* const buttons[] = {State().btnVertical, State().btnHorizontal, State().btnP2P,
                                    State().btnOptions,  State().btnMini,       State().btnClose};
    for (QToolButton* button : buttons) {
        SCOPED_TRACE(button->toolTip().toStdString());
        ruler.FormMouseMove(false, 300, 5);
        // Without the top-stick cursor first, the crDefault check after the button move would
        // prove nothing.
        ASSERT_EQ(ruler.CursorId(), crTopStick);
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers the move to the button synchronously, so the cursor can be checked on
        // the next line.
        QCoreApplication::sendEvent(button, &move);
        EXPECT_EQ(ruler.CursorId(), crDefault);
    }
}

} // namespace

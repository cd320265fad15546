// Switching between the horizontal and the vertical ruler, and Reset Position.
#include "RulerDriver.h"

#include <QAction>
#include <QToolButton>

namespace {

class OrientationTest : public ShownRulerFixture {
protected:
    // The tool buttons other than the orientation pair, in layout order.
    std::vector<QToolButton*> LaidOutButtons() const {
        // The order matters: the loops below expect each of these buttons 20 px further along than
        // the one before, starting at 60.
        return {State().btnP2P, State().btnOptions, State().btnMini, State().btnClose};
    }
};

// A fresh start is 500 wide and remembers 350 as its previous height. Switching to vertical uses
// that 350 as the new height with a width of 100, and stores 500 as the previous width.
TEST_F(OrientationTest, EachOrientationKeepsItsOwnLengthAndLaysOutItsButtons) {
    StartShown(1920, 1080);
    TScreenRuler& ruler = Ruler();
    ASSERT_EQ(ruler.ClientWidth(), 500);
    ASSERT_EQ(State().FPreviousHeight, 350);

    State().menuVertical->trigger();
    EXPECT_EQ(State().FOrientation, Orientation::Vertical);
    EXPECT_EQ(ruler.ClientWidth(), 100);
    EXPECT_EQ(ruler.ClientHeight(), 350);
    EXPECT_EQ(State().FPreviousWidth, 500);
    EXPECT_TRUE(State().menuVertical->isChecked());
    EXPECT_FALSE(State().menuHorizontal->isChecked());
    EXPECT_TRUE(State().btnHorizontal->isVisibleTo(&ruler));
    EXPECT_FALSE(State().btnVertical->isVisibleTo(&ruler));
    // The visible orientation button sits at (40, 40). The other buttons follow at 60, 80, 100 and
    // 120, down the vertical ruler and across the horizontal one.
    EXPECT_EQ(State().btnHorizontal->pos(), QPoint(40, 40));
    int top = 60;
    for (QToolButton* button : LaidOutButtons()) {
        SCOPED_TRACE(button->toolTip().toStdString());
        EXPECT_EQ(button->pos(), QPoint(40, top));
        top += 20;
    }

    // The vertical ruler's length changes meanwhile; the switch back remembers the new one.
    ruler.SetClientHeight(420);
    // The previous height becomes 420, not 350, because the length is stored at the moment of the
    // switch.
    State().btnHorizontal->click();
    EXPECT_EQ(State().FOrientation, Orientation::Horizontal);
    EXPECT_EQ(ruler.ClientWidth(), 500);
    EXPECT_EQ(ruler.ClientHeight(), 100);
    EXPECT_EQ(State().FPreviousHeight, 420);
    EXPECT_TRUE(State().menuHorizontal->isChecked());
    EXPECT_TRUE(State().btnVertical->isVisibleTo(&ruler));
    EXPECT_FALSE(State().btnHorizontal->isVisibleTo(&ruler));
    EXPECT_EQ(State().btnVertical->pos(), QPoint(40, 40));
    int left = 60;
    for (QToolButton* button : LaidOutButtons()) {
        SCOPED_TRACE(button->toolTip().toStdString());
        EXPECT_EQ(button->pos(), QPoint(left, 40));
        left += 20;
    }
    // After the switch back the readout shows the new length, the width of 500.
    EXPECT_EQ(Readout(), "W=500 px");
}

// A known readout (value 123 with the unit template) is set first, so any reset of the readout by
// a no-op switch would show.
TEST_F(OrientationTest, ChoosingTheCurrentOrientationChangesNothingAndDoesNotRepaint) {
    StartShown(1920, 1080);
    TScreenRuler& ruler = Ruler();
    ruler.ShowReadout(State().Templates.UnitTemplate, 123, true);
    for (const Orientation current : {Orientation::Horizontal, Orientation::Vertical}) {
        SCOPED_TRACE(int(current));
        // Reaching the vertical case is a real switch, which replaces the readout, so the readout
        // is set again afterwards.
        if (State().FOrientation != current) {
            ruler.menuVerticalClick(int(current));
            ruler.ShowReadout(State().Templates.UnitTemplate, 123, true);
        }
        const QSize size = ruler.size();
        const TRect readoutRect = State().FReadoutRect;
        // A pixel no painting ever makes: any repaint would cover it.
        ruler.BackBuffer().setPixel(50, 50, qRgb(1, 2, 3));

        // Both entry points are given the orientation already in use, and each of them must leave
        // everything alone.
        ruler.menuVerticalClick(int(current));
        ruler.btnHorizontalClick(int(current));

        EXPECT_EQ(State().FOrientation, current);
        EXPECT_EQ(ruler.size(), size);
        EXPECT_EQ(State().FReadoutValue, 123);
        EXPECT_EQ(State().FReadoutTemplate, State().Templates.UnitTemplate);
        EXPECT_EQ(State().FReadoutRect, readoutRect);
        EXPECT_EQ(Pixel(50, 50), qRgb(1, 2, 3));
    }
    // A real switch repaints: the marker is gone.
    ruler.menuVerticalClick(int(Orientation::Horizontal));
    // This last switch, from vertical to horizontal, is real, so the marker is painted over. This
    // shows the marker does detect a repaint.
    EXPECT_NE(Pixel(50, 50), qRgb(1, 2, 3));
}

// A drag from (100, 5) by 57 to the right along the top edge makes an active band. The switch must
// reset its rectangle to an empty TRect and clear the active flag.
TEST_F(OrientationTest, ASwitchRemovesTheBand) {
    StartShown(1920, 1080);
    // A band measured along the top edge.
    Drag({100, 5}, {57, 0});
    ASSERT_TRUE(State().FBandActive);
    ASSERT_FALSE(State().FBandRect.IsEmpty());

    State().menuVertical->trigger();
    EXPECT_EQ(State().FBandRect, TRect{});
    EXPECT_FALSE(State().FBandActive);
}

// Pressing H or V while the pointer rests on a scale edge shows the pointer's position in the
// new orientation, taken before the window changes size; elsewhere the new length.
TEST_F(OrientationTest, ASwitchFromAMeasuringZoneShowsThePointersPosition) {
    struct Case {
        const char* name;
        Orientation from;
        int cursor;
        QPoint pointer;
        int expectedValue;
        const char* expectedText;
    };
    // On an edge, the readout is the pointer's coordinate across the ruler: y = 8 on the top edge
    // of the horizontal ruler, x = 92 on the right edge of the vertical one. From the body it is
    // the new length: H=350 going vertical, and W=500 going horizontal.
    const Case cases[] = {
        {"top edge of horizontal", Orientation::Horizontal, crTopStick, {230, 8}, 8, "8 px"},
        {"bottom edge of horizontal",
         Orientation::Horizontal,
         crBottomStick,
         {230, 90},
         90,
         "90 px"},
        {"left edge of vertical", Orientation::Vertical, crLeftStick, {8, 230}, 8, "8 px"},
        {"right edge of vertical", Orientation::Vertical, crRightStick, {92, 230}, 92, "92 px"},
        {"body of horizontal", Orientation::Horizontal, crOpenHand, {230, 50}, 350, "H=350 px"},
        {"body of vertical", Orientation::Vertical, crOpenHand, {50, 230}, 500, "W=500 px"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartShown(1920, 1080);
        TScreenRuler& ruler = Ruler();
        if (State().FOrientation != c.from) ruler.menuVerticalClick(int(c.from));
        // The cursor id is set directly, so the zone comes from the case and not from a hover.
        // PointAtClient then places the pointer.
        ruler.SetCursorId(c.cursor);
        PointAtClient(c.pointer.x(), c.pointer.y());

        (c.from == Orientation::Horizontal ? State().menuVertical : State().menuHorizontal)
            ->trigger();

        EXPECT_EQ(State().FReadoutValue, c.expectedValue);
        EXPECT_EQ(Readout(), c.expectedText);
        StopProgram();
    }
}

// The ruler is centred at the default length, for example (1920 - 500) / 2 = 710 and (1080 - 100)
// / 2 = 490. Vertically, (1920 - 100) / 2 = 910 and (1080 - 350) / 2 = 365. For a screen 301 high,
// (301 - 350) / 2 = -24.5 gives -24, and (800 - 100) / 2 gives 350.
TEST_F(OrientationTest, ResetPositionCentresTheDefaultLengthOnThePrimaryScreen) {
    struct Case {
        const char* name;
        QSize screen;
        Orientation orientation;
        QRect expected;
    };
    const Case cases[] = {
        {"horizontal on 1920x1080", {1920, 1080}, Orientation::Horizontal, {710, 490, 500, 100}},
        {"vertical on 1920x1080", {1920, 1080}, Orientation::Vertical, {910, 365, 100, 350}},
        // (401 - 500) / 2 = -49.5 goes toward zero.
        {"horizontal on a screen 401 wide",
         {401, 600},
         Orientation::Horizontal,
         {-49, 250, 500, 100}},
        {"vertical on a screen 301 high", {800, 301}, Orientation::Vertical, {350, -24, 100, 350}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartShown(c.screen.width(), c.screen.height());
        TScreenRuler& ruler = Ruler();
        if (State().FOrientation != c.orientation) ruler.menuVerticalClick(int(c.orientation));
        // Somewhere else, at another length.
        ruler.SetClientWidth(c.orientation == Orientation::Horizontal ? 640 : 100);
        ruler.SetClientHeight(c.orientation == Orientation::Vertical ? 410 : 100);
        // The window is also moved away from the centre first, to (37, 53).
        ruler.SetLeft(37);
        ruler.SetTop(53);

        State().menuResetPosition->trigger();

        EXPECT_EQ(ruler.geometry(), c.expected);
        StopProgram();
    }
}

} // namespace

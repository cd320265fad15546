// Resizing the ruler by its ends: where the resize zones lie, the minimum lengths, and the length
// readout while the user drags.
#include "RulerDriver.h"

#include <QAction>

namespace {

class ResizeTest : public ShownRulerFixture {
protected:
    // A ruler of the given orientation and bounds on a 1920 x 1080 screen.
    void StartAt(Orientation orientation, QRect bounds) {
        // Switches orientation only when it differs, then sets the size before the position. The
        // final geometry check confirms nothing moved or clamped the ruler away from the asked
        // bounds.
        StartShown(1920, 1080);
        TScreenRuler& ruler = Ruler();
        if (State().FOrientation != orientation) ruler.menuVerticalClick(int(orientation));
        ruler.SetClientWidth(bounds.width());
        ruler.SetClientHeight(bounds.height());
        ruler.SetLeft(bounds.left());
        ruler.SetTop(bounds.top());
        ASSERT_EQ(ruler.geometry(), bounds);
    }
};

// Each point is pressed and dragged outwards by 30 pixels: only the resize zones at the two ends
// resize the ruler, always keeping the opposite end in place.
TEST_F(ResizeTest, OnlyTheZonesAtTheEndsResize) {
    struct Case {
        Orientation orientation;
        QPoint at;
        QPoint by;
        std::optional<QRect> resized; // none: the size stays as it was
    };
    const QRect horizontal(400, 300, 500, 100);
    const QRect vertical(400, 300, 100, 350);
    // Zones traced from the cases. On a horizontal ruler, x 0 to 4 and 495 to 499 resize for y 16
    // to 83, while x 5, x 494, y 15 and y 84 miss. On a vertical ruler, x 16 to 83 at y 0 to 9 or
    // y 340 resize, while x 15, x 84 and y 339 miss. Dragging the left end by -30 gives left 370
    // and width 530, with the right end kept at 900.
    const Case cases[] = {
        {Orientation::Horizontal, {0, 16}, {-30, 0}, QRect(370, 300, 530, 100)},
        {Orientation::Horizontal, {4, 83}, {-30, 0}, QRect(370, 300, 530, 100)},
        {Orientation::Horizontal, {495, 16}, {30, 0}, QRect(400, 300, 530, 100)},
        {Orientation::Horizontal, {499, 83}, {30, 0}, QRect(400, 300, 530, 100)},
        {Orientation::Horizontal, {4, 84}, {-30, 0}, std::nullopt},
        {Orientation::Horizontal, {5, 50}, {-30, 0}, std::nullopt},
        {Orientation::Horizontal, {0, 15}, {-30, 0}, std::nullopt},
        {Orientation::Horizontal, {494, 50}, {30, 0}, std::nullopt},
        {Orientation::Vertical, {16, 0}, {0, -30}, QRect(400, 270, 100, 380)},
        {Orientation::Vertical, {83, 9}, {0, -30}, QRect(400, 270, 100, 380)},
        {Orientation::Vertical, {16, 340}, {0, 30}, QRect(400, 300, 100, 380)},
        {Orientation::Vertical, {84, 9}, {0, -30}, std::nullopt},
        {Orientation::Vertical, {15, 0}, {0, -30}, std::nullopt},
        {Orientation::Vertical, {50, 339}, {0, 30}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.orientation == Orientation::Vertical ? "V " : "H ")
                                        << c.at.x() << "," << c.at.y());
        const QRect start = c.orientation == Orientation::Horizontal ? horizontal : vertical;
        StartAt(c.orientation, start);
        Drag(c.at, c.by);
        // When no resize is expected, only the size is compared, because a drag on the body may
        // move the ruler.
        if (c.resized)
            EXPECT_EQ(Ruler().geometry(), *c.resized);
        else
            EXPECT_EQ(Ruler().size(), start.size());
        StopProgram();
    }
}

TEST_F(ResizeTest, TheResizeZoneHidesTheMagnifierWhenItsSwitchIsOn) {
    for (const bool magnifierOn : {true, false}) {
        SCOPED_TRACE(magnifierOn ? "switch on" : "switch off");
        StartAt(Orientation::Horizontal, {400, 300, 500, 100});
        if (State().FShowMagnifier != magnifierOn) State().menuShowMagnifier->trigger();
        ASSERT_EQ(State().FShowMagnifier, magnifierOn);

        Magnifier().show();
        // The point (2, 50) lies in the left resize zone. With the switch on, the shown magnifier
        // is hidden; with it off, the magnifier stays.
        MoveTo({2, 50});
        EXPECT_EQ(Magnifier().isVisible(), !magnifierOn) << "pointer resting on the zone";

        Magnifier().show();
        Mouse(QEvent::MouseButtonPress, {2, 50}, Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(Magnifier().isVisible(), !magnifierOn) << "press on the zone";
        // Releases the button so the case does not end with it held.
        Mouse(QEvent::MouseButtonRelease, {2, 50}, Qt::LeftButton, Qt::NoButton);
        StopProgram();
    }
}

TEST_F(ResizeTest, SizingKeepsTheMinimumLengthWithTheUndraggedEndInPlace) {
    struct Case {
        const char* name;
        Orientation orientation;
        QRect start;
        QPoint at;
        QPoint by;
        QRect expected;
        const char* readout;
    };
    const QRect horizontal(400, 300, 500, 100); // 400 to 900
    const QRect vertical(400, 450, 100, 350);   // 450 to 800
    // Minimums are 300 wide and 200 high. Dragging the right end from 897 by -250 asks for 250,
    // gets 300 and keeps the left at 400. Dragging the left end by +350 asks for 150, gets 300 and
    // keeps the right at 900, so left becomes 600. Dragging the top by +300 asks for 50, gets 200
    // and keeps the bottom at 800, so top becomes 600. Outward drags add their full amount, so
    // +100 gives 600 and +40 gives 390.
    const Case cases[] = {
        {"right end to 250",
         Orientation::Horizontal,
         horizontal,
         {497, 50},
         {-250, 0},
         {400, 300, 300, 100},
         "W=300 px"},
        {"right end to 299",
         Orientation::Horizontal,
         horizontal,
         {497, 50},
         {-201, 0},
         {400, 300, 300, 100},
         "W=300 px"},
        {"right end to exactly 300",
         Orientation::Horizontal,
         horizontal,
         {497, 50},
         {-200, 0},
         {400, 300, 300, 100},
         "W=300 px"},
        {"right end outwards",
         Orientation::Horizontal,
         horizontal,
         {497, 50},
         {100, 0},
         {400, 300, 600, 100},
         "W=600 px"},
        {"left end to 150",
         Orientation::Horizontal,
         horizontal,
         {2, 50},
         {350, 0},
         {600, 300, 300, 100},
         "W=300 px"},
        {"left end to exactly 300",
         Orientation::Horizontal,
         horizontal,
         {2, 50},
         {200, 0},
         {600, 300, 300, 100},
         "W=300 px"},
        {"top end to 50",
         Orientation::Vertical,
         vertical,
         {50, 3},
         {0, 300},
         {400, 600, 100, 200},
         "H=200 px"},
        {"top end to exactly 200",
         Orientation::Vertical,
         vertical,
         {50, 3},
         {0, 150},
         {400, 600, 100, 200},
         "H=200 px"},
        {"bottom end to 50",
         Orientation::Vertical,
         vertical,
         {50, 345},
         {0, -300},
         {400, 450, 100, 200},
         "H=200 px"},
        {"bottom end to exactly 200",
         Orientation::Vertical,
         vertical,
         {50, 345},
         {0, -150},
         {400, 450, 100, 200},
         "H=200 px"},
        {"bottom end outwards",
         Orientation::Vertical,
         vertical,
         {50, 345},
         {0, 40},
         {400, 450, 100, 390},
         "H=390 px"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAt(c.orientation, c.start);
        Drag(c.at, c.by);
        EXPECT_EQ(Ruler().geometry(), c.expected);
        // During a resize the readout is the new length with its W= or H= prefix.
        EXPECT_EQ(Readout(), c.readout);
        StopProgram();
    }
}

TEST_F(ResizeTest, ABandHoldsItsDistanceWhileTheRulerIsResizedAndLeft) {
    struct Case {
        const char* name;
        Orientation orientation;
        QRect start;
        QPoint bandFrom, bandBy;
        QPoint end, by;
        QSize resized;
    };
    // A 57-pixel band is drawn along an edge first. Then the right end is pulled in by 100 to
    // reach 400 wide, or the bottom pushed out by 50 to reach 400 high.
    const Case cases[] = {
        {"horizontal",
         Orientation::Horizontal,
         {400, 300, 500, 100},
         {100, 5},
         {57, 0},
         {497, 50},
         {-100, 0},
         {400, 100}},
        {"vertical",
         Orientation::Vertical,
         {400, 300, 100, 350},
         {95, 100},
         {0, 57},
         {50, 345},
         {0, 50},
         {100, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAt(c.orientation, c.start);
        Drag(c.bandFrom, c.bandBy);
        ASSERT_TRUE(State().FBandActive);
        ASSERT_EQ(Readout(), "D=57 px");

        Drag(c.end, c.by);
        EXPECT_EQ(Ruler().size(), c.resized);
        EXPECT_EQ(Readout(), "D=57 px");

        Magnifier().show();
        Ruler().TrackMouseLeave();
        Leave();
        // With a band active, leaving keeps "D=57 px" instead of bringing back the length, yet the
        // magnifier is still hidden.
        EXPECT_EQ(Readout(), "D=57 px");
        EXPECT_FALSE(Magnifier().isVisible());
        StopProgram();
    }
}

} // namespace

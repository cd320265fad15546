// Placements of the shown ruler snap to the work area's edges within 10 pixels; a hidden ruler is
// placed as asked, so that an options file's place is kept exactly.
#include "RulerDriver.h"

namespace {

class SnapTest : public ShownRulerFixture {};

TEST_F(SnapTest, TheShownRulerSnapsToTheWorkAreaWithinTenPixels) {
    StartShown(1024, 768);
    Desktop().WorkArea = QRect(0, 30, 1024, 700); // a panel along the top, another at the bottom
    struct Case {
        const char* name;
        QPoint asked;
        QPoint placed;
    } const cases[] = {
        {"left edge, 9 off", {9, 300}, {0, 300}},
        {"left edge, 10 off stays", {10, 300}, {10, 300}},
        {"left edge, beyond it", {-9, 300}, {0, 300}},
        {"right edge, 9 off", {1024 - 500 - 9, 300}, {524, 300}},
        {"top of the work area", {200, 38}, {200, 30}},
        {"bottom of the work area", {200, 730 - 100 - 5}, {200, 630}},
        {"middle", {200, 300}, {200, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ruler().SetLeft(c.asked.x());
        Ruler().SetTop(c.asked.y());
        EXPECT_EQ(Ruler().geometry().topLeft(), c.placed);
    }
}

TEST_F(SnapTest, DraggingTheBodySnapsAndAHiddenRulerDoesNot) {
    StartShown(1024, 768);
    // 262 + (-255) = 7: within 10 pixels of the left edge.
    Drag({250, 50}, {-255, 0});
    EXPECT_EQ(Ruler().Left(), 0);

    Ruler().hide();
    Ruler().SetLeft(5);
    Ruler().SetTop(9);
    EXPECT_EQ(Ruler().geometry().topLeft(), QPoint(5, 9));
}

} // namespace

// The seven transparency levels and the one-level steps, from the menu and from the keys.
#include "ProgramFixture.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <functional>
#include <ostream>

namespace {

// Level i stands for i * 10% transparency, its alpha being 255 * (1 - i/10) with the fraction
// dropped: level 3 gives 178.5, kept as 178.
constexpr int LevelAlpha[7] = {255, 229, 204, 178, 153, 127, 102};

// Returns the index of the checked level item, or -1 when none is checked. Two checked items
// record a failure, and the later index is returned.
int CheckedLevel(const TScreenRuler& ruler) {
    int found = -1;
    for (int i = 0; i < 7; ++i)
        if (ProgramWindows::StateOf(ruler).menuTransparencyLevels[i]->isChecked()) {
            EXPECT_EQ(found, -1) << "two levels checked";
            found = i;
        }
    return found;
}

class TransparencyTest : public ProgramFixture {};

TEST_F(TransparencyTest, EachLevelSetsItsAlphaOnTheRulerOnly) {
    Start();
    TScreenRuler& ruler = Ruler();
    ruler.show();
    // The order is not ascending, so most levels are reached from a level that is not their
    // neighbour.
    for (int i : {3, 5, 6, 0, 1, 2, 4}) {
        SCOPED_TRACE(i);
        State().menuTransparencyLevels[i]->trigger();
        EXPECT_EQ(CheckedLevel(ruler), i);
        EXPECT_EQ(ruler.Alpha(), LevelAlpha[i]);
        // Opacity is the alpha over 255, e.g. 178 / 255 for level 3.
        EXPECT_DOUBLE_EQ(ruler.windowOpacity(), LevelAlpha[i] / 255.0);
        // Only the ruler's opacity follows the level; the magnifier and overlay stay opaque.
        EXPECT_DOUBLE_EQ(Magnifier().windowOpacity(), 1.0);
        EXPECT_DOUBLE_EQ(Overlay().windowOpacity(), 1.0);
    }
}

// A window leaving for a freeze stays fully transparent until it shows again: a compositor that
// fades the unmapped window out would otherwise show it at its opacity, over what it left.
TEST_F(TransparencyTest, AWindowHiddenForAFreezeStaysClearUntilItShowsAgain) {
    Start();
    TScreenRuler& ruler = Ruler();
    ruler.show();
    State().menuTransparencyLevels[2]->trigger();
    ruler.HideAtOnce();
    EXPECT_FALSE(ruler.isVisible());
    // HideAtOnce puts the opacity at 0 while Alpha keeps 204, so showing again can restore 204 /
    // 255.
    EXPECT_DOUBLE_EQ(ruler.windowOpacity(), 0.0);
    ruler.show();
    EXPECT_DOUBLE_EQ(ruler.windowOpacity(), LevelAlpha[2] / 255.0);
    EXPECT_EQ(ruler.Alpha(), LevelAlpha[2]);
}

TEST_F(TransparencyTest, ChoosingTheCheckedLevelAgainKeepsItAndAppliesItsAlphaAgain) {
    Start();
    TScreenRuler& ruler = Ruler();
    State().menuTransparencyLevels[3]->trigger();
    // SetAlpha moves the alpha off the level's value without changing the checked item. The second
    // trigger shows that choosing the same item reapplies 178.
    ruler.SetAlpha(17);
    State().menuTransparencyLevels[3]->trigger();
    EXPECT_EQ(CheckedLevel(ruler), 3);
    EXPECT_EQ(ruler.Alpha(), 178);
    // The step starts from the checked level 3, not from the alpha of 17.
    State().menuIncrease->trigger();
    EXPECT_EQ(CheckedLevel(ruler), 4);
    EXPECT_EQ(ruler.Alpha(), 153);
    State().menuDecrease->trigger();
    State().menuDecrease->trigger();
    EXPECT_EQ(CheckedLevel(ruler), 2);
    EXPECT_EQ(ruler.Alpha(), 204);
}

TEST_F(TransparencyTest, AStepFromAnItemWithoutADirectionDoesNothing) {
    Start();
    TScreenRuler& ruler = Ruler();
    State().menuTransparencyLevels[2]->trigger();
    // None of these is menuIncrease or menuDecrease, so none carries a direction. Even a level
    // item passed this way leaves level 2 checked.
    for (QAction* other :
         {State().menuAbout, State().menuPixels, State().menuTransparencyLevels[1]})
        ruler.TransparentByKeyboard(other);
    EXPECT_EQ(CheckedLevel(ruler), 2);
    EXPECT_EQ(ruler.Alpha(), 204);
}

// Stepping from the menu items and from the "+" and "-" keys must agree.
struct Stepper {
    const char* name;
    // more is true for a step up, towards more transparency, and false for a step down.
    std::function<void(TScreenRuler&, bool more)> step;
    friend void PrintTo(const Stepper& s, std::ostream* os) { *os << s.name; }
};

class TransparencyStepTest : public ProgramFixture,
                             public ::testing::WithParamInterface<Stepper> {};

TEST_P(TransparencyStepTest, StepsClimbToSixtyAndBackToZeroWithoutWrapping) {
    Start();
    TScreenRuler& ruler = Ruler();
    // Seven steps up from 0% reach 60% on the sixth and stay; seven down come back and stay.
    const int up[] = {1, 2, 3, 4, 5, 6, 6, 6};
    const int down[] = {5, 4, 3, 2, 1, 0, 0, 0};
    for (int expected : up) {
        SCOPED_TRACE(expected);
        GetParam().step(ruler, true);
        EXPECT_EQ(CheckedLevel(ruler), expected);
        EXPECT_EQ(ruler.Alpha(), LevelAlpha[expected]);
    }
    for (int expected : down) {
        SCOPED_TRACE(expected);
        GetParam().step(ruler, false);
        EXPECT_EQ(CheckedLevel(ruler), expected);
        EXPECT_EQ(ruler.Alpha(), LevelAlpha[expected]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    BothWays, TransparencyStepTest,
    ::testing::Values(Stepper{"menu",
                              [](TScreenRuler& r, bool more) {
                                  const TScreenRulerState& state = ProgramWindows::StateOf(r);
                                  (more ? state.menuIncrease : state.menuDecrease)->trigger();
                              }},
                      Stepper{"keys",
                              [](TScreenRuler& r, bool more) {
                                  // The increase step is sent as Qt::Key_Equal, the decrease step
                                  // as Qt::Key_Minus.
                                  QTest::keyClick(&r, more ? Qt::Key_Equal : Qt::Key_Minus);
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransparencyTest, WithoutACompositorTheSubmenuSaysSoInADisabledFirstLine) {
    Start();
    TScreenRuler& ruler = Ruler();
    ruler.show();
    // The items are read while the submenu is popped up, because the test expects the list to
    // change with Compositing between openings.
    const auto open = [&] {
        State().menuTransparency->popup(QPoint(100, 100));
        const QList<QAction*> items = State().menuTransparency->actions();
        State().menuTransparency->hide();
        return items;
    };
    // Going false, true, false checks that the note is removed with a compositor and comes back
    // just once: 11 items, not 12.
    for (const bool compositing : {false, true, false}) {
        SCOPED_TRACE(compositing ? "with a compositor" : "without a compositor");
        Desktop().Compositing = compositing;
        const QList<QAction*> items = open();
        ASSERT_EQ(items.size(), compositing ? 10 : 11);
        if (!compositing) {
            EXPECT_EQ(items[0]->text().toStdString(), "Needs a compositing manager");
            EXPECT_FALSE(items[0]->isEnabled());
            EXPECT_FALSE(items[0]->isCheckable());
        }
        // Without a compositor the note takes index 0 and pushes the first level to index 1.
        EXPECT_EQ(items[compositing ? 0 : 1], State().menuTransparencyLevels[0]);
    }
    // The levels still apply, and the options file keeps the one chosen.
    State().menuTransparencyLevels[4]->trigger();
    EXPECT_EQ(ruler.Alpha(), LevelAlpha[4]);
    ruler.close();
    // Level 4 is stored as its percentage, 40.
    EXPECT_NE(ReadOptionsFile().find("Transparency=40"), std::string::npos);
}

} // namespace

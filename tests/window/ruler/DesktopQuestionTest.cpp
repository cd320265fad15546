// The desktop asking the user whether the screen may be read: the ruler and the magnifier make
// way for its window, and come back as they were once it is answered.
#include "RulerDriver.h"

#include <QCoreApplication>

namespace {

class DesktopQuestionTest : public ShownRulerFixture {
protected:
    // Sets what the desktop reports and calls AskingUserChanged on its reader. It then processes
    // events, so that any work posted in response has run before the caller checks the windows.
    void Ask(bool asking) {
        Desktop().AskingUser = asking;
        Desktop().Reader().AskingUserChanged();
        QCoreApplication::processEvents();
    }
};

TEST_F(DesktopQuestionTest, TheRulerAndTheMagnifierStepAsideUntilTheQuestionIsAnswered) {
    struct Case {
        const char* name;
        bool onTop;
        bool magnifierUp;
    };
    // On top with the magnifier up is the base case. Each other case drops one of the two, so each
    // part of the restore is checked on its own.
    const Case cases[] = {
        {"on top, magnifier up", true, true},
        {"not on top, magnifier up", false, true},
        {"on top, no magnifier", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartShown(1920, 1080);
        // The checkable action is triggered only when its state differs from the case, since a
        // trigger toggles it.
        if (State().menuAlwaysontop->isChecked() != c.onTop) State().menuAlwaysontop->trigger();
        // A hover on the top edge brings the magnifier up, and the ASSERT confirms that each case
        // starts as described.
        if (c.magnifierUp) MoveTo({120, 5});
        ASSERT_EQ(Magnifier().isVisible(), c.magnifierUp);
        // The place is taken before the question, so the restore can be compared against it.
        const QRect place = Ruler().geometry();

        Ask(true);
        EXPECT_FALSE(Ruler().isVisible());
        EXPECT_FALSE(Magnifier().isVisible());

        Ask(false);
        EXPECT_TRUE(Ruler().isVisible());
        EXPECT_EQ(Ruler().geometry(), place);
        EXPECT_EQ(State().menuAlwaysontop->isChecked(), c.onTop);
        // The menu tick and the window's stay-on-top flag are separate state, so both are checked.
        EXPECT_EQ(Ruler().windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.onTop);
        EXPECT_EQ(Magnifier().isVisible(), c.magnifierUp);
        StopProgram();
    }
}

// A ruler hidden before the question must not be shown when the question is answered.
TEST_F(DesktopQuestionTest, ARulerThatIsNotShownStaysAsItIs) {
    StartShown(1920, 1080);
    Ruler().hide();
    Ask(true);
    Ask(false);
    EXPECT_FALSE(Ruler().isVisible());
}

} // namespace

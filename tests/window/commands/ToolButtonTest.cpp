// Where the popup menu opens, and the Minimize button.
#include "ProgramFixture.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>

namespace {

// Hides PopupMenu1 before the fixture's own teardown runs, but only when ScreenRuler is set, since
// State() is reached only after that check.
class ToolButtonTest : public ProgramFixture {
protected:
    void TearDown() override {
        if (ScreenRuler) State().PopupMenu1->hide();
        ProgramFixture::TearDown();
    }
};

TEST_F(ToolButtonTest, OptionsButtonOpensTheMenuAtTheButtonsCentre) {
    Start();
    TScreenRuler& ruler = Ruler();
    ruler.SetLeft(300);
    ruler.SetTop(200);
    // The button's centre in the ruler is (90, 50). Moved by the ruler's place (300, 200), that
    // gives the expected (390, 250).
    ASSERT_EQ(State().btnOptions->geometry(), QRect(80, 40, 20, 20));
    ruler.btnOptionsClick();
    EXPECT_TRUE(State().PopupMenu1->isVisible());
    EXPECT_EQ(State().PopupMenu1->pos(), QPoint(390, 250));
}

TEST_F(ToolButtonTest, RightClickOpensTheMenuAtThePointer) {
    Start();
    TScreenRuler& ruler = Ruler();
    ruler.SetLeft(300);
    ruler.SetTop(200);
    struct Case {
        const char* where;
        QWidget* target;
        QPoint local;
        QPoint global;
    };
    const Case cases[] = {
        // Far enough from the offscreen screen's right edge (800) for the whole menu to fit.
        {"ruler body", &ruler, {150, 70}, {450, 270}},
        {"Options button", State().btnOptions, {3, 5}, {383, 245}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // The menu is hidden before each case, so isVisible tells whether this case's event opened
        // it.
        State().PopupMenu1->hide();
        QContextMenuEvent event(QContextMenuEvent::Mouse, c.local, c.global);
        QCoreApplication::sendEvent(c.target, &event);
        EXPECT_TRUE(State().PopupMenu1->isVisible());
        // The menu's top-left lands on the event's global point, not its local one: for the
        // button, (3, 5) + (80, 40) + (300, 200) = (383, 245).
        EXPECT_EQ(State().PopupMenu1->pos(), c.global);
    }
}

TEST_F(ToolButtonTest, MinimizeTakesTheRulerAndTheMagnifierOffTheScreen) {
    Start();
    TScreenRuler& ruler = Ruler();
    ruler.show();
    Magnifier().show();
    State().btnMini->click();
    EXPECT_TRUE(ruler.isMinimized());
    // Minimizing hides the magnifier as well as minimizing the ruler.
    EXPECT_FALSE(Magnifier().isVisible());
}

} // namespace

// The menu's shortcut keys on the shown, focused ruler: taken before the ruler's own key handler,
// with the menu closed, and only without Shift, Ctrl or Alt.
#include "ProgramFixture.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <vector>

namespace {

// Remembers the keys that reached the ruler's own key handling, leaving out the modifier keys
// that QTest presses on their own.
class KeyWatch : public QObject {
public:
    std::vector<int> Keys;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key < Qt::Key_Shift || key > Qt::Key_Alt) Keys.push_back(key);
        return false;
    }
};

class ShortcutKeyTest : public ProgramFixture {
protected:
    void ShowFocused() {
        TScreenRuler& ruler = Ruler();
        ruler.show();
        ruler.activateWindow();
        QApplication::setActiveWindow(&ruler);
        ruler.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ruler));
        ruler.installEventFilter(&watch_);
    }
    KeyWatch watch_;
};

TEST_F(ShortcutKeyTest, KeysSwitchUnitAndOrientationWithoutReachingTheKeyHandler) {
    Start();
    ShowFocused();
    TScreenRuler& ruler = Ruler();
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Orientation orientation;
        MeasurementUnit unit;
        bool reachesHandler;
    };
    const Step steps[] = {
        {Qt::Key_V, Qt::NoModifier, Orientation::Vertical, MeasurementUnit::Pixels, false},
        {Qt::Key_A, Qt::NoModifier, Orientation::Vertical, MeasurementUnit::Picas, false},
        {Qt::Key_C, Qt::NoModifier, Orientation::Vertical, MeasurementUnit::Centimeters, false},
        {Qt::Key_I, Qt::NoModifier, Orientation::Vertical, MeasurementUnit::Inches, false},
        {Qt::Key_H, Qt::ShiftModifier, Orientation::Vertical, MeasurementUnit::Inches, true},
        {Qt::Key_H, Qt::ControlModifier, Orientation::Vertical, MeasurementUnit::Inches, true},
        {Qt::Key_P, Qt::AltModifier, Orientation::Vertical, MeasurementUnit::Inches, true},
        {Qt::Key_H, Qt::NoModifier, Orientation::Horizontal, MeasurementUnit::Inches, false},
        {Qt::Key_P, Qt::NoModifier, Orientation::Horizontal, MeasurementUnit::Pixels, false},
        {Qt::Key_V, Qt::ShiftModifier, Orientation::Horizontal, MeasurementUnit::Pixels, true},
        {Qt::Key_C, Qt::ShiftModifier | Qt::AltModifier, Orientation::Horizontal,
         MeasurementUnit::Pixels, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(QKeySequence(s.key | s.modifiers).toString().toStdString());
        watch_.Keys.clear();
        QTest::keyClick(&ruler, s.key, s.modifiers);
        EXPECT_EQ(State().FOrientation, s.orientation);
        EXPECT_EQ(State().FUnit, s.unit);
        EXPECT_EQ(State().menuVertical->isChecked(), s.orientation == Orientation::Vertical);
        QAction* const units[] = {State().menuPixels, State().menuCentimeters, State().menuInches,
                                  State().menuPicas};
        EXPECT_TRUE(units[int(s.unit)]->isChecked());
        EXPECT_EQ(watch_.Keys, s.reachesHandler ? std::vector<int>{s.key} : std::vector<int>{});
        const bool vertical = s.orientation == Orientation::Vertical;
        EXPECT_EQ(ruler.ClientWidth(), vertical ? 100 : 500);
        EXPECT_EQ(ruler.ClientHeight(), vertical ? 350 : 100);
    }
    EXPECT_TRUE(Opened.isEmpty());
}

TEST_F(ShortcutKeyTest, F1OpensTheHelpFileBesideTheProgram) {
    Start();
    ShowFocused();
    QTest::keyClick(&Ruler(), Qt::Key_F1);
    EXPECT_EQ(Opened, QStringList{ProgramDir() + QStringLiteral("help.chm")});
    EXPECT_TRUE(watch_.Keys.empty());
    QTest::keyClick(&Ruler(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(Opened.size(), 1);
}

} // namespace

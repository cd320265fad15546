// The menu's shortcut keys on the shown, focused ruler: taken before the ruler's own key handler,
// with the menu closed, and only without Shift, Ctrl or Alt.
#include "ProgramFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

namespace {

// Remembers the keys that reached the ruler's own key handling, leaving out the modifier keys
// that QTest presses on their own.
class KeyWatch : public QObject {
public:
    // The key codes seen, in order, cleared by the test before each step.
    std::vector<int> Keys;
    // Always returns false, so it only watches: every event still reaches the ruler.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Shift through Key_Alt are Shift, Control, Meta and Alt, the modifier presses that
        // QTest sends around a click.
        if (key < Qt::Key_Shift || key > Qt::Key_Alt) Keys.push_back(key);
        return false;
    }
};

class ShortcutKeyTest : public ProgramFixture {
protected:
    // Shows, activates and focuses the ruler, waiting until it is active. The watch is installed
    // last, so no key before the first step is recorded.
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
    // Each row gives the state expected after its key, starting from horizontal and pixels. A key
    // with a modifier changes nothing and goes on to the handler.
    const Step steps[] = {
        {Qt::Key_V, Qt::NoModifier, Orientation::Vertical, MeasurementUnit::Pixels, false},
        {Qt::Key_A, Qt::NoModifier, Orientation::Vertical, MeasurementUnit::Picas, false},
        {Qt::Key_C, Qt::NoModifier, Orientation::Vertical, MeasurementUnit::Centimeters, false},
        {Qt::Key_D, Qt::NoModifier, Orientation::Vertical, MeasurementUnit::DesktopPixels, false},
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
                                  State().menuPicas, State().menuDesktopPixels};
        // The list is indexed by the enum value, so the enum must follow this order.
        EXPECT_TRUE(units[int(s.unit)]->isChecked());
        // The handler sees the key only in steps where no shortcut took it.
        EXPECT_EQ(watch_.Keys, s.reachesHandler ? std::vector<int>{s.key} : std::vector<int>{});
        const bool vertical = s.orientation == Orientation::Vertical;
        // Each switch of orientation gives the ruler its size for that orientation: 500×100
        // horizontally and 100×350 vertically.
        EXPECT_EQ(ruler.ClientWidth(), vertical ? 100 : 500);
        EXPECT_EQ(ruler.ClientHeight(), vertical ? 350 : 100);
    }
    // None of these keys opened anything.
    EXPECT_TRUE(Opened.isEmpty());
}

TEST_F(ShortcutKeyTest, F1OpensTheHelpFileBesideTheProgram) {
    Start();
    ShowFocused();
    QTest::keyClick(&Ruler(), Qt::Key_F1);
    EXPECT_EQ(Opened, QStringList{ProgramDir() + QStringLiteral("help.chm")});
    EXPECT_TRUE(watch_.Keys.empty());
    // Shift+F1 opens nothing more, so Opened still holds one entry.
    QTest::keyClick(&Ruler(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(Opened.size(), 1);
}

TEST_F(ShortcutKeyTest, F1SaysWhereTheGuideIsWhenNothingOnTheDesktopShowsIt) {
    Start();
    ShowFocused();
    // A desktop with no applications and no browser on the path.
    const QTemporaryDir empty;
    // XDG_DATA_HOME is not saved; it is unset at the end instead.
    const QByteArray saved[] = {qgetenv("XDG_DATA_DIRS"), qgetenv("PATH"), qgetenv("BROWSER")};
    qputenv("XDG_DATA_DIRS", empty.path().toUtf8());
    qputenv("XDG_DATA_HOME", empty.path().toUtf8());
    qputenv("PATH", empty.path().toUtf8());
    qunsetenv("BROWSER");
    const QString chm = ProgramDir() + QStringLiteral("help.chm");
    const QString guide = ProgramDir() + QStringLiteral("help/index.html");
    // The first case runs with no guide; the second writes an empty guide, which later cases would
    // keep.
    const struct {
        const char* what;
        bool guideThere;      // the HTML guide beside the program
        QStringList opened;   // what reaches the desktop's opener, which fails
        QString named;        // the file the message names
    } cases[] = {
        {"only the CHM file, and the opener fails", false, {chm}, chm},
        {"the HTML guide with no browser to show it", true, {}, guide},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.guideThere) {
            QDir().mkpath(ProgramDir() + QStringLiteral("help"));
            QFile page(guide);
            ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        }
        Opened.clear();
        Errors.clear();
        // Makes the opener report failure.
        OpenSucceeds = false;
        QTest::keyClick(&Ruler(), Qt::Key_F1);
        EXPECT_EQ(Opened, c.opened);
        // Exactly one message, naming the file the user can open by hand.
        ASSERT_EQ(Errors.size(), 1);
        EXPECT_TRUE(Errors[0].contains(c.named)) << Errors[0].toStdString();
    }
    qputenv("XDG_DATA_DIRS", saved[0]);
    qputenv("PATH", saved[1]);
    qunsetenv("XDG_DATA_HOME");
    // An empty saved BROWSER leaves the variable unset rather than set to "".
    if (!saved[2].isEmpty()) qputenv("BROWSER", saved[2]);
}

} // namespace

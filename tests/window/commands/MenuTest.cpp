// The popup menu as built: items in order, captions, shortcuts shown, tags, check design, radio
// groups and which items the menu checks by itself.
#include "ProgramFixture.h"

#include <QAction>
#include <QFile>
#include <QActionGroup>
#include <QMenu>
#include <QRegularExpression>
#include <functional>
#include <span>
#include <vector>

namespace {

// AlwaysOnTop=0 keeps every check as designed, since the file turns on no other switch.
const std::string DesignOptions = "[Options]\r\nAlwaysOnTop=0\r\n";

// One row of the expected menu, checked field by field by ExpectItems. A null caption marks a
// separator, and then the other fields are not looked at. An empty shortcut string means the item
// has no key.
struct ItemDesign {
    const char* caption; // nullptr: a separator
    const char* shortcut;
    int tag;
    bool checkable;
    bool checked;
};

// Compares the menu's actions, in order, with the design rows. The tag is read as data().toInt(),
// so an item with no data must have tag 0. A shortcut is compared as native text, so "" matches an
// item with no key.
void ExpectItems(const QMenu& menu, std::span<const ItemDesign> design) {
    const QList<QAction*> actions = menu.actions();
    // ASSERT rather than EXPECT: on a count mismatch the helper returns at once, so actions[i] is
    // never read beyond the list.
    ASSERT_EQ(actions.size(), qsizetype(design.size()));
    for (std::size_t i = 0; i < design.size(); ++i) {
        const QAction* action = actions[qsizetype(i)];
        const ItemDesign& d = design[i];
        // Two traces, the caption and the index, so a failure names the item and its place even
        // when captions repeat.
        SCOPED_TRACE(d.caption ? d.caption : "separator");
        SCOPED_TRACE(i);
        if (!d.caption) {
            EXPECT_TRUE(action->isSeparator());
            continue;
        }
        EXPECT_FALSE(action->isSeparator());
        EXPECT_EQ(action->text().toStdString(), d.caption);
        EXPECT_EQ(action->shortcut().toString(QKeySequence::NativeText).toStdString(), d.shortcut);
        // *d.shortcut is false for "", so only items with a key must also show that key in the
        // menu.
        if (*d.shortcut) EXPECT_TRUE(action->isShortcutVisibleInContextMenu());
        EXPECT_EQ(action->data().toInt(), d.tag);
        EXPECT_EQ(action->isCheckable(), d.checkable);
        EXPECT_EQ(action->isChecked(), d.checked);
    }
}

class MenuTest : public ProgramFixture {};

// The design order is also the index order that the named-member checks below rely on.
TEST_F(MenuTest, ItemsStandInDesignOrderWithCaptionsShortcutsTagsAndChecks) {
    Start(DesignOptions);
    const ItemDesign top[] = {
        {"Horizontal", "H", 0, true, true},
        {"Vertical", "V", 1, true, false},
        {"Reset Position", "", 0, false, false},
        {nullptr, "", 0, false, false},
        {"Pixels", "P", 0, true, true},
        {"Centimeters", "C", 1, true, false},
        {"Inches", "I", 2, true, false},
        {"Picas", "A", 3, true, false},
        {"Desktop Pixels", "D", 4, true, false},
        {nullptr, "", 0, false, false},
        {"Always on Top", "", 0, true, false},
        {"Customize Color", "", 0, false, false},
        {"Transparency", "", 0, false, false},
        {"Show Magnifier Window", "", 0, true, true},
        {"Copy Reading", "Ctrl+C", 0, false, false},
        {"Copy Color", "Ctrl+Shift+C", 0, false, false},
        {"Calibrate\u2026", "", 0, false, false},
        {"Freeze and Measure", "F", 0, false, false},
        {nullptr, "", 0, false, false},
        {"About", "", 0, false, false},
        {"Help", "F1", 0, false, false},
        {nullptr, "", 0, false, false},
        {"Exit", "", 0, false, false},
    };
    // The top menu has 23 entries, four of them separators, in this exact order.
    ExpectItems(*State().PopupMenu1, top);
    // Entry 12 (0 H, 1 V, 2 Reset, 3 separator, 4–8 units, 9 separator, 10 Always on Top, 11
    // Customize) is "Transparency", which must open menuTransparency.
    EXPECT_EQ(State().PopupMenu1->actions()[12]->menu(), State().menuTransparency);

    // Each level's tag is its percentage. Increase and Decrease use tags 1 and 2, and only the 0%
    // level starts checked.
    const ItemDesign levels[] = {
        {"0%", "", 0, true, true},
        {"10%", "", 10, true, false},
        {"20%", "", 20, true, false},
        {"30%", "", 30, true, false},
        {"40%", "", 40, true, false},
        {"50%", "", 50, true, false},
        {"60%", "", 60, true, false},
        {nullptr, "", 0, false, false},
        {"Increase    +", "", 1, false, false},
        {"Decrease    -", "", 2, false, false},
    };
    ExpectItems(*State().menuTransparency, levels);

    // The named members are the items in those places.
    const QList<QAction*> items = State().PopupMenu1->actions();
    // nullptr stands at the four separators and at place 12, the Transparency submenu entry, which
    // was already checked through menu().
    const QAction* const named[] = {State().menuHorizontal,
                                    State().menuVertical,
                                    State().menuResetPosition,
                                    nullptr,
                                    State().menuPixels,
                                    State().menuCentimeters,
                                    State().menuInches,
                                    State().menuPicas,
                                    State().menuDesktopPixels,
                                    nullptr,
                                    State().menuAlwaysontop,
                                    State().menuCustomiseColor,
                                    nullptr,
                                    State().menuShowMagnifier,
                                    State().menuCopyReading,
                                    State().menuCopyColour,
                                    State().menuCalibrate,
                                    State().menuFreezeAndMeasure,
                                    nullptr,
                                    State().menuAbout,
                                    State().menuHelp,
                                    nullptr,
                                    State().menuExit};
    // items is known to hold 23 entries, the same count as named, so items[i] stays in range.
    for (int i = 0; i < int(std::size(named)); ++i)
        if (named[i]) EXPECT_EQ(items[i], named[i]) << i;
    const QList<QAction*> sub = State().menuTransparency->actions();
    // Levels fill places 0–6 and place 7 is the separator, so Increase and Decrease sit at 8 and
    // 9.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(sub[i], State().menuTransparencyLevels[i]) << i;
    EXPECT_EQ(sub[8], State().menuIncrease);
    EXPECT_EQ(sub[9], State().menuDecrease);
}

TEST_F(MenuTest, CheckingARadioItemUnchecksTheRestOfItsGroupOnly) {
    Start(DesignOptions);
    // Three groups: orientation, unit and the seven transparency levels, the last taken as the
    // whole menuTransparencyLevels array.
    const std::vector<std::vector<QAction*>> groups = {
        {State().menuHorizontal, State().menuVertical},
        {State().menuPixels, State().menuCentimeters, State().menuInches, State().menuPicas,
         State().menuDesktopPixels},
        {std::begin(State().menuTransparencyLevels), std::end(State().menuTransparencyLevels)},
    };
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (QAction* chosen : groups[g]) {
            SCOPED_TRACE(chosen->text().toStdString());
            // Every item of every group is triggered in turn. In an exclusive group this checks
            // it, even when it was already checked.
            chosen->trigger();
            for (QAction* item : groups[g])
                EXPECT_EQ(item->isChecked(), item == chosen);
            // The other groups keep exactly one checked item each.
            for (std::size_t other = 0; other < groups.size(); ++other) {
                // The chosen item's own group was checked just above.
                if (other == g) continue;
                int checked = 0;
                for (QAction* item : groups[other])
                    checked += item->isChecked();
                // Exactly one proves that a trigger in one group neither unchecks nor adds a check
                // in another.
                EXPECT_EQ(checked, 1);
            }
        }
    }
    // Non-radio check items stand outside every group.
    EXPECT_EQ(State().menuAlwaysontop->actionGroup(), nullptr);
    EXPECT_EQ(State().menuShowMagnifier->actionGroup(), nullptr);
}

// Both the check state and the command's effect must agree after every trigger, so the command
// sees the already toggled check.
TEST_F(MenuTest, ChoosingACheckItemTurnsItsCheckOverBeforeItsCommandRuns) {
    Start(DesignOptions);
    TScreenRuler& ruler = Ruler();
    struct Case {
        QAction* item;
        // Reads the effect of the item's command, independent of the item's own check state.
        std::function<bool()> commandState;
    };
    const Case cases[] = {
        {State().menuAlwaysontop,
         [&] { return ruler.windowFlags().testFlag(Qt::WindowStaysOnTopHint); }},
        {State().menuShowMagnifier, [&] { return State().FShowMagnifier; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->text().toStdString());
        const bool before = c.item->isChecked();
        // Three triggers flip, flip back and flip again. For example, a start of false expects
        // true, false, true.
        for (bool expected : {!before, before, !before}) {
            c.item->trigger();
            EXPECT_EQ(c.item->isChecked(), expected);
            EXPECT_EQ(c.commandState(), expected);
        }
    }
}

// Reads a file from the source tree, or gives an empty string when it cannot be opened; the test
// asserts against that empty result.
QString SourceText(const char* path) {
    QFile file(QStringLiteral(TESSERY_SOURCE_DIR "/") + QLatin1String(path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST_F(MenuTest, TheGuideNamesEveryItemAndTheManualEveryShortcut) {
    Start(DesignOptions);
    const QString guide = SourceText("help/index.html");
    const QString manual = SourceText("data/tessery-ruler.1");
    ASSERT_FALSE(guide.isEmpty());
    ASSERT_FALSE(manual.isEmpty());
    // Only the top menu is walked, so submenu levels are not looked up in the guide.
    for (const QAction* action : State().PopupMenu1->actions()) {
        if (action->isSeparator()) continue;
        const QString shortcut = action->shortcut().toString(QKeySequence::NativeText);
        SCOPED_TRACE(action->text().toStdString());
        EXPECT_TRUE(guide.contains(action->text()));
        if (shortcut.isEmpty()) continue;
        // A key stands in a table cell of the guide and in a key line of the manual, alone or
        // with its kin ("H, V").
        const QString key = QRegularExpression::escape(shortcut);
        // The cell may list other keys before or after, separated by ", ". For example, "<td>H,
        // V</td>" matches both for H and for V.
        EXPECT_TRUE(guide.contains(
            QRegularExpression(QStringLiteral("<td>([^<]*, )?%1(, [^<]*)?</td>").arg(key))));
        // MultilineOption makes ^ and $ match at each line, so the ".B" key line can stand
        // anywhere in the manual.
        EXPECT_TRUE(manual.contains(
            QRegularExpression(QStringLiteral("^\\.B (.*, )?%1(, .*)?$").arg(key),
                               QRegularExpression::MultilineOption)));
    }
}

} // namespace

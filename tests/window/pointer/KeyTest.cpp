// The arrow keys that nudge the ruler and the pointer, and the plus and minus keys that step the
// transparency.
#include "PointerFixture.h"

#include <QKeyEvent>
#include <QtTest/QTest>
#include <cctype>
#include <optional>
#include <string>

namespace {

// The synthetic desktop, also noting where the ruler stood each time the program moved the pointer.
class PointerMoveRecorder final : public SyntheticScreen {
public:
    std::optional<QPoint> RulerAtPointerMove;
    int PointerMoves = 0;

    void SetCursorPos(const QPoint& position) override {
        ++PointerMoves;
        if (ScreenRuler) RulerAtPointerMove = QPoint(ScreenRuler->Left(), ScreenRuler->Top());
        SyntheticScreen::SetCursorPos(position);
    }
};

class KeyTest : public PointerFixture {
protected:
    void StartRecorded() {
        auto recorder = std::make_unique<PointerMoveRecorder>();
        recorder_ = recorder.get();
        screen_ = std::move(recorder);
        ASSERT_TRUE(CreateWindows(*screen_));
        Ruler().show();
    }
    QPoint RulerAt() const { return {Ruler().Left(), Ruler().Top()}; }

    PointerMoveRecorder* recorder_ = nullptr;
};

struct ArrowCase {
    const char* name;
    bool vertical;
    QPoint hover;   // client point whose zone the window cursor shows
    QPoint pointer; // client point of the pointer when the key comes
    int key;
    bool ctrl;
    QPoint pointerMove;
    QPoint rulerMove;
};

void PrintTo(const ArrowCase& c, std::ostream* os) {
    *os << c.name;
}

const ArrowCase kArrowCases[] = {
    // Measuring on a horizontal ruler: along it only the pointer, across it both.
    {"h measuring right", false, {200, 5}, {200, 5}, VK_RIGHT, false, {1, 0}, {0, 0}},
    {"h measuring left", false, {200, 5}, {200, 5}, VK_LEFT, false, {-1, 0}, {0, 0}},
    {"h measuring up", false, {200, 5}, {200, 5}, VK_UP, false, {0, -1}, {0, -1}},
    {"h measuring down", false, {200, 95}, {200, 95}, VK_DOWN, false, {0, 1}, {0, 1}},
    {"h measuring ctrl up", false, {200, 5}, {200, 5}, VK_UP, true, {0, -10}, {0, -10}},
    {"h measuring ctrl right", false, {200, 5}, {200, 5}, VK_RIGHT, true, {10, 0}, {0, 0}},
    // Measuring on a vertical ruler: the roles of the keys turn with it.
    {"v measuring up", true, {5, 200}, {5, 200}, VK_UP, false, {0, -1}, {0, 0}},
    {"v measuring down", true, {95, 200}, {95, 200}, VK_DOWN, true, {0, 10}, {0, 0}},
    {"v measuring left", true, {5, 200}, {5, 200}, VK_LEFT, false, {-1, 0}, {-1, 0}},
    {"v measuring ctrl right", true, {95, 200}, {95, 200}, VK_RIGHT, true, {10, 0}, {10, 0}},
    // Measuring with the pointer gone from the ruler: nothing at all.
    {"h measuring pointer above", false, {200, 5}, {200, -3}, VK_UP, false, {}, {}},
    {"h measuring pointer at right end", false, {499, 5}, {500, 5}, VK_LEFT, false, {}, {}},
    {"v measuring pointer left", true, {5, 200}, {-1, 200}, VK_LEFT, false, {}, {}},
    // Ordinary mode: well inside, the ruler goes along and the pointer keeps its client place.
    {"h body ctrl right", false, {200, 50}, {200, 50}, VK_RIGHT, true, {10, 0}, {10, 0}},
    {"h body left", false, {200, 50}, {200, 50}, VK_LEFT, false, {-1, 0}, {-1, 0}},
    {"h body up", false, {200, 50}, {200, 50}, VK_UP, false, {0, -1}, {0, -1}},
    {"h body ctrl down", false, {200, 50}, {200, 50}, VK_DOWN, true, {0, 10}, {0, 10}},
    {"v body down", true, {50, 200}, {50, 200}, VK_DOWN, false, {0, 1}, {0, 1}},
    {"h body at 10 10", false, {200, 50}, {10, 10}, VK_RIGHT, false, {1, 0}, {1, 0}},
    // Ordinary mode near or beyond the ends: only the pointer moves.
    {"h start end", false, {5, 50}, {5, 50}, VK_RIGHT, false, {1, 0}, {0, 0}},
    {"h far end", false, {492, 50}, {492, 50}, VK_RIGHT, false, {1, 0}, {0, 0}},
    {"h body at x 490", false, {490, 50}, {490, 50}, VK_RIGHT, false, {1, 0}, {0, 0}},
    {"h body left the ruler", false, {200, 50}, {200, -30}, VK_DOWN, true, {0, 10}, {0, 0}},
    // Keys that are no arrows do nothing.
    {"h body letter", false, {200, 50}, {200, 50}, 'Q', false, {}, {}},
    {"h measuring keypad plus", false, {200, 5}, {200, 5}, 107, false, {}, {}},
};

class ArrowKeyTest : public KeyTest, public testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowKeyTest, NudgesThePointerAndTheRulerByZone) {
    const ArrowCase& c = GetParam();
    StartRecorded();
    if (c.vertical) MakeVertical();
    Ruler().FormMouseMove(false, c.hover.x(), c.hover.y());
    PointAtClient(c.pointer.x(), c.pointer.y());
    const QPoint ruler = RulerAt(), pointer = Desktop().Pointer;
    const bool measuring = IsEdgeCursor(Ruler().CursorId());

    Ruler().FormKeyDown(c.key, c.ctrl);

    EXPECT_EQ(Desktop().Pointer, pointer + c.pointerMove);
    EXPECT_EQ(RulerAt(), ruler + c.rulerMove);
    const bool acts = !c.pointerMove.isNull();
    EXPECT_EQ(recorder_->PointerMoves, acts ? 1 : 0);
    // Measuring moves the pointer before the ruler; the ordinary nudge the ruler first.
    if (acts) EXPECT_EQ(recorder_->RulerAtPointerMove, measuring ? ruler : ruler + c.rulerMove);
}

INSTANTIATE_TEST_SUITE_P(Zones, ArrowKeyTest, testing::ValuesIn(kArrowCases),
                         [](const testing::TestParamInfo<ArrowCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST_F(KeyTest, PlusAndMinusStepTheTransparencyAndMoveNothing) {
    StartRecorded();
    TScreenRuler& ruler = Ruler();
    ruler.FormMouseMove(false, 200, 5);
    PointAtClient(200, 5);
    const QPoint rulerAt = RulerAt(), pointer = Desktop().Pointer;
    struct Step {
        int key;
        int alpha;
    };
    // 0 % is where a fresh start stands; 10 % is 229, 20 % is 204.
    const Step steps[] = {{VK_OEM_PLUS, 229}, {VK_OEM_PLUS, 204},  {VK_OEM_MINUS, 229}, {107, 229},
                          {109, 229},         {VK_OEM_MINUS, 255}, {VK_OEM_MINUS, 255}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        ruler.FormKeyDown(s.key, false);
        EXPECT_EQ(ruler.Alpha(), s.alpha);
        EXPECT_EQ(RulerAt(), rulerAt);
        EXPECT_EQ(Desktop().Pointer, pointer);
        EXPECT_EQ(recorder_->PointerMoves, 0);
    }
}

// The keys as the window system delivers them: the main keyboard's "=" and "+" both raise the
// transparency, its "-" lowers it, and the keypad's plus and minus do nothing.
TEST_F(KeyTest, KeyEventsSentToTheRulerReachTheKeyHandler) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int virtualKey;
        int alpha; // from 30 %, alpha 178
    };
    const Case cases[] = {
        {Qt::Key_Equal, Qt::NoModifier, VK_OEM_PLUS, 153},
        {Qt::Key_Plus, Qt::ShiftModifier, VK_OEM_PLUS, 153},
        {Qt::Key_Minus, Qt::NoModifier, VK_OEM_MINUS, 204},
        {Qt::Key_Plus, Qt::KeypadModifier, 107, 178},
        {Qt::Key_Minus, Qt::KeypadModifier, 109, 178},
    };
    StartRecorded();
    TScreenRuler& ruler = Ruler();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " modifiers " << c.modifiers);
        State().menuTransparencyLevels[3]->setChecked(true);
        ruler.TransparentByNum(State().menuTransparencyLevels[3]);
        ASSERT_EQ(ruler.Alpha(), 178);
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(VirtualKeyOf(event), c.virtualKey);
        QTest::keyClick(&ruler, c.key, c.modifiers);
        EXPECT_EQ(ruler.Alpha(), c.alpha);
    }

    // An arrow through the same path moves the ruler with the pointer.
    ruler.FormMouseMove(false, 200, 50);
    PointAtClient(200, 50);
    const QPoint rulerAt = RulerAt();
    QTest::keyClick(&ruler, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(RulerAt(), rulerAt + QPoint(10, 0));
    EXPECT_EQ(Desktop().Pointer, rulerAt + QPoint(210, 50));
}

} // namespace

// The bench's tools on a drawn desktop: lines with their angle, boxes, spacings, keeping and
// taking back, keyboard placing, zoom steps and the copied text.
#include "BenchFixture.h"

#include <QLabel>

namespace {

class BenchToolsTest : public BenchFixture {};

QRgb Rgb(QRgb pixel) {
    return pixel & 0xFFFFFFu;
}

TEST_F(BenchToolsTest, ALineShowsItsLengthAndAngleCounterClockwiseFromRight) {
    struct Case {
        QPoint from, to;
        const char* label;
    };
    const Case cases[] = {
        {{100, 400}, {340, 220}, "D=300 px, \u03b8=36.9\u00b0"},
        {{100, 400}, {340, 580}, "D=300 px, \u03b8=-36.9\u00b0"},
        {{340, 400}, {100, 220}, "D=300 px, \u03b8=143.1\u00b0"},
        {{340, 400}, {100, 580}, "D=300 px, \u03b8=-143.1\u00b0"},
        {{500, 400}, {100, 400}, "D=400 px, \u03b8=180.0\u00b0"},
        {{100, 400}, {100, 300}, "D=100 px, \u03b8=90.0\u00b0"},
    };
    OpenBench();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Bench().FormMouseDown(c.from.x(), c.from.y(), false);
        Bench().FormMouseMove(false, false, c.to.x(), c.to.y());
        EXPECT_EQ(Magnifier().lblDistance->text().toStdString(), c.label);
        Bench().FormMouseUp(c.to.x(), c.to.y(), false);
        ASSERT_FALSE(Bench().Measurements().empty());
        const BenchMeasurement kept{BenchTool::Line, {c.from.x(), c.from.y()}, {c.to.x(), c.to.y()}};
        EXPECT_EQ(Bench().Measurements().back(), kept);
        // The line is drawn in red on the picture and stays there.
        const QPoint middle = (c.from + c.to) / 2;
        EXPECT_EQ(Rgb(Bench().BackBuffer().pixel(middle)), 0xFF0000u);
    }
    EXPECT_EQ(Bench().Measurements().size(), std::size(cases));
    EXPECT_TRUE(Bench().isVisible());
}

TEST_F(BenchToolsTest, ClickingTwiceLaysALineAndCtrlKeepsItLevel) {
    OpenBench();
    Click({100, 400});
    EXPECT_TRUE(Bench().Measurements().empty());
    Bench().FormMouseMove(true, false, 300, 420);
    Bench().FormMouseDown(300, 420, false);
    Bench().FormMouseUp(300, 420, false);
    ASSERT_EQ(Bench().Measurements().size(), 1u);
    EXPECT_EQ(Bench().Measurements()[0].to, (TPoint{300, 400}));
}

TEST_F(BenchToolsTest, EachToolMeasuresTheFramedRectangle) {
    struct Case {
        const char* name;
        int key;
        std::function<void()> act;
        BenchMeasurement kept;
    };
    const Case cases[] = {
        {"a box dragged", Qt::Key_B, [this] { Drag({400, 300}, {100, 100}); },
         {BenchTool::Box, {400, 300}, {100, 100}}},
        {"a box with Shift, its corner at the frame", Qt::Key_B,
         [this] { Drag({100, 100}, {396, 297}, true); },
         {BenchTool::Box, {100, 100}, {400, 300}}},
        {"a double-click in the rectangle", Qt::Key_B,
         [this] {
             Click({250, 150});
             Bench().FormDblClick(250, 150);
             Bench().FormMouseUp(250, 150, false);
         },
         {BenchTool::Box, {100, 100}, {400, 300}}},
        {"a spacing inside it", Qt::Key_S, [this] { Click({130, 280}); },
         {BenchTool::Spacing, {100, 100}, {400, 300}, {130, 280}}},
        {"a spacing elsewhere inside it", Qt::Key_S, [this] { Click({399, 100}); },
         {BenchTool::Spacing, {100, 100}, {400, 300}, {399, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenBench();
        Key(c.key);
        c.act();
        ASSERT_EQ(Bench().Measurements().size(), 1u);
        EXPECT_EQ(Bench().Measurements()[0], c.kept);
        DestroyProgramWindows();
    }
}

// The events as the window system sends them: a double-click keeps the region around the
// pointer as a box, or nothing for a line, and leaves nothing half laid.
TEST_F(BenchToolsTest, ADoubleClickSentToTheWindowKeepsTheRegionOrNothing) {
    struct Case {
        int tool;
        std::vector<BenchMeasurement> kept;
    };
    const Case cases[] = {
        {Qt::Key_B, {{BenchTool::Box, {100, 100}, {400, 300}, {}}}},
        {Qt::Key_L, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool == Qt::Key_B ? "box" : "line");
        OpenBench();
        Key(c.tool);
        QTest::mouseMove(&Bench(), QPoint(250, 150));
        QTest::mouseDClick(&Bench(), Qt::LeftButton, {}, QPoint(250, 150));
        EXPECT_EQ(Bench().Measurements(), c.kept);
        // Nothing follows the pointer afterwards: the picture is the kept one.
        const QImage kept = Bench().BackBuffer().copy();
        Bench().FormMouseMove(false, false, 600, 500);
        EXPECT_TRUE(Bench().BackBuffer() == kept);
        DestroyProgramWindows();
    }
}

TEST_F(BenchToolsTest, TheSpacingBeamsFollowThePointerAndReadTheSpans) {
    OpenBench();
    Key(Qt::Key_S);
    EXPECT_TRUE(Magnifier().lblTip1->text().contains(QStringLiteral("Spacing (S)")));
    for (const QPoint at : {QPoint(101, 101), QPoint(250, 200), QPoint(399, 299)}) {
        Bench().FormMouseMove(false, false, at.x(), at.y());
        EXPECT_EQ(Magnifier().lblDistance->text().toStdString(), "W=300 px, H=200 px");
        // The beams are drawn across the rectangle through the pointer.
        EXPECT_EQ(Rgb(Bench().BackBuffer().pixel(100, at.y())), 0xFF0000u);
        EXPECT_EQ(Rgb(Bench().BackBuffer().pixel(at.x(), 299)), 0xFF0000u);
    }
    // Nothing was kept by moving.
    EXPECT_TRUE(Bench().Measurements().empty());
}

TEST_F(BenchToolsTest, BackspaceOrDeleteTakesTheLastMeasurementBack) {
    OpenBench();
    Drag({500, 400}, {700, 400});
    Drag({500, 500}, {700, 500});
    const QImage withFirst = [&] {
        QImage picture = Bench().BackBuffer().copy();
        return picture;
    }();
    ASSERT_EQ(Rgb(Bench().BackBuffer().pixel(600, 500)), 0xFF0000u);
    Key(Qt::Key_Backspace);
    ASSERT_EQ(Bench().Measurements().size(), 1u);
    EXPECT_EQ(Bench().Measurements()[0].from, (TPoint{500, 400}));
    // The taken-back line's pixels are the frozen picture's again; the first stays.
    EXPECT_EQ(Bench().BackBuffer().pixel(600, 500), Bench().Image1.pixel(600, 500));
    EXPECT_EQ(Rgb(Bench().BackBuffer().pixel(600, 400)), 0xFF0000u);
    Key(Qt::Key_Delete);
    EXPECT_TRUE(Bench().Measurements().empty());
    EXPECT_TRUE(Bench().BackBuffer() == Bench().Image1);
    Key(Qt::Key_Backspace); // nothing left: nothing happens
    EXPECT_TRUE(Bench().isVisible());
}

TEST_F(BenchToolsTest, ArrowKeysMoveThePointerAndSpaceOrEnterPlacesAPoint) {
    OpenBench({500, 400});
    Key(Qt::Key_Space);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Key(Qt::Key_Up);
    EXPECT_EQ(Desktop().Pointer, QPoint(512, 399));
    Key(Qt::Key_Return);
    ASSERT_EQ(Bench().Measurements().size(), 1u);
    const BenchMeasurement line{BenchTool::Line, {500, 400}, {512, 399}};
    EXPECT_EQ(Bench().Measurements()[0], line);
    // A box laid the same way from the keyboard.
    Key(Qt::Key_B);
    Key(Qt::Key_Enter);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Left);
    Key(Qt::Key_Space);
    ASSERT_EQ(Bench().Measurements().size(), 2u);
    const BenchMeasurement box{BenchTool::Box, {512, 399}, {511, 409}};
    EXPECT_EQ(Bench().Measurements()[1], box);
}

TEST_F(BenchToolsTest, ZoomStepsThroughItsValuesWithTheWheelAndPlusOrMinus) {
    OpenBench();
    const int up[] = {6, 8, 12, 16, 16};
    for (int zoom : up) {
        Key(Qt::Key_Plus);
        EXPECT_EQ(Bench().Zoom(), zoom);
    }
    const int down[] = {12, 8, 6, 5, 4, 3, 2, 2};
    for (int zoom : down) {
        Bench().FormWheel(-1);
        EXPECT_EQ(Bench().Zoom(), zoom);
    }
    Key(Qt::Key_Minus);
    EXPECT_EQ(Bench().Zoom(), 2);
    Bench().FormWheel(1);
    EXPECT_EQ(Bench().Zoom(), 3);
}

TEST_F(BenchToolsTest, TheMagnifierShowsThePictureAtTheZoomWithAGridFromEightUp) {
    OpenBench({99, 150}); // on the frame's grey column, white to its right
    const QImage& view = Magnifier().BackBuffer();
    const QRect area(3, 3, 200, 200);
    const QPoint centre = area.center();
    for (int zoom : {5, 6, 8, 12, 16}) {
        SCOPED_TRACE(zoom);
        while (Bench().Zoom() != zoom)
            Key(Qt::Key_Plus);
        // The grey pixel under the pointer fills its zoom-wide cell; the next cell is white.
        const QPoint cell = centre - QPoint(zoom / 2, zoom / 2);
        EXPECT_EQ(Rgb(view.pixel(cell + QPoint(zoom / 2, zoom / 2))), 0x808080u);
        EXPECT_EQ(Rgb(view.pixel(cell + QPoint(zoom + zoom / 2 + 1, zoom / 2))), 0xFFFFFFu);
        // Only the large zooms draw the border between two white pixels.
        const QRgb border = Rgb(view.pixel(cell + QPoint(2 * zoom, zoom / 2)));
        if (zoom >= 8)
            EXPECT_NE(border, 0xFFFFFFu);
        else
            EXPECT_EQ(border, 0xFFFFFFu);
    }
}

TEST_F(BenchToolsTest, CtrlCCopiesEveryKeptMeasurementInOrder) {
    struct Case {
        const char* name;
        const char* options;
        QString separator;
        std::function<void()> act;
        std::string copied;
    };
    const Case cases[] = {
        // Nothing kept: the clipboard keeps what it held.
        {"nothing kept", "", ".", [] {}, "before"},
        {"a slanted line", "", ".",
         [this] { Drag({500, 500}, {740, 320}); },
         "300 px\n\u0394x=240 px, \u0394y=180 px, \u03b8=36.9\u00b0"},
        {"a line, a box and a spacing", "", ".",
         [this] {
             Drag({500, 500}, {900, 500});
             Key(Qt::Key_B);
             Drag({500, 400}, {560, 480});
             Key(Qt::Key_S);
             Click({200, 200});
         },
         "400 px\n\nW=60 px, H=80 px\n\nW=300 px, H=200 px"},
        {"in inches with a comma", "[Options]\r\nMeasurement=2\r\n", ",",
         [this] { Drag({500, 500}, {596, 404}); },
         "1,42 in\n\u0394x=1,00 in, \u0394y=1,00 in, \u03b8=45,0\u00b0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The user's separator, as the desktop gives it at start.
        DecimalSeparator = c.separator;
        OpenBench({200, 200}, c.options);
        c.act();
        EXPECT_EQ(Copied(), c.copied);
        DestroyProgramWindows();
    }
}

} // namespace

namespace {

// A preview follows the pointer through long slanted moves, over kept measurements, and then
// goes; what it drew on the way must all be gone again: the redraw covers exactly its strokes.
TEST_F(BenchToolsTest, APreviewThatMovesAndGoesLeavesNothingBehind) {
    const QPoint path[] = {{1000, 20}, {20, 760}, {990, 700}, {30, 40}, {512, 380}, {700, 100}};
    struct Case {
        const char* what;
        int tool;
        bool anchored;
    };
    const Case cases[] = {
        {"line", Qt::Key_L, true},
        {"box", Qt::Key_B, true},
        {"spacing", Qt::Key_S, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenBench();
        // A slanted line kept under the way, then taken back: its pixels go too.
        Drag({40, 700}, {980, 60});
        Drag({60, 60}, {960, 740});
        Key(Qt::Key_Backspace);
        const QImage kept = Bench().BackBuffer().copy();
        Key(c.tool);
        if (c.anchored) Bench().FormMouseDown(500, 400, false);
        for (const QPoint at : path)
            Bench().FormMouseMove(false, false, at.x(), at.y());
        // The line or box being laid goes with Backspace; the beams with another tool.
        Key(c.anchored ? Qt::Key_Backspace : Qt::Key_L);
        EXPECT_TRUE(Bench().BackBuffer() == kept);
        Key(Qt::Key_Backspace);
        EXPECT_TRUE(Bench().BackBuffer() == Bench().Image1);
        DestroyProgramWindows();
    }
}

} // namespace

#include "RulerDriver.h"

#include "Cursors.h"

#include <QDir>
#include <QTest>
#include <QToolButton>

namespace {

class StartUpTest : public ProgramFixture {};

TEST_F(StartUpTest, NoOptionsFileGivesTheDesignedRulerCentredAboveTheMiddle) {
    Start();
    const TScreenRuler& ruler = Ruler();
    EXPECT_EQ(State().FUnit, MeasurementUnit::Pixels);
    EXPECT_EQ(State().FOrientation, Orientation::Horizontal);
    EXPECT_EQ(ruler.ClientWidth(), 500);
    EXPECT_EQ(ruler.ClientHeight(), 100);
    EXPECT_EQ(ruler.Left(), 262);
    EXPECT_EQ(ruler.Top(), 134);
    EXPECT_EQ(State().FPreviousWidth, 500);
    EXPECT_EQ(State().FPreviousHeight, 350);
    EXPECT_TRUE(State().FShowMagnifier);
    EXPECT_EQ(ruler.Alpha(), 255);
    EXPECT_EQ(Readout(), "W=500 px");
    EXPECT_EQ(AppDir, ProgramDir());
}

// The program starts its ruler alone and draws it at its first paint: once on the screen it
// shows what a ruler drawn at once shows, and the other windows come after that paint.
TEST_F(StartUpTest, TheRulerDrawnAtItsFirstPaintShowsTheSamePictureAndTheOtherWindowsFollow) {
    StartShown();
    const QImage drawnAtOnce = Ruler().BackBuffer().copy();
    const std::string readout = Readout();
    DestroyWindows();

    CreateRulerWindow(Desktop(), ProgramDir() + QStringLiteral("tessery-ruler"));
    EXPECT_EQ(frmMagnifier, nullptr);
    EXPECT_EQ(frmFullScreen, nullptr);
    EXPECT_EQ(frmMeasureBench, nullptr);
    ShowRuler();
    EXPECT_TRUE(QTest::qWaitFor([] { return frmMagnifier != nullptr; }, 5000));
    EXPECT_EQ(Ruler().BackBuffer(), drawnAtOnce);
    EXPECT_EQ(Readout(), readout);
    EXPECT_NE(frmFullScreen, nullptr);
    EXPECT_NE(frmMeasureBench, nullptr);
    // A second call builds nothing more.
    TfrmMagnifier* const magnifier = frmMagnifier;
    CreateOtherWindows();
    EXPECT_EQ(frmMagnifier, magnifier);
}

TEST(AppDirTest, TheProgramsDirectoryEndsInExactlyOneSeparator) {
    struct Case {
        QString program;
        QString directory;
    };
    const Case cases[] = {
        {QStringLiteral("/opt/tessery/tessery-ruler"), QStringLiteral("/opt/tessery/")},
        // The directory part is the root, which already ends in a separator.
        {QStringLiteral("/tessery-ruler"), QStringLiteral("/")},
        {QStringLiteral("/opt//tessery/tessery-ruler"), QStringLiteral("/opt/tessery/")},
        {QStringLiteral("tessery-ruler"), QDir::currentPath() + QLatin1Char('/')},
        // No program path: no directory, so nothing is looked for at the file system's root.
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        EXPECT_EQ(DirectoryOf(c.program), c.directory);
    }
}

class MissingCursorTest : public ShownRulerFixture {
protected:
    void TearDown() override {
        // The cursor table is the process's: give the next test the real pictures back.
        if (ScreenRuler) ScreenRuler->LoadCursors();
        ShownRulerFixture::TearDown();
    }
};

// A cursor picture that cannot be loaded leaves its id with the arrow; the zones test ids, not
// pictures, so measuring from that edge works as before.
TEST_F(MissingCursorTest, AMissingTopStickShowsTheArrowAndTheTopEdgeStillMeasures) {
    StartShown(1920, 1080);
    ASSERT_EQ(Cursors::ForId(crTopStick).shape(), Qt::BitmapCursor);
    EXPECT_FALSE(Cursors::Register(crTopStick, QStringLiteral(":/cursors/no-such-cursor.xpm"),
                                   QPoint(15, 28)));
    EXPECT_EQ(Cursors::ForId(crTopStick).shape(), Qt::ArrowCursor);

    MoveTo({120, 5});
    EXPECT_EQ(Ruler().CursorId(), crTopStick);
    EXPECT_EQ(Ruler().cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(Readout(), "120 px");

    Drag({100, 5}, {57, 0});
    EXPECT_TRUE(State().FBandActive);
    EXPECT_EQ(State().FBandRect.Left, 100);
    EXPECT_EQ(State().FBandRect.Right, 157);
    EXPECT_EQ(State().FBandRect.Top, 0);
    EXPECT_EQ(Readout(), "D=57 px");
}

} // namespace

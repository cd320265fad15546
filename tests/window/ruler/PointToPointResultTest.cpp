// What the ruler shows and copies after a Point to Point measurement: the line's distance until
// the next reading replaces it; and Esc, which leaves a measurement without a result.
#include "RulerDriver.h"

#include "UnitFullScreen.h"
#include "UnitMagnifier.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

namespace {

class PointToPointResultTest : public ShownRulerFixture {
protected:
    // Starts the program with the given options text and a 1920 x 1080 screen. It returns on a
    // fatal failure so that the ruler is not shown after a failed start, then handles pending
    // events so the show is complete before any measuring.
    void StartWith(const std::string& options) {
        Start(options, 1920, 1080);
        if (HasFatalFailure()) return;
        Ruler().show();
        QApplication::processEvents();
    }
    // A band first, so that an old reading stands in the readout.
    void MakeBand() {
        // Rests the pointer at x 100 on the top edge and drags with the left button to x 250,
        // which leaves a 150-pixel band. The later "150 px" and "D=150 px" checks come from this
        // band.
        MoveTo({100, 5});
        Mouse(QEvent::MouseButtonPress, {100, 5}, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, {250, 5}, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, {250, 5}, Qt::LeftButton, Qt::NoButton);
    }
    // Opens the Point to Point overlay from the ruler's button and draws one line in overlay
    // coordinates: press at `from`, move with the button held, release at `to`. The overlay must
    // close and the ruler must come back before the result is read.
    void Measure(QPoint from, QPoint to) {
        Ruler().btnP2PClick();
        ASSERT_TRUE(Overlay().isVisible());
        Overlay().FormMouseDown(from.x(), from.y());
        Overlay().FormMouseMove(true, false, to.x(), to.y());
        Overlay().FormMouseUp(to.x(), to.y());
        ASSERT_FALSE(Overlay().isVisible());
        ASSERT_TRUE(Ruler().isVisible());
    }
    std::string Copied() {
        // Puts known text on the clipboard first, so a copy action that writes nothing shows up as
        // "before" and not as text left over from an earlier copy.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        State().menuCopyReading->trigger();
        return QGuiApplication::clipboard()->text().toStdString();
    }
};

TEST_F(PointToPointResultTest, TheRulerComesBackShowingAndCopyingTheLinesDistance) {
    struct Case {
        const char* options;
        QPoint from, to;
        const char* readout;
        const char* copied;
    };
    // Worked distances: 499 - 100 gives 399. Δx 240 and Δy 180 give sqrt(57600 + 32400) = 300.
    // Reversing the line keeps both deltas and D but turns θ from -36.9° to 143.1°. The horizontal
    // line's expected copy has no second line. In inches, 96 pixels read as 1.00 in.
    const Case cases[] = {
        {"", {100, 100}, {499, 100}, "D=399 px", "399 px"},
        {"", {100, 100}, {340, 280}, "D=300 px",
         "300 px\n\u0394x=240 px, \u0394y=180 px, \u03b8=-36.9\u00b0"},
        {"", {340, 280}, {100, 100}, "D=300 px",
         "300 px\n\u0394x=240 px, \u0394y=180 px, \u03b8=143.1\u00b0"},
        {"[Options]\r\nMeasurement=2\r\n", {100, 100}, {196, 100}, "D=1.00 in", "1.00 in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.readout);
        StartWith(c.options);
        MakeBand();
        // Before measuring, the copy is the band's 150 formatted with the unit template, which has
        // no "D=" prefix. This proves an old reading is in the readout for the measurement to
        // replace.
        ASSERT_EQ(Copied(), Ruler().FormatReadout(State().Templates.UnitTemplate, 150));
        Measure(c.from, c.to);
        EXPECT_EQ(Readout(), c.readout);
        // A non-empty readout rectangle shows the result was drawn on the ruler, not only stored.
        EXPECT_FALSE(State().FReadoutRect.IsEmpty());
        EXPECT_EQ(Copied(), c.copied);
        // A repaint of the ruler draws the same reading.
        Ruler().Repaint();
        EXPECT_EQ(Readout(), c.readout);
        EXPECT_EQ(Copied(), c.copied);
        // Each case ends the program, so the next one starts fresh with its own options text.
        StopProgram();
    }
}

TEST_F(PointToPointResultTest, TheLineStaysADistanceInTheRulersNewUnit) {
    StartWith("");
    // The line is 292 - 100 = 192 pixels, which reads as 2.00 in once the unit changes. It keeps
    // its "D=" distance form instead of falling back to the ruler's length.
    Measure({100, 100}, {292, 100});
    State().menuInches->trigger();
    EXPECT_EQ(Readout(), "D=2.00 in");
    EXPECT_EQ(Copied(), "2.00 in");
}

TEST_F(PointToPointResultTest, TheNextReadingReplacesTheLine) {
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* readout;
    };
    // At x 123 on the top edge, a hover reads "123 px", and a new band reads its own 150 pixels.
    // The resize has no fixed expected text; it is only checked against the old line and the copy.
    const Case cases[] = {
        {"a hover on the edge", [this] { MoveTo({123, 5}); }, "123 px"},
        {"a band", [this] { MakeBand(); }, "D=150 px"},
        {"a resize",
         [this] {
             // Two pixels in from the right end is inside the right resize zone, so dragging 30
             // pixels outwards lengthens the ruler.
             const int right = Ruler().ClientWidth() - 2;
             Drag({right, 16}, {30, 0});
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith("");
        Measure({100, 100}, {499, 100});
        ASSERT_EQ(Readout(), "D=399 px");
        c.act();
        if (c.readout) EXPECT_EQ(Readout(), c.readout);
        EXPECT_NE(Readout(), "D=399 px");
        // What is copied is what the readout now shows, without its prefix.
        std::string shown = Readout();
        // Cuts through the first '=': "D=150 px" becomes "150 px", and "123 px" has no '=' and
        // stays whole.
        if (const auto equals = shown.find('='); equals != std::string::npos)
            shown.erase(0, equals + 1);
        EXPECT_EQ(Copied(), shown);
        StopProgram();
    }
}

TEST_F(PointToPointResultTest, EscLeavesAnUnfinishedMeasurementAndTheRulerComesBackAsItWas) {
    struct Case {
        const char* name;
        std::function<void(TfrmFullScreen&)> act;
    };
    // Three stages are abandoned: before any press, after a press and release at one point that
    // fixes the start, and in the middle of a drag with the button still held.
    const Case cases[] = {
        {"before any point", [](TfrmFullScreen&) {}},
        {"with the start fixed",
         [](TfrmFullScreen& overlay) {
             overlay.FormMouseDown(100, 100);
             overlay.FormMouseUp(100, 100);
         }},
        {"while dragging",
         [](TfrmFullScreen& overlay) {
             overlay.FormMouseDown(100, 100);
             overlay.FormMouseMove(true, false, 300, 100);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith("");
        MakeBand();
        // Recorded after the band, so the readout Esc must restore is the band's reading.
        const std::string before = Readout();
        Ruler().btnP2PClick();
        c.act(Overlay());
        QTest::keyClick(&Overlay(), Qt::Key_Escape);
        EXPECT_FALSE(Overlay().isVisible());
        EXPECT_FALSE(Magnifier().isVisible());
        EXPECT_TRUE(Ruler().isVisible());
        EXPECT_EQ(Readout(), before);
        // The copy is still the band's 150 pixels, so the abandoned line left no result behind.
        EXPECT_EQ(Copied(), "150 px");
        // The next measurement starts afresh.
        Ruler().btnP2PClick();
        // A new measurement has no fixed start and a zero distance, so nothing carries over from
        // the one left by Esc. It is closed with Esc again before the program stops.
        EXPECT_FALSE(Overlay().FStartFixed);
        EXPECT_EQ(Overlay().FDistance, 0);
        QTest::keyClick(&Overlay(), Qt::Key_Escape);
        StopProgram();
    }
}

} // namespace

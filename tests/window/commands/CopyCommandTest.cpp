// Ctrl+C copies the reading the magnifier shows, as number and unit; Ctrl+Shift+C the colour of
// the magnifier's centre pixel; on the ruler and during point to point alike.
#include "ProgramFixture.h"

#include "Readings.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace {

class CopyCommandTest : public ProgramFixture {
protected:
    void Activate(QWidget& window) {
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    std::string Clipboard() const { return QGuiApplication::clipboard()->text().toStdString(); }
    void Copy(QWidget& window, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keyClick(&window, Qt::Key_C, modifiers);
    }
};

TEST_F(CopyCommandTest, CtrlCOnTheRulerCopiesItsLengthPositionOrBandAsNumberAndUnit) {
    struct Case {
        const char* name;
        std::string options;
        std::function<void(TScreenRuler&)> act;
        const char* copied;
    };
    const auto hover = [this](int x, int y) {
        return [this, x, y](TScreenRuler& ruler) {
            PointAtClient(x, y);
            ruler.FormMouseMove(false, x, y);
        };
    };
    const Case cases[] = {
        {"the length", "", [](TScreenRuler&) {}, "500 px"},
        {"the length in centimetres", "[Options]\r\nMeasurement=1\r\n", [](TScreenRuler&) {},
         "13.2 cm"},
        {"the position on the top edge", "", hover(123, 5), "123 px"},
        {"a band's distance", "",
         [hover](TScreenRuler& ruler) {
             hover(100, 5)(ruler);
             ruler.FormMouseDown(Qt::LeftButton, 100, 5);
             ruler.FormMouseMove(true, 157, 5);
             ruler.FormMouseUp();
         },
         "57 px"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.options);
        Activate(Ruler());
        c.act(Ruler());
        // The magnifier never takes the focus from the ruler on a desktop; offscreen, showing it
        // does.
        Activate(Ruler());
        Copy(Ruler());
        EXPECT_EQ(Clipboard(), c.copied);
        // The same through the menu item.
        QGuiApplication::clipboard()->clear();
        State().menuCopyReading->trigger();
        EXPECT_EQ(Clipboard(), c.copied);
        DestroyWindows();
    }
}

TEST_F(CopyCommandTest, CtrlCDuringPointToPointCopiesTheDistanceAndBothPartsOfASlantedLine) {
    struct Case {
        QPoint press, pointer;
        bool ctrl;
        const char* copied;
    };
    const Case cases[] = {
        {{100, 100}, {400, 500}, false, "500 px\n\u0394x=300 px, \u0394y=400 px, \u03b8=-53.1\u00b0"},
        {{400, 500}, {100, 100}, false, "500 px\n\u0394x=300 px, \u0394y=400 px, \u03b8=126.9\u00b0"},
        {{100, 100}, {160, 130}, true, "60 px"},
        {{100, 100}, {100, 103}, false, "3 px"},
    };
    Start();
    Ruler().show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copied);
        Ruler().btnP2PClick();
        Activate(Overlay());
        Copy(Overlay());
        EXPECT_EQ(Clipboard(), "0 px");
        Overlay().FormMouseDown(c.press.x(), c.press.y());
        Overlay().FormMouseMove(true, c.ctrl, c.pointer.x(), c.pointer.y());
        Copy(Overlay());
        EXPECT_EQ(Clipboard(), c.copied);
        Overlay().FormMouseUp(c.pointer.x(), c.pointer.y());
    }
}

TEST_F(CopyCommandTest, CtrlShiftCCopiesTheMagnifiersCentreColour) {
    Start();
    Activate(Ruler());
    // On the top edge the magnifier's centre is the desktop 10 pixels above the pointer.
    PointAtClient(123, 5);
    Ruler().FormMouseMove(false, 123, 5);
    Activate(Ruler());
    const QPoint centre(Ruler().Left() + 123, Ruler().Top() - 10);
    const std::string expected = HexColourText(SyntheticScreen::PatternAt(centre.x(), centre.y()));
    Copy(Ruler(), Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Clipboard(), expected);
    EXPECT_EQ(State().FUnit, MeasurementUnit::Pixels); // not taken for the C key

    // During point to point: the pixel under the crosshair, and the line's end while measuring.
    Ruler().btnP2PClick();
    Activate(Overlay());
    Overlay().FormMouseMove(false, false, 500, 400);
    Copy(Overlay(), Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Clipboard(), HexColourText(SyntheticScreen::PatternAt(500, 400)));
    Overlay().FormMouseDown(500, 400);
    Overlay().FormMouseMove(true, false, 300, 700);
    Copy(Overlay(), Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Clipboard(), HexColourText(SyntheticScreen::PatternAt(300, 700)));
}

TEST_F(CopyCommandTest, WhereTheScreenCannotBeReadNoColourIsShownOrCopied) {
    Start();
    Desktop().Problem = QStringLiteral("The desktop does not let the ruler read the screen.");
    Activate(Ruler());
    const auto swatchCentre = [this] {
        const TRect& swatch = TfrmMagnifier::ColourSwatch;
        return Magnifier().BackBuffer().pixel(swatch.Left + 5, swatch.Top + 5) & 0xFFFFFFu;
    };

    // Above the top edge the centre would be the desktop's: unknown, so no swatch and no copy.
    PointAtClient(123, 5);
    Ruler().FormMouseMove(false, 123, 5);
    Activate(Ruler());
    EXPECT_TRUE(Magnifier().CentreColourText().isEmpty());
    EXPECT_EQ(swatchCentre(), 0xC0C0C0u); // the row's silver, not the grey of an empty picture
    Copy(Ruler(), Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Clipboard(), "before");

    // On a frozen picture that holds no screen pixels, the same.
    Ruler().btnP2PClick();
    Activate(Overlay());
    Overlay().FormMouseMove(false, false, 500, 400);
    EXPECT_TRUE(Magnifier().CentreColourText().isEmpty());
    Copy(Overlay(), Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Clipboard(), "before");
}

} // namespace

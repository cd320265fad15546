// The unit items, "Always on Top" and "Show Magnifier Window" as commands on the live ruler.
#include "ProgramFixture.h"

#include <QAction>
#include <QWindow>

namespace {

// Filled into the back buffer before each command; any pixel left with it means that part was not
// repainted.
constexpr QRgb Marker = 0xFF123456; // a colour no ruler picture holds

// Counts the pixels still equal to Marker; zero means every pixel was drawn again.
int MarkerPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == Marker;
    return count;
}

class SwitchCommandTest : public ProgramFixture {};

TEST_F(SwitchCommandTest, EveryUnitItemRebuildsTheTemplatesAndRepaintsAlsoWhenAlreadyInForce) {
    Start();
    TScreenRuler& ruler = Ruler();
    struct Case {
        QAction* item;
        MeasurementUnit unit;
        const char* unitTemplate;
        // Each readout must match the unit template below with the width inserted.
        const char* readout; // the length readout of the 500-pixel ruler
    };
    // Pixels first and Inches twice test a unit that is already in force.
    const Case cases[] = {
        {State().menuPixels, MeasurementUnit::Pixels, "%d px", "W=500 px"}, // already in force
        {State().menuCentimeters, MeasurementUnit::Centimeters, "%s cm", "W=13.2 cm"},
        {State().menuInches, MeasurementUnit::Inches, "%s in", "W=5.21 in"},
        {State().menuInches, MeasurementUnit::Inches, "%s in", "W=5.21 in"}, // again
        {State().menuPicas, MeasurementUnit::Picas, "%s pc", "W=31.25 pc"},
        {State().menuDesktopPixels, MeasurementUnit::DesktopPixels, "%s dp", "W=500 dp"},
        {State().menuPixels, MeasurementUnit::Pixels, "%d px", "W=500 px"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->text().toStdString());
        // Filled before each command, so a skipped repaint shows as leftover marker pixels.
        ruler.BackBuffer().fill(Marker);
        // Every unit item goes through this one handler, which takes the item as its argument.
        ruler.menuPicasClick(c.item);
        EXPECT_EQ(State().FUnit, c.unit);
        EXPECT_TRUE(c.item->isChecked());
        // The length and distance templates are the unit template with a "W=" or "D=" prefix.
        EXPECT_EQ(State().Templates.UnitTemplate, c.unitTemplate);
        EXPECT_EQ(State().Templates.LengthTemplate, std::string("W=") + c.unitTemplate);
        EXPECT_EQ(State().Templates.DistanceTemplate, std::string("D=") + c.unitTemplate);
        EXPECT_EQ(Readout(), c.readout);
        EXPECT_EQ(MarkerPixels(ruler.BackBuffer()), 0) << "not repainted";
        // Nothing else changes.
        EXPECT_EQ(State().FOrientation, Orientation::Horizontal);
        EXPECT_EQ(ruler.ClientWidth(), 500);
        EXPECT_EQ(ruler.Color(), clWhite);
    }
}

TEST_F(SwitchCommandTest, AlwaysOnTopTogglesTheLiveWindowsBandWithoutRecreatingIt) {
    Start();
    TScreenRuler& ruler = Ruler();
    ruler.show();
    ASSERT_TRUE(ruler.windowHandle());
    // The id, the handle and the place are taken before any toggle, so each round can show that
    // the window was not recreated or moved.
    const WId id = ruler.winId();
    const QWindow* handle = ruler.windowHandle();
    const QRect place = ruler.geometry();
    // The switch starts on, so the rounds go off, on, off.
    ASSERT_TRUE(State().menuAlwaysontop->isChecked());
    for (bool onTop : {false, true, false}) {
        SCOPED_TRACE(onTop);
        State().menuAlwaysontop->trigger();
        EXPECT_EQ(State().menuAlwaysontop->isChecked(), onTop);
        EXPECT_EQ(ruler.windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        EXPECT_EQ(ruler.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        EXPECT_TRUE(ruler.windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(ruler.windowHandle(), handle);
        EXPECT_EQ(ruler.winId(), id);
        EXPECT_TRUE(ruler.isVisible());
        EXPECT_EQ(ruler.geometry(), place);
    }
}

TEST_F(SwitchCommandTest, MagnifierSwitchedOffStaysHiddenInAMeasuringZone) {
    Start();
    TScreenRuler& ruler = Ruler();
    ruler.show();
    // Points at client (250,2) near the top edge, which must give the crTopStick cursor of the
    // measuring zone.
    const auto restInTopZone = [&] {
        PointAtClient(250, 2);
        ruler.FormMouseMove(false, 250, 2);
        ASSERT_EQ(ruler.CursorId(), crTopStick);
    };
    restInTopZone();
    EXPECT_TRUE(Magnifier().isVisible());

    // Hidden first, so the later "still hidden" can come only from the switch being off.
    Magnifier().hide();
    State().menuShowMagnifier->trigger();
    EXPECT_FALSE(State().FShowMagnifier);
    restInTopZone();
    EXPECT_FALSE(Magnifier().isVisible());

    // Switched on again, the next rest in the zone shows the magnifier.
    State().menuShowMagnifier->trigger();
    EXPECT_TRUE(State().FShowMagnifier);
    restInTopZone();
    EXPECT_TRUE(Magnifier().isVisible());
}

} // namespace

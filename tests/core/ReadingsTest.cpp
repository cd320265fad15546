/*
 * Tests the text shown for a point-to-point measurement and the colour readout. CalibrateScreen
 * turns display metrics into a ScreenCalibration, and PointToPointReading uses it to convert pixel
 * counts into the chosen unit and fill the unit template. A slanted line gets a second text line
 * with both parts and the angle.
 */
#include "Readings.h"

#include <gtest/gtest.h>

namespace {

TEST(PointToPointReading, GivesTheDistanceAndBothPartsOfASlantedLine) {
    // Exactly 4 pixels per millimetre, 96 pixels per inch.
    const ScreenCalibration calibration = CalibrateScreen({2000, 1200, 500, 300, 96, 96});
    struct Case {
        const char* unitTemplate;
        MeasurementUnit unit;
        const char* separator;
        int distance, dx, dy;
        const char* expected;
    };
    // The angle is taken with y pointing up: dx 300, dy 400 gives -53.1 degrees and dx -300, dy
    // -400 gives 126.9, while the parts are shown without sign. Centimetres and picas divide by 4
    // px/mm and 16 px/pica, so 500 px is 12.5 cm. The separator replaces every decimal point, the
    // angle's included, and an unknown unit gives an empty string.
    const Case cases[] = {
        {"%d px", MeasurementUnit::Pixels, ".", 500, 300, 400,
         "500 px\n\u0394x=300 px, \u0394y=400 px, \u03b8=-53.1\u00b0"},
        {"%d px", MeasurementUnit::Pixels, ".", 60, 60, 0, "60 px"},
        {"%d px", MeasurementUnit::Pixels, ".", 60, 0, -60, "60 px"},
        {"%d px", MeasurementUnit::Pixels, ".", 0, 0, 0, "0 px"},
        {"%s cm", MeasurementUnit::Centimeters, ".", 500, -300, -400,
         "12.5 cm\n\u0394x=7.5 cm, \u0394y=10.0 cm, \u03b8=126.9\u00b0"},
        {"%s in", MeasurementUnit::Inches, ",", 96, 48, -83,
         "1,00 in\n\u0394x=0,50 in, \u0394y=0,86 in, \u03b8=60,0\u00b0"},
        {"%s pc", MeasurementUnit::Picas, ".", 16, 0, 16, "1.00 pc"},
        {"%d px", static_cast<MeasurementUnit>(9), ".", 500, 300, 400, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(PointToPointReading(c.unitTemplate, c.distance, c.dx, c.dy, c.unit, calibration,
                                      c.separator),
                  c.expected);
    }
}

TEST(PointToPointReading, InAStretchedWindowCountsDevicePixelsAndTheWindowsOwnAsDesktopPixels) {
    // A line on the frozen picture in a window that the compositor shows 2 and 1.5 times as large.
    struct Case {
        double scale;
        MeasurementUnit unit;
        const char* unitTemplate;
        const char* expected;
    };
    // With scale 2 the 500 window pixels are 1000 device pixels, and at 1.5 they are 750; desktop
    // pixels stay 500 at any scale.
    const Case cases[] = {
        {2, MeasurementUnit::Pixels, "%d px",
         "1000 px\n\u0394x=600 px, \u0394y=800 px, \u03b8=-53.1\u00b0"},
        {2, MeasurementUnit::DesktopPixels, "%s dp",
         "500 dp\n\u0394x=300 dp, \u0394y=400 dp, \u03b8=-53.1\u00b0"},
        {1.5, MeasurementUnit::Pixels, "%d px",
         "750 px\n\u0394x=450 px, \u0394y=600 px, \u03b8=-53.1\u00b0"},
        {1.5, MeasurementUnit::DesktopPixels, "%s dp",
         "500 dp\n\u0394x=300 dp, \u0394y=400 dp, \u03b8=-53.1\u00b0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        DisplayMetrics metrics{1280, 800, 300, 190, 96, 96, c.scale, c.scale};
        EXPECT_EQ(PointToPointReading(c.unitTemplate, 500, 300, 400, c.unit,
                                      CalibrateScreen(metrics), "."),
                  c.expected);
    }
}

TEST(HexColourText, IsUppercaseRedGreenBlueWithoutAlpha) {
    EXPECT_EQ(HexColourText(0xFF123456u), "#123456");
    EXPECT_EQ(HexColourText(0x00ABCDEFu), "#ABCDEF");
    EXPECT_EQ(HexColourText(0xFF000000u), "#000000");
    // A top byte of 0x80 is dropped just like 0xFF or 0x00.
    EXPECT_EQ(HexColourText(0x80FF0A0Bu), "#FF0A0B");
}

} // namespace

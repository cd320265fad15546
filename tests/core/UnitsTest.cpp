/*
 * Checks the unit arithmetic behind the ruler's readouts. CalibrateScreen turns display metrics
 * into pixels per millimetre, centimetre, inch and pica, plus desktop and device ratios.
 * FormatReadout divides a pixel count by one of those ratios, rounds it, and fills the first
 * placeholder of a template. UpdateReadoutTemplates builds the unit, length and distance
 * templates, picks the live readout and sets the vertical label step. RoundHalfEven and
 * FormatFixed are the rounding and fixed-point text steps the readouts rest on, and the
 * calibration helpers give fixed screens so every expected text can be worked out by hand.
 */
#include "Units.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

// 1920 x 1080 pixels reported as 508 x 285.75 mm, 96 pixels per inch: about 3.78 pixels/mm.
ScreenCalibration Standard96() {
    return CalibrateScreen({1920, 1080, 508, 285.75, 96, 96});
}

// Exactly 4 pixels per millimetre on both axes, 96 pixels per inch (16 per pica).
ScreenCalibration FourPerMM() {
    // Round numbers make the half-way cases exact: 2 px is 0.5 mm and 8 px is half a pica, so
    // rounding ties are tested without floating-point noise.
    return CalibrateScreen({2000, 1200, 500, 300, 96, 96});
}

// Every X value differs from its Y value, so a readout shows which one it divided by.
ScreenCalibration SplitAxes() {
    // Built field by field instead of through CalibrateScreen, so each ratio can be chosen freely;
    // any field not set here keeps whatever ScreenCalibration defaults to.
    ScreenCalibration c;
    c.PixelsPerMMX = 4;
    c.PixelsPerMMY = 2;
    c.PixelsPerCMX = 40;
    c.PixelsPerCMY = 20;
    c.PixelsPerInchX = 120;
    c.PixelsPerInchY = 96;
    c.PixelsPerPicaX = 20;
    c.PixelsPerPicaY = 16;
    return c;
}

// Short aliases keep each row of the case tables below on one line.
constexpr auto kPixels = MeasurementUnit::Pixels;
constexpr auto kCentimeters = MeasurementUnit::Centimeters;
constexpr auto kInches = MeasurementUnit::Inches;
constexpr auto kPicas = MeasurementUnit::Picas;
constexpr auto kDesktopPixels = MeasurementUnit::DesktopPixels;

// Standard96 on a desktop scaled by `scale`.
ScreenCalibration Scaled(double scale) {
    // Same metrics as Standard96 with only the desktop scale changed, so the physical ratios stay
    // put while PixelsPerDesktopPixel follows the scale where it is usable.
    DisplayMetrics metrics{1920, 1080, 508, 285.75, 96, 96};
    metrics.scale = scale;
    return CalibrateScreen(metrics);
}

// Standard96's size laid out as 1920 x 1080 desktop pixels on an output of `scale` times as many
// device pixels, whose compositor draws X windows in desktop pixels and stretches them.
ScreenCalibration Stretched(double scale) {
    DisplayMetrics metrics{1920, 1080, 508, 285.75, 96, 96};
    metrics.scale = scale;
    // With both factors equal, PixelsPerDesktopPixel works out to 1 and DevicePixelsPerPixel
    // carries the stretch, as the chrome test below checks for 2 and 1.5.
    metrics.devicePixelsPerPixel = scale;
    return CalibrateScreen(metrics);
}

// Casts any int to the enum so tests can pass units past the named ones; the tests below treat 5,
// 7, 200 and 255 as out of range.
MeasurementUnit StrayUnit(int value) {
    return static_cast<MeasurementUnit>(value);
}

// Ties go to the even neighbour whatever the sign: 12.5 gives 12, 13.5 gives 14, -2.5 gives -2 and
// -1.5 gives -2. Anything not exactly half rounds to nearest, so 0.4999 gives 0 and -7.6 gives -8.
// The 2147483646.5 case checks that a tie just under INT_MAX still resolves to the even value.
TEST(RoundHalfEven, RoundsToNearestWithHalvesToEven) {
    struct Case {
        double value;
        int expected;
    };
    const Case cases[] = {
        {12.5, 12},  {13.5, 14},  {48.5, 48},    {-0.5, 0},  {-1.5, -2}, {-2.5, -2},
        {0.4999, 0}, {0.5001, 1}, {132.29, 132}, {-7.6, -8}, {0.0, 0},   {2147483646.5, 2147483646},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RoundHalfEven(c.value), c.expected);
    }
}

// Values beyond int saturate to INT_MIN or INT_MAX, infinities included, and NaN yields 0.
// 2147483648.0 is one past INT_MAX and -2147483649.0 one below INT_MIN, so the clamp starts
// exactly at the edge.
TEST(RoundHalfEven, ClampsValuesOutsideIntRange) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        int expected;
    };
    const Case cases[] = {
        {1e300, INT_MAX},
        {-1e300, INT_MIN},
        {inf, INT_MAX},
        {-inf, INT_MIN},
        {2147483648.0, INT_MAX},
        {-2147483649.0, INT_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RoundHalfEven(c.value), c.expected);
    }
}

// Millimetre ratios are pixels over reported size: 2000 / 500 = 4 and 1000 / 400 = 2.5, times 10
// for centimetres. Inch ratios come straight from the logical dpi, and picas are a sixth of that:
// 120 / 6 = 20 and 72 / 6 = 12.
TEST(CalibrateScreen, CentimetresFollowReportedSizeAndInchesFollowDpi) {
    // 2000 px over 500 mm and 1000 px over 400 mm, at 120 x 72 logical dpi: one inch on the
    // ruler is not 2.54 of its centimetres.
    const ScreenCalibration c = CalibrateScreen({2000, 1000, 500, 400, 120, 72});
    EXPECT_DOUBLE_EQ(c.PixelsPerMMX, 4.0);
    EXPECT_DOUBLE_EQ(c.PixelsPerMMY, 2.5);
    EXPECT_DOUBLE_EQ(c.PixelsPerCMX, 40.0);
    EXPECT_DOUBLE_EQ(c.PixelsPerCMY, 25.0);
    EXPECT_DOUBLE_EQ(c.PixelsPerInchX, 120.0);
    EXPECT_DOUBLE_EQ(c.PixelsPerInchY, 72.0);
    EXPECT_DOUBLE_EQ(c.PixelsPerPicaX, 20.0);
    EXPECT_DOUBLE_EQ(c.PixelsPerPicaY, 12.0);
}

// Each input falls back on its own. A non-positive size or a zero pixel count makes millimetres
// dpi / 25.4, and a non-positive dpi counts as 96. With both missing, millimetres become 96 /
// 25.4, about 3.78.
TEST(CalibrateScreen, UnknownSizeOrResolutionFallsBack) {
    struct Case {
        const char* name;
        DisplayMetrics metrics;
        double mmX, mmY, inchX, inchY;
    };
    // 127 dpi is exactly 5 pixels per millimetre, 254 dpi exactly 10.
    const Case cases[] = {
        {"0 mm takes millimetres from the dpi", {1920, 1080, 0, 0, 127, 254}, 5, 10, 127, 254},
        {"negative mm as 0 mm", {1920, 1080, -508, -1, 127, 254}, 5, 10, 127, 254},
        {"0 dpi counts as 96", {2000, 1000, 500, 400, 0, 0}, 4, 2.5, 96, 96},
        {"negative dpi counts as 96", {2000, 1000, 500, 400, -120, -1}, 4, 2.5, 96, 96},
        {"0 mm and 0 dpi", {1920, 1080, 0, 0, 0, 0}, 96 / 25.4, 96 / 25.4, 96, 96},
        {"0 pixels gives no usable ratio either", {0, 0, 500, 400, 127, 254}, 5, 10, 127, 254},
    };
    // Centimetre and pica fields are checked as derived values, ten per millimetre and a sixth of
    // the inch, so each fallback is seen to carry through every field.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenCalibration cal = CalibrateScreen(c.metrics);
        EXPECT_DOUBLE_EQ(cal.PixelsPerMMX, c.mmX);
        EXPECT_DOUBLE_EQ(cal.PixelsPerMMY, c.mmY);
        EXPECT_DOUBLE_EQ(cal.PixelsPerCMX, c.mmX * 10);
        EXPECT_DOUBLE_EQ(cal.PixelsPerCMY, c.mmY * 10);
        EXPECT_DOUBLE_EQ(cal.PixelsPerInchX, c.inchX);
        EXPECT_DOUBLE_EQ(cal.PixelsPerInchY, c.inchY);
        EXPECT_DOUBLE_EQ(cal.PixelsPerPicaX, c.inchX / 6);
        EXPECT_DOUBLE_EQ(cal.PixelsPerPicaY, c.inchY / 6);
    }
}

// The integer counts units of ten to the minus decimals: 12345 with 2 decimals is 123 whole and 45
// hundredths, joined by the separator. Zeros pad the fraction (5 gives 0.05), and the sign goes
// before a leading zero (-5 gives -0.05). Zero or negative decimals print a bare integer, and a
// multi-byte separator is written as given. INT64_MIN and INT64_MAX check that the magnitude is
// taken without overflow.
TEST(FormatFixed, WritesSignDigitsAndSeparator) {
    struct Case {
        std::int64_t value;
        int decimals;
        const char* separator;
        const char* expected;
    };
    const Case cases[] = {
        {0, 1, ".", "0.0"},
        {0, 2, ".", "0.00"},
        {5, 1, ".", "0.5"},
        {5, 2, ".", "0.05"},
        {-5, 1, ".", "-0.5"},
        {-5, 2, ".", "-0.05"},
        {-132, 1, ".", "-13.2"},
        {12345, 2, ",", "123,45"},
        {100, 2, ".", "1.00"},
        {7, 0, ".", "7"},
        {-7, -3, ".", "-7"},
        {521, 2, "\xC2\xB7",
         "5\xC2\xB7"
         "21"},
        {INT64_MIN, 2, ".", "-92233720368547758.08"},
        {INT64_MAX, 1, ".", "922337203685477580.7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FormatFixed(c.value, c.decimals, c.separator), c.expected);
    }
}

// One FormatReadout call and its expected text; separator is the decimal mark handed on to the
// fixed-point step.
struct ReadoutCase {
    const char* name;
    const char* templ;
    std::int32_t pixels;
    MeasurementUnit unit;
    ScreenCalibration calibration;
    const char* separator;
    const char* expected;
};

TEST(FormatReadout, FormatsEachUnitWithItsRounding) {
    const ReadoutCase cases[] = {
        {"12 px at 96 dpi: 12.5 hundredths round to 12", "%s in", 12, kInches, Standard96(), ".",
         "0.12 in"},
        {"2 px at 16 px/pica: 12.5 rounds to 12", "%s pc", 2, kPicas, FourPerMM(), ".", "0.12 pc"},
        {"8 px at 16 px/pica", "%s pc", 8, kPicas, FourPerMM(), ".", "0.50 pc"},
        {"10 px at 4 px/mm: 2.5 mm rounds to 2", "%s cm", 10, kCentimeters, FourPerMM(), ".",
         "0.2 cm"},
        {"6 px at 4 px/mm: 1.5 mm rounds to 2", "%s cm", 6, kCentimeters, FourPerMM(), ".",
         "0.2 cm"},
        {"2 px at 4 px/mm: 0.5 mm rounds to 0", "%s cm", 2, kCentimeters, FourPerMM(), ".",
         "0.0 cm"},
        {"0 px", "%d px", 0, kPixels, Standard96(), ".", "0 px"},
        {"0 cm", "%s cm", 0, kCentimeters, Standard96(), ".", "0.0 cm"},
        {"0 in", "%s in", 0, kInches, Standard96(), ".", "0.00 in"},
        {"0 pc", "%s pc", 0, kPicas, Standard96(), ".", "0.00 pc"},
        {"500 px over 1920/508 mm", "%s cm", 500, kCentimeters, Standard96(), ".", "13.2 cm"},
        {"500 px at 96 dpi in inches", "%s in", 500, kInches, Standard96(), ".", "5.21 in"},
        {"500 px at 96 dpi in picas", "%s pc", 500, kPicas, Standard96(), ".", "31.25 pc"},
        {"length of a 500 px ruler", "W=%d px", 500, kPixels, Standard96(), ".", "W=500 px"},
        {"comma separator, cm", "%s cm", 500, kCentimeters, Standard96(), ",", "13,2 cm"},
        {"comma separator, in", "D=%s in", 500, kInches, Standard96(), ",", "D=5,21 in"},
        {"negative pixels", "%d px", -7, kPixels, Standard96(), ".", "-7 px"},
        {"negative half millimetre", "%s cm", -20, kCentimeters, FourPerMM(), ".", "-0.5 cm"},
        {"negative hundredths", "%s in", -12, kInches, Standard96(), ".", "-0.12 in"},
        {"-0.5 mm rounds to an unsigned zero", "%s cm", -2, kCentimeters, FourPerMM(), ".",
         "0.0 cm"},
        {"most negative count", "%d px", INT32_MIN, kPixels, Standard96(), ".", "-2147483648 px"},
    };
    for (const ReadoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatReadout(c.templ, c.pixels, c.unit, c.calibration, c.separator), c.expected);
    }
}

// Desktop pixels are the count divided by PixelsPerDesktopPixel, rounded half-even to tenths, with
// a decimal only when the tenth is not zero. So 799 / 2 = 399.5, 100 / 1.5 = 66.67 reads 66.7, and
// 10 / 1.75 = 5.71 reads 5.7, but 750 / 1.5 reads 500. INT32_MIN / 2 is exactly -1073741824, and
// Scaled(40) has fallen back to 1, so 40 px read 40 dp.
TEST(FormatReadout, DesktopPixelsDivideByTheScaleWithADecimalOnlyWhereNeeded) {
    const ReadoutCase cases[] = {
        {"100 %: as pixels", "%s dp", 500, kDesktopPixels, Standard96(), ".", "500 dp"},
        {"200 %: a whole half", "W=%s dp", 1000, kDesktopPixels, Scaled(2), ".", "W=500 dp"},
        {"200 %: an odd count", "%s dp", 799, kDesktopPixels, Scaled(2), ".", "399.5 dp"},
        {"150 %: whole", "%s dp", 750, kDesktopPixels, Scaled(1.5), ".", "500 dp"},
        {"150 %: a third", "%s dp", 100, kDesktopPixels, Scaled(1.5), ".", "66.7 dp"},
        {"125 %: four fifths", "%s dp", 3, kDesktopPixels, Scaled(1.25), ",", "2,4 dp"},
        {"175 %: rounds to a tenth", "D=%s dp", 10, kDesktopPixels, Scaled(1.75), ".",
         "D=5.7 dp"},
        {"negative count", "%s dp", -3, kDesktopPixels, Scaled(2), ".", "-1.5 dp"},
        {"0 dp", "%s dp", 0, kDesktopPixels, Scaled(2), ".", "0 dp"},
        {"most negative count", "%s dp", INT32_MIN, kDesktopPixels, Scaled(2), ".",
         "-1073741824 dp"},
        {"pixels keep counting device pixels", "%d px", 800, kPixels, Scaled(2), ".", "800 px"},
        {"an unusable scale counts as 100 %", "%s dp", 40, kDesktopPixels, Scaled(40), ".",
         "40 dp"},
    };
    for (const ReadoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatReadout(c.templ, c.pixels, c.unit, c.calibration, c.separator), c.expected);
    }
}

// In a stretched window, px multiplies window pixels by DevicePixelsPerPixel and rounds half-even
// to an integer: 400 × 1.5 = 600, 401 × 1.5 = 601.5 gives 602, and -4 × 1.25 = -5. INT32_MAX × 2
// saturates, and a factor of 40 counts as 1. dp reads the window pixels unchanged because
// PixelsPerDesktopPixel is 1 there.
TEST(FormatReadout, InAStretchedWindowPixelsCountDevicePixelsAndDesktopPixelsWindowPixels) {
    const ReadoutCase cases[] = {
        {"200 %: 400 window pixels", "W=%d px", 400, kPixels, Stretched(2), ".", "W=800 px"},
        {"200 %: the same in dp", "W=%s dp", 400, kDesktopPixels, Stretched(2), ".", "W=400 dp"},
        {"150 %: 400 window pixels", "%d px", 400, kPixels, Stretched(1.5), ".", "600 px"},
        {"150 %: the same in dp", "%s dp", 400, kDesktopPixels, Stretched(1.5), ".", "400 dp"},
        {"150 %: half a device pixel goes to even", "%d px", 401, kPixels, Stretched(1.5), ".",
         "602 px"},
        {"125 %: negative", "%d px", -4, kPixels, Stretched(1.25), ".", "-5 px"},
        {"200 %: the count saturates", "%d px", INT32_MAX, kPixels, Stretched(2), ".",
         "2147483647 px"},
        {"an unusable factor counts as 1", "%d px", 400, kPixels, Stretched(40), ".", "400 px"},
    };
    for (const ReadoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatReadout(c.templ, c.pixels, c.unit, c.calibration, c.separator), c.expected);
    }
}

// PixelsPerDesktopPixel is the scale divided by the device factor, so {3, 1.5} gives 2. A NaN or
// zero device factor counts as 1, and {1, 2} reads a desktop ratio of 1, not 0.5.
TEST(CalibrateScreen, AStretchedWindowHasItsChromeAtOneHundredPercent) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double scale;
        double devicePerPixel;
        double desktop;
        double device;
    } cases[] = {{2, 2, 1, 2},     {1.5, 1.5, 1, 1.5}, {2, 1, 2, 1},   {1, 1, 1, 1},
                 {1.25, nan, 1.25, 1}, {2, 0, 2, 1},   {1, 2, 1, 2},   {3, 1.5, 2, 1.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << ", " << c.devicePerPixel);
        // Aggregate order is pixel width and height, millimetre width and height, dpi X and Y,
        // then scale and device pixels per pixel.
        DisplayMetrics metrics{1920, 1080, 508, 285.75, 96, 96, c.scale, c.devicePerPixel};
        const ScreenCalibration cal = CalibrateScreen(metrics);
        EXPECT_EQ(cal.PixelsPerDesktopPixel, c.desktop);
        EXPECT_EQ(cal.DevicePixelsPerPixel, c.device);
        // Centimetres stay those of the window's pixels, whatever the device under them.
        EXPECT_EQ(cal.PixelsPerMMX, Standard96().PixelsPerMMX);
    }
}

// Zero, negative, NaN and 40 are all unusable and leave the desktop ratio at 1, while 1.25 and 2
// pass through unchanged.
TEST(CalibrateScreen, TakesTheDesktopScaleWhereItIsUsable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double scale;
        double expected;
    } cases[] = {{1, 1}, {1.25, 1.25}, {2, 2}, {0, 1}, {-2, 1}, {nan, 1}, {40, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        const ScreenCalibration cal = Scaled(c.scale);
        EXPECT_EQ(cal.PixelsPerDesktopPixel, c.expected);
        // The physical units do not move with the scale.
        EXPECT_EQ(cal.PixelsPerMMX, Standard96().PixelsPerMMX);
        // Inches stay tied to the logical dpi whatever the desktop scale.
        EXPECT_EQ(cal.PixelsPerInchY, Standard96().PixelsPerInchY);
    }
}

TEST(FormatReadout, DividesByTheSameAxisWhateverTheOrientation) {
    // Centimetres by PixelsPerMMX, inches by PixelsPerInchY, picas by PixelsPerPicaX; the
    // other axis would give a different text in every case.
    const ReadoutCase cases[] = {
        {"vertical length of 300 px in cm uses X (Y would read 15.0)", "H=%s cm", 300, kCentimeters,
         SplitAxes(), ".", "H=7.5 cm"},
        {"horizontal length in inches uses Y (X would read 0.80)", "W=%s in", 96, kInches,
         SplitAxes(), ".", "W=1.00 in"},
        {"vertical length in picas uses X (Y would read 6.00)", "H=%s pc", 96, kPicas, SplitAxes(),
         ".", "H=4.80 pc"},
    };
    for (const ReadoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatReadout(c.templ, c.pixels, c.unit, c.calibration, c.separator), c.expected);
    }
}

// Only the first %s or %d is filled. Any other percent sequence, a second placeholder, or a
// template without one is copied unchanged, and the text after the placeholder is kept.
TEST(FormatReadout, ReplacesOnlyTheFirstPlaceholder) {
    const ReadoutCase cases[] = {
        {"no placeholder is copied", "no number here", 10, kCentimeters, FourPerMM(), ".",
         "no number here"},
        {"lone percent sign is copied", "100%", 10, kCentimeters, FourPerMM(), ".", "100%"},
        {"empty template", "", 10, kCentimeters, FourPerMM(), ".", ""},
        {"placeholder in the middle", "[%s]", 10, kCentimeters, FourPerMM(), ".", "[0.2]"},
        {"second placeholder is left", "%s %s", 10, kCentimeters, FourPerMM(), ".", "0.2 %s"},
        {"other conversions are skipped", "%x %d", 10, kPixels, FourPerMM(), ".", "%x 10"},
        {"placeholder at the very end", "D=%s", 10, kCentimeters, FourPerMM(), ".", "D=0.2"},
    };
    for (const ReadoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatReadout(c.templ, c.pixels, c.unit, c.calibration, c.separator), c.expected);
    }
}

// An unknown unit yields empty text whatever the template.
TEST(FormatReadout, UnitOutsideRangeGivesEmptyText) {
    for (int value : {5, 7, 255}) {
        SCOPED_TRACE(value);
        // Called without a separator, so FormatReadout's default decimal mark applies.
        EXPECT_EQ(FormatReadout("%d px", 500, StrayUnit(value), Standard96()), "");
        EXPECT_EQ(FormatReadout("W=%s cm", 500, StrayUnit(value), Standard96()), "");
    }
}

// Holds the three outputs that UpdateReadoutTemplates writes through references, so a test can
// preset them and see which ones a call changes.
struct TemplateRun {
    ReadoutTemplates templates;
    std::string readout;
    // Starts at 0; tests preset it to a marker such as -1, 77 or 1234 to tell a written step from
    // a kept one.
    std::int32_t labelStep = 0;

    void Update(MeasurementUnit unit, Orientation orientation, const ScreenCalibration& cal,
                bool band = false, bool edge = false) {
        // The brace list fills the request in the order unit, orientation, band, edge.
        UpdateReadoutTemplates({unit, orientation, band, edge}, cal, templates, readout, labelStep);
    }
};

// Every unit gets a bare template, a length template prefixed W= for horizontal or H= for
// vertical, and a distance template prefixed D=. Pixels use %d; every other unit, desktop pixels
// included, uses %s.
TEST(UpdateReadoutTemplates, BuildsTheThreeTemplates) {
    struct Case {
        MeasurementUnit unit;
        Orientation orientation;
        const char* unitTemplate;
        const char* lengthTemplate;
        const char* distanceTemplate;
    };
    const Case cases[] = {
        {kPixels, Orientation::Horizontal, "%d px", "W=%d px", "D=%d px"},
        {kPixels, Orientation::Vertical, "%d px", "H=%d px", "D=%d px"},
        {kCentimeters, Orientation::Horizontal, "%s cm", "W=%s cm", "D=%s cm"},
        {kCentimeters, Orientation::Vertical, "%s cm", "H=%s cm", "D=%s cm"},
        {kInches, Orientation::Horizontal, "%s in", "W=%s in", "D=%s in"},
        {kInches, Orientation::Vertical, "%s in", "H=%s in", "D=%s in"},
        {kPicas, Orientation::Horizontal, "%s pc", "W=%s pc", "D=%s pc"},
        {kPicas, Orientation::Vertical, "%s pc", "H=%s pc", "D=%s pc"},
        {kDesktopPixels, Orientation::Horizontal, "%s dp", "W=%s dp", "D=%s dp"},
        {kDesktopPixels, Orientation::Vertical, "%s dp", "H=%s dp", "D=%s dp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lengthTemplate);
        TemplateRun run;
        run.Update(c.unit, c.orientation, Standard96());
        EXPECT_EQ(run.templates.UnitTemplate, c.unitTemplate);
        EXPECT_EQ(run.templates.LengthTemplate, c.lengthTemplate);
        EXPECT_EQ(run.templates.DistanceTemplate, c.distanceTemplate);
    }
}

// The chosen template is copied over the stale readout. A band selects the distance template even
// when the edge cursor is also set, the edge cursor alone selects the bare unit template, and
// otherwise the length template is used.
TEST(UpdateReadoutTemplates, BandBeatsEdgeCursorWhichBeatsLength) {
    struct Case {
        bool band;
        bool edge;
        const char* expected;
    };
    const Case cases[] = {
        {true, false, "D=%s in"},
        {true, true, "D=%s in"},
        {false, true, "%s in"},
        {false, false, "H=%s in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "band " << c.band << " edge " << c.edge);
        TemplateRun run;
        run.readout = "stale";
        run.Update(kInches, Orientation::Vertical, Standard96(), c.band, c.edge);
        EXPECT_EQ(run.readout, c.expected);
    }
}

// On a vertical ruler the label step is a rounded pixel distance per unit. Centimetres take
// PixelsPerCMY (37.8 gives 38, 36.5 gives 36), inches half of PixelsPerInchY (97 / 2 = 48.5 gives
// 48), picas five times PixelsPerPicaY (16 × 5 = 80), and desktop pixels 50 times
// PixelsPerDesktopPixel (62.5 gives 62). Pixels give 50 except in a window stretched 1.5 times,
// where 100 / 1.5 ≈ 66.7 gives 67.
TEST(UpdateReadoutTemplates, VerticalRulerSetsTheLabelStep) {
    struct Case {
        const char* name;
        MeasurementUnit unit;
        ScreenCalibration calibration;
        std::int32_t expected;
    };
    ScreenCalibration cm375 = Standard96();
    cm375.PixelsPerCMY = 37.5;
    ScreenCalibration cm365 = Standard96();
    cm365.PixelsPerCMY = 36.5;
    const Case cases[] = {
        {"pixels", kPixels, Standard96(), 50},
        {"pixels at 200 % stay device pixels", kPixels, Scaled(2), 50},
        {"desktop pixels at 100 %", kDesktopPixels, Standard96(), 50},
        {"desktop pixels at 200 %", kDesktopPixels, Scaled(2), 100},
        {"desktop pixels at 125 %: 62.5 goes to even 62", kDesktopPixels, Scaled(1.25), 62},
        {"pixels in a window stretched 2 times: 100 device pixels", kPixels, Stretched(2), 50},
        {"pixels in a window stretched 1.5 times: 66.7", kPixels, Stretched(1.5), 67},
        {"desktop pixels in a stretched window", kDesktopPixels, Stretched(2), 50},
        {"cm over 1080 px / 285.75 mm: 37.8", kCentimeters, Standard96(), 38},
        {"cm at 37.5 goes to even 38", kCentimeters, cm375, 38},
        {"cm at 36.5 goes to even 36", kCentimeters, cm365, 36},
        {"inches at 96 dpi", kInches, Standard96(), 48},
        {"inches at 97 dpi: 48.5 goes to even 48", kInches,
         CalibrateScreen({1920, 1080, 508, 285.75, 97, 97}), 48},
        {"inches at 120 dpi", kInches, CalibrateScreen({1920, 1080, 508, 285.75, 120, 120}), 60},
        {"picas at 96 dpi", kPicas, Standard96(), 80},
        {"picas at 120 dpi", kPicas, CalibrateScreen({1920, 1080, 508, 285.75, 120, 120}), 100},
        {"inches follow Y only", kInches, SplitAxes(), 48},
        {"cm follow Y only", kCentimeters, SplitAxes(), 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemplateRun run;
        // -1 marks the step as unset, so a case expecting any real value proves the call wrote it.
        run.labelStep = -1;
        run.Update(c.unit, Orientation::Vertical, c.calibration);
        EXPECT_EQ(run.labelStep, c.expected);
    }
}

// A horizontal ruler leaves the label step as it was for every named unit.
TEST(UpdateReadoutTemplates, HorizontalRulerKeepsTheLabelStep) {
    for (MeasurementUnit unit : {kPixels, kCentimeters, kInches, kPicas, kDesktopPixels}) {
        SCOPED_TRACE(static_cast<int>(unit));
        TemplateRun run;
        run.labelStep = 1234;
        run.Update(unit, Orientation::Horizontal, Standard96());
        EXPECT_EQ(run.labelStep, 1234);
    }
}

// The step follows each vertical unit change, 50 for pixels and then 41.2 rounded to 41. It
// survives a switch to horizontal, whose readout takes the W= template.
TEST(UpdateReadoutTemplates, UnitSwitchOnVerticalThenOrientationSwitch) {
    ScreenCalibration cal = Standard96();
    cal.PixelsPerCMY = 41.2;
    TemplateRun run;
    run.Update(kPixels, Orientation::Vertical, cal);
    EXPECT_EQ(run.labelStep, 50);
    run.Update(kCentimeters, Orientation::Vertical, cal);
    EXPECT_EQ(run.labelStep, 41);
    run.Update(kCentimeters, Orientation::Horizontal, cal);
    EXPECT_EQ(run.labelStep, 41);
    EXPECT_EQ(run.readout, "W=%s cm");
}

// An out-of-range unit leaves all three templates and the label step as the previous inches call
// set them, and formatting with that unit still gives empty text.
TEST(UpdateReadoutTemplates, UnitOutsideRangeKeepsUnitTemplateAndLabelStep) {
    for (int value : {5, 200}) {
        SCOPED_TRACE(value);
        TemplateRun run;
        run.Update(kInches, Orientation::Vertical, Standard96());
        run.Update(StrayUnit(value), Orientation::Vertical, Standard96());
        EXPECT_EQ(run.templates.UnitTemplate, "%s in");
        EXPECT_EQ(run.templates.LengthTemplate, "H=%s in");
        EXPECT_EQ(run.templates.DistanceTemplate, "D=%s in");
        EXPECT_EQ(run.labelStep, 48);
        EXPECT_EQ(FormatReadout(run.readout, 96, StrayUnit(value), Standard96()), "");
    }
}

// An orientation value outside the two named ones gets the W= prefix and, like horizontal, keeps
// the label step.
TEST(UpdateReadoutTemplates, StrayOrientationTakesWidthPrefixAndKeepsLabelStep) {
    TemplateRun run;
    run.labelStep = 77;
    run.Update(kPicas, static_cast<Orientation>(2), Standard96());
    EXPECT_EQ(run.templates.LengthTemplate, "W=%s pc");
    EXPECT_EQ(run.labelStep, 77);
}

// Templates built for a ruler feed straight into FormatReadout: 350 / 96 = 3.646 in becomes 365
// hundredths and reads H=3.65 in.
TEST(UpdateReadoutTemplates, TemplatesFormatTheRulerLength) {
    struct Case {
        MeasurementUnit unit;
        Orientation orientation;
        std::int32_t pixels;
        const char* expected;
    };
    const Case cases[] = {
        {kPixels, Orientation::Horizontal, 500, "W=500 px"},
        {kInches, Orientation::Vertical, 350, "H=3.65 in"},
        {kCentimeters, Orientation::Horizontal, 500, "W=13.2 cm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        TemplateRun run;
        run.Update(c.unit, c.orientation, Standard96());
        EXPECT_EQ(FormatReadout(run.readout, c.pixels, c.unit, Standard96()), c.expected);
    }
}

} // namespace

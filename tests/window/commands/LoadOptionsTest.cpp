// Reading the options file at start-up: every key applied, defaults for what is missing or
// unreadable, and damaged files giving a usable ruler. The display is 1024 x 768 throughout.
#include "Colors.h"
#include "OptionsFixture.h"

#include <QDir>

namespace {

using namespace std::string_literals;

// OptionsFixture supplies Restart, OptionsFile, Readout and the checked-item helpers used below.
class LoadOptionsTest : public OptionsFixture {};

// Without an options file, every setting takes its default value.
TEST_F(LoadOptionsTest, NoFileTurnsOnTopAndMagnifierOnWithWhiteOpaqueAndPixels) {
    Start();
    TScreenRuler& ruler = Ruler();
    EXPECT_TRUE(State().menuAlwaysontop->isChecked());
    EXPECT_TRUE(ruler.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(State().menuShowMagnifier->isChecked());
    EXPECT_EQ(ruler.Color(), clWhite);
    // Transparency level 0 is fully opaque, alpha 255.
    EXPECT_EQ(CheckedLevel(), State().menuTransparencyLevels[0]);
    EXPECT_EQ(ruler.Alpha(), 255);
    EXPECT_EQ(CheckedUnit(), State().menuPixels);
    EXPECT_TRUE(State().menuHorizontal->isChecked());
}

TEST_F(LoadOptionsTest, SizePlaceAndRememberedLengths) {
    struct Case {
        std::string file;
        Orientation orientation;
        QRect place;
        int previousWidth;
        int previousHeight;
        const char* readout;
    };
    // The designed place is centred across and 200 pixels above centre down: a horizontal ruler
    // 500 x 100 gives (1024 - 500) / 2 = 262 and (768 - 100) / 2 - 200 = 134, and a vertical one
    // 100 x 350 gives 462 and 9. A vertical ruler ignores Width, and a horizontal one ignores
    // Height. Remembered lengths shorter than 500 and 350 keep those; longer ones such as 900 and
    // 351 are kept.
    const Case cases[] = {
        {OptionsFile({"Orientation=1", "Width=800"}),
         Orientation::Vertical,
         {462, 9, 100, 350},
         500,
         350,
         "H=350 px"},
        {OptionsFile({"Width=640", "Left=100", "Top=50", "Height=300"}),
         Orientation::Horizontal,
         {100, 50, 640, 100},
         500,
         350,
         "W=640 px"},
        {OptionsFile({"Orientation=1", "Height=420", "Left=-30", "Top=700"}),
         Orientation::Vertical,
         {-30, 700, 100, 420},
         500,
         350,
         "H=420 px"},
        {OptionsFile({"PreviousWidth=300", "PreviousHeight=0"}),
         Orientation::Horizontal,
         {262, 134, 500, 100},
         500,
         350,
         "W=500 px"},
        {OptionsFile({"PreviousWidth=900", "PreviousHeight=-5"}),
         Orientation::Horizontal,
         {262, 134, 500, 100},
         900,
         350,
         "W=500 px"},
        {OptionsFile({"PreviousWidth=499", "PreviousHeight=351"}),
         Orientation::Horizontal,
         {262, 134, 500, 100},
         500,
         351,
         "W=500 px"},
        // Only the low eight bits count; an orientation this ruler does not know is horizontal.
        {OptionsFile({"Orientation=257"}),
         Orientation::Vertical,
         {462, 9, 100, 350},
         500,
         350,
         "H=350 px"},
        {OptionsFile({"Orientation=256", "Width=700"}),
         Orientation::Horizontal,
         {162, 134, 700, 100},
         500,
         350,
         "W=700 px"},
        {OptionsFile({"Orientation=5", "Width=700"}),
         Orientation::Horizontal,
         {162, 134, 700, 100},
         500,
         350,
         "W=700 px"},
        // Sizes no window can have are bounded, placed by the bounded size.
        {OptionsFile({"Width=2000000000"}),
         Orientation::Horizontal,
         {(1024 - 32767) / 2, 134, 32767, 100},
         500,
         350,
         "W=32767 px"},
        {OptionsFile({"Orientation=1", "Height=2000000000"}),
         Orientation::Vertical,
         {462, (768 - 32767) / 2 - 200, 100, 32767},
         500,
         350,
         "H=32767 px"},
        // Lengths below the sizing minimums are raised to them, so the buttons stay in reach.
        {OptionsFile({"Width=-50"}),
         Orientation::Horizontal,
         {(1024 - 300) / 2, 134, 300, 100},
         500,
         350,
         "W=300 px"},
        {OptionsFile({"Width=0"}),
         Orientation::Horizontal,
         {362, 134, 300, 100},
         500,
         350,
         "W=300 px"},
        {OptionsFile({"Width=299", "Left=10", "Top=20"}),
         Orientation::Horizontal,
         {10, 20, 300, 100},
         500,
         350,
         "W=300 px"},
        {OptionsFile({"Orientation=1", "Height=0"}),
         Orientation::Vertical,
         {462, 84, 100, 200},
         500,
         350,
         "H=200 px"},
        {OptionsFile({"Width=300", "Left=724", "Top=668"}),
         Orientation::Horizontal,
         {724, 668, 300, 100},
         500,
         350,
         "W=300 px"},
        // A place that misses the screen comes back onto it, with no overflow on the way.
        {OptionsFile({"Left=-100000"}),
         Orientation::Horizontal,
         {0, 134, 500, 100},
         500,
         350,
         "W=500 px"},
        {OptionsFile({"Left=2147483647"}),
         Orientation::Horizontal,
         {524, 134, 500, 100},
         500,
         350,
         "W=500 px"},
        {OptionsFile({"Width=2147483647", "Left=2147483647", "Top=-2147483648"}),
         Orientation::Horizontal,
         {0, 0, 32767, 100},
         500,
         350,
         "W=32767 px"},
    };
    // Covers bounding to 32767 with C++ division toward zero: (768 - 32767) / 2 - 200 = -16199.
    // Widths below 300 and heights below 200 are raised to those values. A fit at 724 + 300 = 1024
    // is kept. Places off screen are clamped, so Left=2147483647 gives 1024 - 500 = 524.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Restart(c.file);
        const TScreenRuler& ruler = Ruler();
        EXPECT_EQ(State().FOrientation, c.orientation);
        EXPECT_EQ(State().menuVertical->isChecked(), c.orientation == Orientation::Vertical);
        EXPECT_EQ(ruler.geometry(), c.place);
        EXPECT_EQ(State().FPreviousWidth, c.previousWidth);
        EXPECT_EQ(State().FPreviousHeight, c.previousHeight);
        EXPECT_EQ(Readout(), c.readout);
        // The back buffer stays within MaximumSide even when the window length is bounded.
        EXPECT_LE(Ruler().BackBuffer().width(), FormWindow::MaximumSide);
        EXPECT_LE(Ruler().BackBuffer().height(), FormWindow::MaximumSide);
    }
}

// The value's low byte picks the unit, so 260 gives 4, 259 gives 3, 0x102 gives 2 and 256 gives 0.
// Values 5, 7, 255 and -1, whose low byte is 255, name no unit, and text cannot be read at all;
// all of these give pixels. 500 px reads as 13.2 cm (500 / 37.8), 5.21 in (500 / 96) and 31.25 pc
// (six picas per inch).
TEST_F(LoadOptionsTest, MeasurementTakesTheLowByteAndAnUnknownUnitReadsAsPixels) {
    struct Case {
        const char* value;
        MeasurementUnit unit;
        const char* readout;
    };
    const Case cases[] = {
        {"0", MeasurementUnit::Pixels, "W=500 px"},
        {"1", MeasurementUnit::Centimeters, "W=13.2 cm"},
        {"2", MeasurementUnit::Inches, "W=5.21 in"},
        {"3", MeasurementUnit::Picas, "W=31.25 pc"},
        {"4", MeasurementUnit::DesktopPixels, "W=500 dp"},
        {"260", MeasurementUnit::DesktopPixels, "W=500 dp"},
        {"5", MeasurementUnit::Pixels, "W=500 px"},
        {"256", MeasurementUnit::Pixels, "W=500 px"},
        {"259", MeasurementUnit::Picas, "W=31.25 pc"},
        {"0x102", MeasurementUnit::Inches, "W=5.21 in"},
        {"7", MeasurementUnit::Pixels, "W=500 px"},
        {"255", MeasurementUnit::Pixels, "W=500 px"},
        {"-1", MeasurementUnit::Pixels, "W=500 px"},
        {"inches", MeasurementUnit::Pixels, "W=500 px"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Restart(OptionsFile({std::string("Measurement=") + c.value}));
        TScreenRuler& ruler = Ruler();
        EXPECT_EQ(State().FUnit, c.unit);
        QAction* const units[] = {State().menuPixels, State().menuCentimeters, State().menuInches,
                                  State().menuPicas, State().menuDesktopPixels};
        // The menu items are listed in the enum's order, so the unit's number indexes them.
        EXPECT_EQ(CheckedUnit(), units[int(c.unit)]);
        EXPECT_EQ(Readout(), c.readout);
        // Saving writes the unit's own number, not the value that was read, so 260 comes back as
        // 4.
        ruler.SaveOptions();
        EXPECT_NE(ReadOptionsFile().find("Measurement=" + std::to_string(int(c.unit)) + "\r\n"),
                  std::string::npos);
    }
}

TEST_F(LoadOptionsTest, SwitchesReadAsIntegersWithTrueForAnythingElse) {
    struct Case {
        const char* line;
        bool onTop;
        bool magnifier;
    };
    // Zero turns a switch off. Any other integer, text or an empty value turns it on. "$0" is read
    // as the number 0, so it turns the switch off.
    const Case cases[] = {
        {"AlwaysOnTop=0", false, true},      {"AlwaysOnTop=7", true, true},
        {"AlwaysOnTop=yes", true, true},     {"AlwaysOnTop=true", true, true},
        {"AlwaysOnTop=", true, true},        {"AlwaysOnTop=$0", false, true},
        {"ShowMagnifier=false", true, true}, {"ShowMagnifier=0", true, false},
        {"ShowMagnifier=-1", true, true},    {"ShowMagnifier=", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Restart(OptionsFile({c.line}));
        const TScreenRuler& ruler = Ruler();
        EXPECT_EQ(State().menuAlwaysontop->isChecked(), c.onTop);
        EXPECT_EQ(ruler.windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.onTop);
        EXPECT_EQ(State().FShowMagnifier, c.magnifier);
        EXPECT_EQ(State().menuShowMagnifier->isChecked(), c.magnifier);
    }
}

TEST_F(LoadOptionsTest, ColourByNameOrNumberAndUnreadableColourLeavesWhiteAndReadsOn) {
    struct Case {
        const char* value;
        TColor colour;
        const char* written;
    };
    // Names are matched in any case. "$000000FF" and 255 are both the number 0x000000FF, which is
    // clRed in BBGGRR order. A value that names no colour or does not fit in 32 bits, such as
    // $1000000000, leaves white, and saving then writes white's name.
    const Case cases[] = {
        {"clRed", clRed, "clRed"},
        {"CLRED", clRed, "clRed"},
        {"cLrEd", clRed, "clRed"},
        {"$000000FF", clRed, "clRed"},
        {"255", clRed, "clRed"},
        {"$00C0FFFF", 0x00C0FFFF, "$00C0FFFF"},
        {"clbtnface", clBtnFace, "clBtnFace"},
        {"banana", clWhite, "clWhite"},
        {"", clWhite, "clWhite"},
        {"$1000000000", clWhite, "clWhite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Restart(OptionsFile({std::string("Color=") + c.value, "Transparency=30"}));
        TScreenRuler& ruler = Ruler();
        EXPECT_EQ(ruler.Color(), c.colour);
        // Painted in it: the background fills most of the ruler.
        const QImage& picture = ruler.BackBuffer();
        const QRgb background = ToQRgb(ColorToRGB(c.colour));
        int painted = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                painted += picture.pixel(x, y) == background;
        // More than half of all pixels are in the background colour.
        EXPECT_GT(painted, picture.width() * picture.height() / 2);
        // The start-up went on past the colour.
        EXPECT_EQ(CheckedLevel(), State().menuTransparencyLevels[3]);
        // Alpha is 255 times the opaque share, cut to an integer: 255 * 70 / 100 = 178.5 gives
        // 178.
        EXPECT_EQ(ruler.Alpha(), 178);
        ASSERT_TRUE(ruler.SaveOptions());
        EXPECT_NE(ReadOptionsFile().find(std::string("\r\nColor=") + c.written + "\r\n"),
                  std::string::npos);
    }
}

TEST_F(LoadOptionsTest, TransparencyMatchingNoLevelKeepsZeroPercentOpaque) {
    struct Case {
        const char* value;
        int level;
        int alpha;
        const char* written;
    };
    // Only 0 and the tens from 10 to 60 match a level; any other value, and any text, keeps level
    // 0. Hex works both as 0x14 (20) and $1E (30). Alphas follow 255 * (100 - level) / 100, cut to
    // an integer: 10 gives 229 and 50 gives 127.
    const Case cases[] = {
        {"15", 0, 255, "0"},  {"70", 0, 255, "0"},    {"-10", 0, 255, "0"},
        {"ten", 0, 255, "0"}, {"0x14", 2, 204, "20"}, {"50", 5, 127, "50"},
        {"60", 6, 102, "60"}, {"10", 1, 229, "10"},   {"$1E", 3, 178, "30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Restart(OptionsFile({std::string("Transparency=") + c.value}));
        TScreenRuler& ruler = Ruler();
        EXPECT_EQ(CheckedLevel(), State().menuTransparencyLevels[c.level]);
        EXPECT_EQ(ruler.Alpha(), c.alpha);
        ASSERT_TRUE(ruler.SaveOptions());
        // Written in place of the value read.
        const std::string start =
            std::string("[Options]\r\nTransparency=") + c.written + "\r\nOrientation=0\r\n";
        // Saving puts Transparency first, before Orientation, and writes the matched level.
        EXPECT_EQ(ReadOptionsFile().substr(0, start.size()), start);
    }
}

TEST_F(LoadOptionsTest, DamagedFilesGiveAUsableRuler) {
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += char((i * 37) & 0xFF);
    struct Case {
        const char* name;
        std::string file;
        QRect place;
    };
    const QRect designed(262, 134, 500, 100);
    // In "Width=6<NUL>40" the NUL stays in the string through the s suffix, and the ruler keeps
    // 500 rather than 640 or a raised 300. Keys before any [Options] header are ignored. For
    // duplicate keys or sections the first one counts, so a 640-wide ruler sits at (1024 - 640) /
    // 2 = 192. A value too long to read falls back to the default while Left=10 is still taken;
    // overlong lines and keys are passed over.
    const Case cases[] = {
        {"binary bytes", binary, designed},
        {"binary inside the section",
         "[Options]\r\nWidth=6\0"
         "40\r\n"s +
             binary,
         designed},
        {"no section header", "Width=640\r\nOrientation=1\r\nLeft=5\r\n", designed},
        {"empty file", "", designed},
        {"duplicate keys: the first counts",
         OptionsFile({"Width=640", "Width=700", "Left=7"}),
         {7, 134, 640, 100}},
        {"duplicate sections: the first counts",
         OptionsFile({"Width=640"}) + OptionsFile({"Orientation=1", "Width=700"}),
         {192, 134, 640, 100}},
        {"very long value",
         OptionsFile({"Width=" + std::string(100000, '9'), "Left=10"}),
         {10, 134, 500, 100}},
        {"very long line before the section",
         std::string(1 << 20, 'x') + "\r\n" + OptionsFile({"Width=640"}),
         {192, 134, 640, 100}},
        {"very long key",
         OptionsFile({std::string(70000, 'k') + "=1", "Width=640"}),
         {192, 134, 640, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(c.file);
        const TScreenRuler& ruler = Ruler();
        EXPECT_EQ(ruler.geometry(), c.place);
        EXPECT_EQ(State().FOrientation, Orientation::Horizontal);
        // The readout follows whatever width the ruler ended up with.
        EXPECT_EQ(Readout(), "W=" + std::to_string(c.place.width()) + " px");
        EXPECT_EQ(CheckedUnit(), State().menuPixels);
        EXPECT_EQ(ruler.Color(), clWhite);
        EXPECT_EQ(ruler.Alpha(), 255);
    }
}

TEST_F(LoadOptionsTest, OptionsFileThatIsADirectoryGivesTheDefaults) {
    // A directory where the options file should be cannot be read as a file, so the ruler starts
    // with its designed place and readout.
    ASSERT_TRUE(QDir(ProgramDir()).mkdir(QStringLiteral("Options.ini")));
    Start();
    EXPECT_EQ(Ruler().geometry(), QRect(262, 134, 500, 100));
    EXPECT_EQ(Readout(), "W=500 px");
}

} // namespace

// The ruler on scaled desktops: its chrome at the monitor's scale in whole device pixels, its
// scale's ticks on device pixels, readings in pixels and desktop pixels, and the scale of the
// monitor it stands on when monitors differ.
#include "ProgramFixture.h"

#include "DesktopScale.h"

#include <QAction>
#include <QToolButton>
#include <cstdio>

namespace {

constexpr int ScreenWidth = 3840;
constexpr int ScreenHeight = 2160;

std::vector<MonitorInfo> OneMonitorAt(double scale) {
    DisplayMetrics metrics{ScreenWidth, ScreenHeight, 600, 340, 96, 96};
    metrics.scale = scale;
    const QRect whole(0, 0, ScreenWidth, ScreenHeight);
    return {{QStringLiteral("DP-1"), whole, whole, metrics, true}};
}

bool IsBlack(const QImage& image, int x, int y) {
    return (image.pixel(x, y) & 0xFFFFFFu) == 0;
}

struct ScaleCase {
    double scale;
    int length; // first start, horizontal
    int thickness;
    int font;    // label and readout pixel height
    int strip;   // the measuring strip along each long edge
    int minimum; // least horizontal length
    int tall;    // first start, vertical
};

const ScaleCase Scales[] = {
    {1, 500, 100, 13, 16, 300, 350},
    {1.25, 625, 125, 16, 20, 375, 438},
    {1.5, 750, 150, 20, 24, 450, 525},
    {2, 1000, 200, 26, 32, 600, 700},
};

class ScaledChromeTest : public ProgramFixture {
protected:
    void StartAt(const ScaleCase& c, std::optional<std::string> options = std::nullopt) {
        Start(std::move(options), ScreenWidth, ScreenHeight, OneMonitorAt(c.scale));
        if (!HasFatalFailure()) ShowRuler();
    }
};

TEST_F(ScaledChromeTest, FirstStartIsTheUsualRulerAtTheDesktopsScale) {
    for (const ScaleCase& c : Scales) {
        SCOPED_TRACE(c.scale);
        StartAt(c);
        EXPECT_EQ(Ruler().ClientWidth(), c.length);
        EXPECT_EQ(Ruler().ClientHeight(), c.thickness);
        EXPECT_EQ(State().RulerFont.Font().pixelSize(), c.font);
        EXPECT_EQ(State().ReadoutFont.Font().pixelSize(), c.font);
        EXPECT_EQ(State().btnClose->width(), ScaledPixels(20, c.scale));
        EXPECT_EQ(State().btnClose->iconSize().width(), ScaledPixels(16, c.scale));
        // The buttons stand centred across the ruler's thickness.
        EXPECT_EQ(State().btnVertical->y(), (c.thickness - State().btnVertical->height()) / 2);
        EXPECT_EQ(Readout(), "W=" + std::to_string(c.length) + " px");
        // Edge strips and end zones.
        Ruler().FormMouseMove(false, c.length / 2, c.strip - 1);
        EXPECT_EQ(Ruler().CursorId(), crTopStick);
        Ruler().FormMouseMove(false, c.length / 2, c.strip);
        EXPECT_EQ(Ruler().CursorId(), crOpenHand);
        Ruler().FormMouseMove(false, c.length / 2, c.thickness - c.strip + 1);
        EXPECT_EQ(Ruler().CursorId(), crBottomStick);
        Ruler().FormMouseMove(false, ScaledPixels(10, c.scale) - 1, c.thickness / 2);
        EXPECT_EQ(Ruler().CursorId(), crSizeWE);
        Ruler().FormMouseMove(false, ScaledPixels(10, c.scale), c.thickness / 2);
        EXPECT_EQ(Ruler().CursorId(), crOpenHand);

        // Standing up takes the usual upright length and the same thickness.
        State().menuResetPosition->trigger();
        State().menuVertical->trigger();
        EXPECT_EQ(Ruler().ClientWidth(), c.thickness);
        Ruler().SetClientHeight(1);
        State().menuResetPosition->trigger();
        EXPECT_EQ(Ruler().ClientHeight(), c.tall);
        ProgramFixture::TearDown();
    }
}

TEST_F(ScaledChromeTest, ReadingsInPixelsCountDevicePixelsAndInDesktopPixelsDivideByTheScale) {
    for (const ScaleCase& c : Scales) {
        SCOPED_TRACE(c.scale);
        StartAt(c);
        EXPECT_EQ(Readout(), "W=" + std::to_string(c.length) + " px");
        State().menuDesktopPixels->trigger();
        EXPECT_EQ(Readout(), "W=500 dp");
        // A point on the top edge: 301 device pixels from the start.
        PointAtClient(301, 2);
        Ruler().FormMouseMove(false, 301, 2);
        const double desktop = 301 / c.scale;
        const std::string expected = desktop == int(desktop) ? std::to_string(int(desktop)) : [&] {
            char text[32];
            std::snprintf(text, sizeof text, "%.1f", desktop);
            return std::string(text);
        }();
        EXPECT_EQ(Readout(), expected + " dp");
        State().menuPixels->trigger();
        EXPECT_EQ(Readout(), "301 px");
        ProgramFixture::TearDown();
    }
}

TEST_F(ScaledChromeTest, DesktopPixelTicksFallOnWholeDevicePixelsWithTheirScaledLengths) {
    struct Tick {
        int desktopPixel;
        int lengthAt100;
    };
    const Tick ticks[] = {{2, 5}, {4, 5}, {10, 8}, {50, 12}, {100, 16}, {298, 5}, {300, 16}};
    for (const ScaleCase& c : Scales) {
        SCOPED_TRACE(c.scale);
        StartAt(c, "[Options]\r\nMeasurement=4\r\n");
        const QImage& picture = Ruler().BackBuffer();
        for (const Tick& t : ticks) {
            SCOPED_TRACE(t.desktopPixel);
            const int x = RoundHalfEven(t.desktopPixel * c.scale);
            const int length = ScaledPixels(t.lengthAt100, c.scale);
            for (int y = 1; y < length; ++y)
                EXPECT_TRUE(IsBlack(picture, x, y)) << "row " << y;
            // The tick is one device pixel wide and ends where its length does.
            EXPECT_FALSE(IsBlack(picture, x + 1, 1));
            if (t.lengthAt100 < 16) EXPECT_FALSE(IsBlack(picture, x, length));
            // The same on the bottom edge.
            EXPECT_TRUE(IsBlack(picture, x, c.thickness - length + 1));
            EXPECT_FALSE(IsBlack(picture, x + 1, c.thickness - 2));
        }
        ProgramFixture::TearDown();
    }
}

TEST_F(ScaledChromeTest, AStoredLengthBelowTheScaledMinimumIsRaisedAndSavedInDevicePixels) {
    for (const ScaleCase& c : Scales) {
        SCOPED_TRACE(c.scale);
        StartAt(c, "[Options]\r\nWidth=320\r\nLeft=100\r\nTop=100\r\n");
        EXPECT_EQ(Ruler().ClientWidth(), std::max(320, c.minimum));
        EXPECT_EQ(Ruler().ClientHeight(), c.thickness);
        Ruler().SaveOptions();
        EXPECT_NE(
            ReadOptionsFile().find("Width=" + std::to_string(std::max(320, c.minimum)) + "\r\n"),
            std::string::npos);
        ProgramFixture::TearDown();
        // A length the user made at another scale stays as many device pixels.
        StartAt(c, "[Options]\r\nWidth=1234\r\nLeft=100\r\nTop=100\r\n");
        EXPECT_EQ(Ruler().ClientWidth(), 1234);
        ProgramFixture::TearDown();
    }
}

// A Wayland compositor that draws X windows in desktop pixels and stretches them to its output's
// scale: each of the window's pixels is `scale` device pixels across.
std::vector<MonitorInfo> OneStretchedMonitorAt(double scale) {
    DisplayMetrics metrics{1280, 800, 300, 190, 96, 96, scale, scale};
    const QRect whole(0, 0, 1280, 800);
    return {{QStringLiteral("HEADLESS-1"), whole, whole, metrics, true}};
}

TEST_F(ScaledChromeTest, InAStretchedWindowPixelsCountTheDevicePixelsUnderTheRuler) {
    const struct {
        double scale;
        const char* length;
        const char* edge; // 301 window pixels from the start
        int tick100;      // the window column of the tick at device pixel 100
    } cases[] = {{2, "W=1000 px", "602 px", 50}, {1.5, "W=750 px", "452 px", 67}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        Start(std::nullopt, 1280, 800, OneStretchedMonitorAt(c.scale));
        ShowRuler();
        // The compositor shows the 100 % ruler at the output's scale.
        EXPECT_EQ(Ruler().ClientWidth(), 500);
        EXPECT_EQ(Ruler().ClientHeight(), 100);
        EXPECT_EQ(State().RulerFont.Font().pixelSize(), 13);
        EXPECT_EQ(Readout(), c.length);
        const QImage& picture = Ruler().BackBuffer();
        for (int y = 1; y < 16; ++y)
            EXPECT_TRUE(IsBlack(picture, c.tick100, y)) << "row " << y;
        EXPECT_FALSE(IsBlack(picture, c.tick100 + 1, 1));

        PointAtClient(301, 2);
        Ruler().FormMouseMove(false, 301, 2);
        EXPECT_EQ(Readout(), c.edge);
        State().menuDesktopPixels->trigger();
        EXPECT_EQ(Readout(), "301 dp");
        ProgramFixture::TearDown();
    }
}

// Two monitors side by side: L at 100 % on the left, R at 200 % on the right (the primary).
class MixedScalesTest : public ProgramFixture {
protected:
    static std::vector<MonitorInfo> Layout() {
        DisplayMetrics left{1920, 1080, 508, 286, 96, 96};
        DisplayMetrics right{3840, 2160, 600, 340, 96, 96};
        right.scale = 2;
        const QRect l(0, 0, 1920, 1080), r(1920, 0, 3840, 2160);
        return {{QStringLiteral("L"), l, l, left, false}, {QStringLiteral("R"), r, r, right, true}};
    }
};

TEST_F(MixedScalesTest, TheRulerTakesTheScaleOfTheMonitorItStandsOnWhileItMoves) {
    Start(std::nullopt, 5760, 2160, Layout());
    ShowRuler();
    ASSERT_EQ(Ruler().ClientWidth(), 1000);
    ASSERT_EQ(Ruler().ClientHeight(), 200);
    State().menuDesktopPixels->trigger();
    EXPECT_EQ(Readout(), "W=500 dp");

    const struct {
        const char* name;
        int left;
        int thickness;
        int font;
        const char* readout;
    } steps[] = {
        {"mostly still on R", 1500, 200, 26, "W=500 dp"},
        {"mostly on L", 1000, 100, 13, "W=1000 dp"},
        {"wholly on L", 100, 100, 13, "W=1000 dp"},
        {"back on R", 3000, 200, 26, "W=500 dp"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        Ruler().SetLeft(s.left);
        HandleEvents();
        // The length stays as many device pixels; the chrome follows the monitor.
        EXPECT_EQ(Ruler().ClientWidth(), 1000);
        EXPECT_EQ(Ruler().ClientHeight(), s.thickness);
        EXPECT_EQ(State().RulerFont.Font().pixelSize(), s.font);
        EXPECT_EQ(State().btnClose->width(), s.thickness / 5);
        EXPECT_EQ(Readout(), s.readout);
    }
}

} // namespace

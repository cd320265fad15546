/*
 * Checks how a desktop scale factor is worked out from what the platform publishes. Each candidate
 * factor passes a plausibility check. The X resource text is scanned for Xft.dpi, and per-screen
 * lists are parsed in named and plain forms. One source after another is tried for each monitor, a
 * Wayland output's sizes are turned into its scale and the device pixels per X pixel, and window
 * measures are rounded at a scale.
 */
#include "DesktopScale.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace {

TEST(DesktopScale, OnlyAPlausibleScaleIsUsable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The cases put the accepted range's ends at 1 and 8. Zero, negatives, 0.5, 8.01, NaN and the
    // infinities all fall back to 1, and UsableDesktopScale then has no value.
    const struct {
        double value;
        double sane;
    } cases[] = {{1, 1},  {1.25, 1.25}, {1.5, 1.5}, {2, 2},   {3, 3},    {8, 8},  {0, 1},
                 {-2, 1}, {0.5, 1},     {nan, 1},   {inf, 1}, {-inf, 1}, {40, 1}, {8.01, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(SaneDesktopScale(c.value), c.sane);
        EXPECT_EQ(UsableDesktopScale(c.value).has_value(), c.sane == c.value);
    }
}

TEST(DesktopScale, XftDpiIsFoundInTheResourceDatabase) {
    // Spaces around the key and the colon and a trailing CR are allowed, and the value may have
    // decimals. A longer key such as Xft.dpix, a wildcard key, or a missing or non-numeric value
    // gives no dpi.
    const struct {
        const char* text;
        std::optional<double> dpi;
    } cases[] = {
        {"Xft.dpi:\t192\n", 192},
        {"Xcursor.size:\t48\nXft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
        {"Xft.dpi: 120.5", 120.5},
        {"  Xft.dpi  :  96  \r\n", 96},
        {"Xft.dpix:\t192\n*dpi:\t192\n", std::nullopt},
        {"Xft.dpi:\tlarge\n", std::nullopt},
        {"Xft.dpi:\n", std::nullopt},
        {"", std::nullopt},
        {"no colon at all", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(XftDpiFromResources(c.text), c.dpi);
    }
}

TEST(DesktopScale, PerScreenListsInBothForms) {
    const auto named = ParseScreenScaleFactors("DP-1=2;HDMI-1=1.25;eDP-1=0;VGA-1=x");
    ASSERT_EQ(named.size(), 4u);
    EXPECT_EQ(named[0].name, "DP-1");
    EXPECT_EQ(named[0].factor, 2);
    EXPECT_EQ(named[1].name, "HDMI-1");
    EXPECT_EQ(named[1].factor, 1.25);
    // A zero or unreadable factor still yields an entry, with no factor, so the entries after it
    // keep their places.
    EXPECT_EQ(named[2].factor, std::nullopt);
    EXPECT_EQ(named[3].factor, std::nullopt);

    // Entries without '=' have an empty name. The trailing ';' adds no entry.
    const auto plain = ParseScreenScaleFactors("1.5;2;");
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_TRUE(plain[0].name.empty());
    EXPECT_EQ(plain[0].factor, 1.5);
    EXPECT_EQ(plain[1].factor, 2);

    EXPECT_TRUE(ParseScreenScaleFactors("").empty());
    EXPECT_TRUE(ParseScreenScaleFactors("  ").empty());
}

TEST(DesktopScale, EachMonitorTakesTheFirstSourceThatSaysSomethingUsable) {
    // The sources are, in the order the cases give them, the per-screen list, the resource text
    // and a GDK_SCALE value. A named list is looked up by monitor name and a plain list by index.
    // Xft.dpi counts as dpi / 96, so 144 gives 1.5, and 96 gives a usable 1 that outranks
    // GDK_SCALE 2. 72 would give 0.75, which is unusable, so the next source decides. When nothing
    // is usable, the result is 1.
    const struct {
        const char* name;
        DesktopScaleSources sources;
        const char* monitor;
        std::size_t index;
        double expected;
    } cases[] = {
        {"nothing published", {}, "DP-1", 0, 1},
        {"Xft.dpi 192", {"", "Xft.dpi:\t192\n", ""}, "DP-1", 0, 2},
        {"Xft.dpi 144", {"", "Xft.dpi:\t144\n", ""}, "DP-1", 1, 1.5},
        {"Xft.dpi 120", {"", "Xft.dpi:\t120\n", ""}, "DP-1", 0, 1.25},
        {"Xft.dpi 96", {"", "Xft.dpi:\t96\n", "2"}, "DP-1", 0, 1},
        {"Xft.dpi below 96 is no scale", {"", "Xft.dpi:\t72\n", "2"}, "DP-1", 0, 2},
        {"Xft.dpi absurd", {"", "Xft.dpi:\t3840\n", ""}, "DP-1", 0, 1},
        {"GDK_SCALE alone", {"", "", "2"}, "DP-1", 0, 2},
        {"GDK_SCALE 0", {"", "", "0"}, "DP-1", 0, 1},
        {"GDK_SCALE not a number", {"", "", "two"}, "DP-1", 0, 1},
        {"named list, this monitor", {"DP-1=1.5;HDMI-1=2", "Xft.dpi:\t192\n", ""}, "HDMI-1", 0, 2},
        {"named list, another monitor", {"DP-1=1.5", "Xft.dpi:\t120\n", ""}, "HDMI-1", 1, 1.25},
        {"named list, bad factor", {"DP-1=NaN", "", "2"}, "DP-1", 0, 2},
        {"named list, negative factor", {"DP-1=-1", "", ""}, "DP-1", 0, 1},
        {"named list, absurd factor", {"DP-1=40", "", ""}, "DP-1", 0, 1},
        {"plain list by place", {"1;2", "Xft.dpi:\t144\n", ""}, "HDMI-1", 1, 2},
        {"plain list, first place", {"1.75;2", "", ""}, "", 0, 1.75},
        {"plain list too short", {"2", "Xft.dpi:\t144\n", ""}, "HDMI-1", 1, 1.5},
        {"plain list, zero", {"0;0", "", ""}, "HDMI-1", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MonitorScale(c.sources, c.monitor, c.index), c.expected);
    }
}

TEST(DesktopScale, AWaylandOutputSaysItsScaleAndWhatXPixelsAre) {
    // In these cases devicePixelsPerPixel follows device width over X width: 1920 / 1280 gives
    // 1.5, and 2560 / 2560 under KWin gives 1. Scale follows device width over layout width where
    // that exceeds 1, so 1366 / 1093 rounds to 1.25. Where the ratio is 1 or missing, the
    // announced factor is used, as with GNOME's 2. Anything implausible, negative or at INT_MAX
    // falls back to 1.
    const struct {
        const char* name;
        int device, logical, announced, x;
        double scale, devicePerPixel;
    } cases[] = {
        {"sway at 2: X windows stretched", 2560, 1280, 2, 1280, 2, 2},
        {"sway at 1.5", 1920, 1280, 2, 1280, 1.5, 1.5},
        {"1.25 with the layout rounded", 1366, 1093, 2, 1093, 1.25, 1.25},
        {"1.75", 2240, 1280, 2, 1280, 1.75, 1.75},
        {"GNOME: layout in device pixels", 1280, 1280, 2, 1280, 2, 1},
        {"KWin, X applying the scale", 2560, 1280, 2, 2560, 2, 1},
        {"100 %", 1280, 1280, 1, 1280, 1, 1},
        {"nothing announced", 1280, 1280, 0, 1280, 1, 1},
        {"absurd announcement", 1280, 1280, 40, 1280, 1, 1},
        {"no mode", 0, 1280, 2, 1280, 2, 1},
        {"no layout", 2560, 0, 2, 1280, 2, 2},
        {"no X width", 2560, 1280, 2, 0, 2, 1},
        {"X wider than the device", 1280, 1280, 1, 2560, 1, 1},
        {"absurd ratio", 12800, 100, 1, 100, 1, 1},
        {"negative sizes and scale", -2560, -1280, -2, -1280, 1, 1},
        {"the largest sizes", INT_MAX, 1, INT_MAX, INT_MAX, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OutputPixels pixels = WaylandOutputPixels(c.device, c.logical, c.announced, c.x);
        EXPECT_EQ(pixels.scale, c.scale);
        EXPECT_EQ(pixels.devicePixelsPerPixel, c.devicePerPixel);
    }
}

TEST(DesktopScale, ChromeMeasuresRoundToWholePixels) {
    // Halves round up: 13 * 1.5 = 19.5 gives 20, and 5 * 1.5 gives 8, while 13 * 1.25 = 16.25
    // gives 16. Implausible scales such as 40 or 0 leave the size unchanged.
    const struct {
        int pixels;
        double scale;
        int expected;
    } cases[] = {{100, 1, 100}, {13, 1, 13},    {500, 2, 1000}, {100, 1.5, 150},
                 {13, 1.5, 20}, {13, 1.25, 16}, {16, 1.25, 20}, {206, 2, 412},
                 {300, 2, 600}, {5, 1.5, 8},    {100, 40, 100}, {100, 0, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels << " at " << c.scale);
        EXPECT_EQ(ScaledPixels(c.pixels, c.scale), c.expected);
    }
}

} // namespace

// The desktop's scale (how many device pixels make one of the desktop's own pixels) and the
// arithmetic that follows from it: chrome sizes in whole device pixels and lengths in desktop
// pixels. The program itself always works in device pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A scale beyond this is taken for a typing error rather than a monitor.
inline constexpr double MaximumDesktopScale = 8;

// The scale if a desktop can mean it (1 to MaximumDesktopScale), else nullopt: 0, negative,
// not a number, or absurd.
std::optional<double> UsableDesktopScale(double scale);
// The scale if usable, else 1.
double SaneDesktopScale(double scale);

// One entry of a per-screen scale list: a screen's name with its factor, or a bare factor that
// belongs to the screen at the same place in the list. A factor that is no usable scale is kept
// as nullopt, so that it still takes its place.
struct ScreenScaleEntry {
    std::string name;
    std::optional<double> factor;
};
// "name=factor;name=factor" or "factor;factor", as KDE writes QT_SCREEN_SCALE_FACTORS.
std::vector<ScreenScaleEntry> ParseScreenScaleFactors(std::string_view text);

// The Xft.dpi value of an X resource database text (the root window's RESOURCE_MANAGER).
std::optional<double> XftDpiFromResources(std::string_view resources);

// What the desktop publishes about its scale, as read before anything clears it.
struct DesktopScaleSources {
    std::string screenScaleFactors; // QT_SCREEN_SCALE_FACTORS
    std::string resources;          // the X resource database
    std::string gdkScale;           // GDK_SCALE
};

// The scale of the monitor called `name`, at `index` in the window system's list: its entry in
// the per-screen list, else Xft.dpi / 96, else GDK_SCALE, else 1. A source whose value is no
// usable scale counts as not set.
double MonitorScale(const DesktopScaleSources& sources, std::string_view name, std::size_t index);

// How a Wayland session shows one output to X windows.
struct OutputPixels {
    double scale = 1;                // device pixels per desktop pixel
    double devicePixelsPerPixel = 1; // device pixels per X pixel: the scale where the compositor
                                     // stretches X windows, 1 where they get device pixels
};
// An output of `deviceWidth` pixels across (upright), laid out `logicalWidth` pixels across by
// the compositor, announcing the whole-number `outputScale`, and `xWidth` pixels across to X.
// The scale is device over logical width where the layout is smaller than the device (fractional
// scales included), else the announced one (a compositor that lays outputs out in device pixels);
// both ratios come in 120ths, as compositors round them. Widths that say nothing give 1.
OutputPixels WaylandOutputPixels(int deviceWidth, int logicalWidth, int outputScale, int xWidth);

// Counted pixels between labels of a pixel scale: 50, but 100 where a window pixel holds more
// than one counted pixel (labels 50 apart would crowd).
int PixelLabelStep(double countedPerWindowPixel);

// A chrome measure given for 100 % in device pixels at `scale`, rounded to whole pixels. At
// scale 1 it is the measure itself.
int ScaledPixels(int pixels, double scale);

// A device-pixel count in desktop pixels, appended to `out`: a whole number where the division
// comes out whole at a tenth's precision, else with one decimal.
void AppendDesktopPixels(std::string& out, std::int64_t devicePixels, double scale,
                         std::string_view decimalSeparator);

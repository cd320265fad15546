// Display calibration, measurement units and readout texts: the numbers behind every readout.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Stored under "Measurement" and carried by the unit menu items' tags. A hand-edited options
// file can put any byte here, so code must cope with values outside the five named ones.
// Pixels are device pixels; DesktopPixels are the desktop's own (device pixels / its scale).
enum class MeasurementUnit : std::uint8_t {
    Pixels = 0,
    Centimeters = 1,
    Inches = 2,
    Picas = 3,
    DesktopPixels = 4
};

// Stored under "Orientation"; same remark on stray values as for MeasurementUnit.
enum class Orientation : std::uint8_t { Horizontal = 0, Vertical = 1 };

// What the display reports about itself, as plain numbers.
struct DisplayMetrics {
    int widthPixels = 0;
    int heightPixels = 0;
    double widthMM = 0; // physical size; 0 when the display does not know it
    double heightMM = 0;
    double logicalDpiX = 0; // 0 is taken as 96
    double logicalDpiY = 0;
    double scale = 1; // device pixels per desktop pixel; an unusable value is taken as 1
    // Device pixels per window pixel: 1, but the output's scale where a Wayland compositor draws
    // X windows in desktop pixels and stretches them. Pixel counts are then multiplied by it.
    double devicePixelsPerPixel = 1;
};

// Pixels per unit on each axis, computed once at start-up.
struct ScreenCalibration {
    double PixelsPerMMX = 0;
    double PixelsPerMMY = 0;
    double PixelsPerCMX = 0;
    double PixelsPerCMY = 0;
    double PixelsPerInchX = 0;
    double PixelsPerInchY = 0;
    double PixelsPerPicaX = 0;
    double PixelsPerPicaY = 0;
    // Window pixels per desktop pixel on both axes: the monitor's scale, over the device pixels
    // per window pixel. The chrome is drawn at this scale.
    double PixelsPerDesktopPixel = 1;
    // Device pixels per window pixel: what the pixel readings count.
    double DevicePixelsPerPixel = 1;

    bool operator==(const ScreenCalibration&) const = default;
};

// Centimetres follow the reported physical size; inches and picas the logical pixels per inch.
ScreenCalibration CalibrateScreen(const DisplayMetrics& metrics);

// Round to nearest, exact halves to the even neighbour (12.5 -> 12, 13.5 -> 14).
int RoundHalfEven(double value);

// The three readout templates, each with exactly one placeholder ("%d" or "%s").
struct ReadoutTemplates {
    std::string UnitTemplate;
    std::string LengthTemplate;
    std::string DistanceTemplate;
};

// The ruler state that the template rebuild reads.
struct ReadoutState {
    MeasurementUnit unit = MeasurementUnit::Pixels;
    Orientation orientation = Orientation::Horizontal;
    bool bandActive = false;
    bool edgeCursor = false; // the ruler's current cursor is one of the four edge cursors
};

// Rebuilds the templates for the unit and orientation, chooses the readout template and, on a
// vertical ruler, sets the label step. A unit outside 0..4 keeps UnitTemplate as it was.
void UpdateReadoutTemplates(const ReadoutState& state, const ScreenCalibration& calibration,
                            ReadoutTemplates& templates, std::string& readoutTemplate,
                            std::int32_t& labelStep);

// Formats a window-pixel count in the unit through the template: pixels are device pixels (the
// count times DevicePixelsPerPixel, rounded). Centimetres divide by PixelsPerMMX,
// inches by PixelsPerInchY, picas by PixelsPerPicaX and desktop pixels by PixelsPerDesktopPixel
// whatever the orientation. A unit outside 0..4 gives an empty text.
std::string FormatReadout(std::string_view readoutTemplate, std::int32_t pixels,
                          MeasurementUnit unit, const ScreenCalibration& calibration,
                          std::string_view decimalSeparator = ".");

// A number with a fixed count of decimals and the given separator, as in "0.0" or "0.00".
std::string FormatFixed(std::int64_t scaledValue, int decimals, std::string_view decimalSeparator);

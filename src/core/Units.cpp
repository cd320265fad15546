/*
 * Turns what a display reports into pixels-per-unit figures, and pixel counts into readout texts.
 * CalibrateScreen runs once to fill a ScreenCalibration, which the other two functions read.
 * UpdateReadoutTemplates picks a template with one placeholder and, on vertical rulers, a label
 * step. FormatReadout replaces that placeholder with the number. Fractional units go through
 * AppendFixed, which prints an integer already scaled by a power of ten, so no floating-point
 * formatting reaches the text.
 */
#include "Units.h"

#include "DesktopScale.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace {

constexpr double kStandardDpi = 96.0;
constexpr double kMMPerInch = 25.4;

// A display may report 0 (or garbage) for its logical resolution; the standard setting then
// keeps inches and picas usable.
double EffectiveDpi(double dpi) {
    return std::isfinite(dpi) && dpi > 0 ? dpi : kStandardDpi;
}

// Pixels per millimetre from the reported physical size. A display that does not know its size
// (0 mm) would give a division by zero, so millimetres are then taken from the logical dpi.
double PixelsPerMM(int pixels, double mm, double dpi) {
    if (pixels > 0 && std::isfinite(mm) && mm > 0) return pixels / mm;
    return dpi / kMMPerInch;
}

// Relies on the five units being the contiguous values 0 to 4; any stray byte from the options
// file is above 4 and is rejected.
bool IsKnownUnit(MeasurementUnit unit) {
    return static_cast<std::uint8_t>(unit) <= static_cast<std::uint8_t>(MeasurementUnit::DesktopPixels);
}

// Prints scaledValue with its last `decimals` digits after the separator: 1234 with 2 gives
// "12.34", 50 with 2 gives "0.50" and -5 with 2 gives "-0.05"; a negative count of decimals is
// treated as zero.
void AppendFixed(std::string& out, std::int64_t scaledValue, int decimals,
                 std::string_view decimalSeparator) {
    if (decimals < 0) decimals = 0;
    // Work on the magnitude so that INT64_MIN and the sign placement ("-0.5") come out right.
    const bool negative = scaledValue < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(scaledValue)
                                             : static_cast<std::uint64_t>(scaledValue);
    // 24 bytes hold the 20 digits of the largest 64-bit magnitude.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    const auto count = static_cast<std::size_t>(end - digits);
    const auto fraction = static_cast<std::size_t>(decimals);

    if (negative) out.push_back('-');
    if (count > fraction) {
        out.append(digits, count - fraction);
    } else {
        out.push_back('0'); // at least one digit before the separator
    }
    if (fraction == 0) return;
    out.append(decimalSeparator);
    // With too few digits for the fraction, leading zeros are padded in, so 5 with 2 decimals
    // becomes "05".
    if (count < fraction) {
        out.append(fraction - count, '0');
        out.append(digits, count);
    } else {
        out.append(end - fraction, fraction);
    }
}

// The number text of a readout, appended to `out`. Returns false for a unit outside 0..4.
bool AppendReadoutNumber(std::string& out, std::int32_t pixels, MeasurementUnit unit,
                         const ScreenCalibration& calibration, std::string_view separator) {
    switch (unit) {
    case MeasurementUnit::Pixels: {
        char buffer[16];
        // At exactly 1 the multiply is skipped and the count is printed unchanged; at 1.5, 100
        // window pixels read as 150.
        const std::int32_t device =
            calibration.DevicePixelsPerPixel == 1
                ? pixels
                : RoundHalfEven(pixels * SaneDesktopScale(calibration.DevicePixelsPerPixel));
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, device).ptr;
        out.append(buffer, end);
        return true;
    }
    // For example, 38 pixels at 3.78 per millimetre give 10.05, rounded to 10 mm and printed as
    // "1.0".
    case MeasurementUnit::Centimeters:
        // Whole millimetres, shown as centimetres.
        AppendFixed(out, RoundHalfEven(pixels / calibration.PixelsPerMMX), 1, separator);
        return true;
    // Hundredths of an inch: 150 pixels at 96 per inch give 156.25, rounded to 156 and printed as
    // "1.56".
    case MeasurementUnit::Inches:
        AppendFixed(out, RoundHalfEven(pixels / calibration.PixelsPerInchY * 100), 2, separator);
        return true;
    case MeasurementUnit::Picas:
        AppendFixed(out, RoundHalfEven(pixels / calibration.PixelsPerPicaX * 100), 2, separator);
        return true;
    case MeasurementUnit::DesktopPixels:
        AppendDesktopPixels(out, pixels, calibration.PixelsPerDesktopPixel, separator);
        return true;
    }
    // Reached only for a unit outside the switch; FormatReadout filters those out before calling.
    return false;
}

// The first "%d" or "%s" in the template, or npos.
std::size_t FindPlaceholder(std::string_view text) {
    // A '%' followed by anything else is skipped and the search goes on from the next character,
    // so a trailing '%' never matches.
    for (std::size_t at = text.find('%'); at != std::string_view::npos;
         at = text.find('%', at + 1)) {
        if (at + 1 < text.size() && (text[at + 1] == 'd' || text[at + 1] == 's')) return at;
    }
    return std::string_view::npos;
}

} // namespace

ScreenCalibration CalibrateScreen(const DisplayMetrics& metrics) {
    const double dpiX = EffectiveDpi(metrics.logicalDpiX);
    const double dpiY = EffectiveDpi(metrics.logicalDpiY);
    ScreenCalibration c;
    c.PixelsPerMMX = PixelsPerMM(metrics.widthPixels, metrics.widthMM, dpiX);
    c.PixelsPerMMY = PixelsPerMM(metrics.heightPixels, metrics.heightMM, dpiY);
    c.PixelsPerCMX = c.PixelsPerMMX * 10;
    c.PixelsPerCMY = c.PixelsPerMMY * 10;
    c.PixelsPerInchX = dpiX;
    c.PixelsPerInchY = dpiY;
    // Six picas to the inch: at 96 dpi one pica is 16 pixels.
    c.PixelsPerPicaX = dpiX / 6;
    c.PixelsPerPicaY = dpiY / 6;
    c.DevicePixelsPerPixel = SaneDesktopScale(metrics.devicePixelsPerPixel);
    // The monitor's scale over the device pixels per window pixel: a scale of 2 with a compositor
    // stretch of 2 leaves 1 window pixel per desktop pixel.
    c.PixelsPerDesktopPixel =
        SaneDesktopScale(SaneDesktopScale(metrics.scale) / c.DevicePixelsPerPixel);
    return c;
}

int RoundHalfEven(double value) {
    // NaN has no nearest integer and maps to 0.
    if (std::isnan(value)) return 0;
    // nearbyint follows the current rounding mode, which is round-to-nearest-even unless
    // someone changed it; it also raises no inexact exception.
    const double rounded = std::nearbyint(value);
    // Results beyond the int range, infinities included, are clamped instead of cast, since the
    // cast would be undefined there.
    if (rounded >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (rounded <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(rounded);
}

void UpdateReadoutTemplates(const ReadoutState& state, const ScreenCalibration& calibration,
                            ReadoutTemplates& templates, std::string& readoutTemplate,
                            std::int32_t& labelStep) {
    // A vertical ruler measures a height, so its length readout starts with "H=".
    const std::string_view prefix = state.orientation == Orientation::Vertical ? "H=" : "W=";

    switch (state.unit) {
    case MeasurementUnit::Pixels:
        templates.UnitTemplate = "%d px";
        break;
    case MeasurementUnit::Centimeters:
        templates.UnitTemplate = "%s cm";
        break;
    case MeasurementUnit::Inches:
        templates.UnitTemplate = "%s in";
        break;
    case MeasurementUnit::Picas:
        templates.UnitTemplate = "%s pc";
        break;
    case MeasurementUnit::DesktopPixels:
        templates.UnitTemplate = "%s dp";
        break;
    }

    templates.LengthTemplate.assign(prefix);
    templates.LengthTemplate += templates.UnitTemplate;
    templates.DistanceTemplate.assign("D=");
    templates.DistanceTemplate += templates.UnitTemplate;

    // The band's distance takes precedence over the edge-cursor form, which takes precedence over
    // the plain length.
    if (state.bandActive) {
        readoutTemplate = templates.DistanceTemplate;
    } else if (state.edgeCursor) {
        readoutTemplate = templates.UnitTemplate;
    } else {
        readoutTemplate = templates.LengthTemplate;
    }

    // The label step is only used to place the readout on a vertical ruler.
    if (state.orientation != Orientation::Vertical) return;
    // Each step is one labelled interval in window pixels; at 96 dpi inches give 48 (half an inch)
    // and picas 80 (five picas).
    switch (state.unit) {
    case MeasurementUnit::Pixels:
        labelStep = RoundHalfEven(PixelLabelStep(calibration.DevicePixelsPerPixel) /
                                  SaneDesktopScale(calibration.DevicePixelsPerPixel));
        break;
    case MeasurementUnit::Centimeters:
        labelStep = RoundHalfEven(calibration.PixelsPerCMY);
        break;
    case MeasurementUnit::Inches:
        labelStep = RoundHalfEven(calibration.PixelsPerInchY * 0.5);
        break;
    case MeasurementUnit::Picas:
        labelStep = RoundHalfEven(calibration.PixelsPerPicaY * 5);
        break;
    case MeasurementUnit::DesktopPixels:
        labelStep = RoundHalfEven(50 * SaneDesktopScale(calibration.PixelsPerDesktopPixel));
        break;
    }
}

std::string FormatReadout(std::string_view readoutTemplate, std::int32_t pixels,
                          MeasurementUnit unit, const ScreenCalibration& calibration,
                          std::string_view decimalSeparator) {
    std::string out;
    // An empty template gives an empty text, and a template without a placeholder is returned as
    // is, with no number.
    if (!IsKnownUnit(unit) || readoutTemplate.empty()) return out;
    const std::size_t at = FindPlaceholder(readoutTemplate);
    if (at == std::string_view::npos) {
        out.assign(readoutTemplate);
        return out;
    }
    // The extra 24 bytes cover the longest number, a sign with an int32 or int64 magnitude.
    out.reserve(readoutTemplate.size() + 24 + decimalSeparator.size());
    out.append(readoutTemplate.substr(0, at));
    AppendReadoutNumber(out, pixels, unit, calibration, decimalSeparator);
    // Skips the two characters of the placeholder; the rest of the template follows the number.
    out.append(readoutTemplate.substr(at + 2));
    return out;
}

std::string FormatFixed(std::int64_t scaledValue, int decimals, std::string_view decimalSeparator) {
    std::string out;
    AppendFixed(out, scaledValue, decimals, decimalSeparator);
    return out;
}

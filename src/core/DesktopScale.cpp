/*
 * Reads desktop scale factors from text the desktop publishes and does the pixel arithmetic that
 * follows from them. Every parsed value goes through UsableDesktopScale, so a factor that is not
 * finite or lies outside 1..MaximumDesktopScale counts as absent. MonitorScale tries the
 * per-screen list by name, then by position, then Xft.dpi, then GDK_SCALE. Number accepts a text
 * only when all of it, once trimmed, is one number.
 */
#include "DesktopScale.h"

#include "Units.h"

#include <charconv>
#include <cmath>

namespace {

// Xft.dpi at this value is scale 1; 144 gives 1.5.
constexpr double kStandardDpi = 96.0;

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The whole text as a number, or nullopt.
std::optional<double> Number(std::string_view text) {
    text = Trimmed(text);
    double value = 0;
    // from_chars always reads a dot as the decimal point, whatever the locale; end must reach the
    // text's end, so "1.5x" fails.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::optional<double> ScaleOf(std::string_view text) {
    const auto value = Number(text);
    return value ? UsableDesktopScale(*value) : std::nullopt;
}

} // namespace

std::optional<double> UsableDesktopScale(double scale) {
    if (!std::isfinite(scale) || scale < 1 || scale > MaximumDesktopScale) return std::nullopt;
    return scale;
}

double SaneDesktopScale(double scale) {
    return UsableDesktopScale(scale).value_or(1.0);
}

std::vector<ScreenScaleEntry> ParseScreenScaleFactors(std::string_view text) {
    std::vector<ScreenScaleEntry> entries;
    // Stops when only blanks remain, so a trailing ';' adds no entry, while an empty item keeps
    // its place: "DP-1=2;;1.5" gives DP-1 with 2, an entry with no factor, then a bare 1.5 at
    // index 2.
    while (!Trimmed(text).empty()) {
        const auto end = text.find(';');
        const std::string_view item = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // rfind takes the last '=', so a name that itself holds '=' keeps it.
        const auto equals = item.rfind('=');
        ScreenScaleEntry& entry = entries.emplace_back();
        if (equals == std::string_view::npos) {
            entry.factor = ScaleOf(item);
        } else {
            entry.name.assign(Trimmed(item.substr(0, equals)));
            entry.factor = ScaleOf(item.substr(equals + 1));
        }
    }
    return entries;
}

std::optional<double> XftDpiFromResources(std::string_view resources) {
    while (!resources.empty()) {
        const auto end = resources.find('\n');
        const std::string_view line = resources.substr(0, end);
        resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos || Trimmed(line.substr(0, colon)) != "Xft.dpi")
            continue;
        // Only the first Xft.dpi line counts, even when its value is no number.
        return Number(line.substr(colon + 1));
    }
    return std::nullopt;
}

double MonitorScale(const DesktopScaleSources& sources, std::string_view name, std::size_t index) {
    const std::vector<ScreenScaleEntry> entries =
        ParseScreenScaleFactors(sources.screenScaleFactors);
    // A named match wins; otherwise a bare entry counts only at this monitor's own index, and an
    // entry without a usable factor is passed over. With "eDP-1=2;1.25", a monitor HDMI at index 1
    // gets 1.25.
    for (const ScreenScaleEntry& entry : entries)
        if (!entry.name.empty() && entry.name == name && entry.factor) return *entry.factor;
    if (index < entries.size() && entries[index].name.empty() && entries[index].factor)
        return *entries[index].factor;
    if (const auto dpi = XftDpiFromResources(sources.resources))
        if (const auto scale = UsableDesktopScale(*dpi / kStandardDpi)) return *scale;
    return ScaleOf(sources.gdkScale).value_or(1.0);
}

OutputPixels WaylandOutputPixels(int deviceWidth, int logicalWidth, int outputScale,
                                 int xWidth) {
    // Compositors round the logical size to whole pixels and fractional scales to 120ths.
    const auto ratio = [](int numerator, int denominator) {
        if (numerator <= 0 || denominator <= 0) return 1.0;
        // 2880 device over 1920 logical is 180/120, exactly 1.5; a ratio below 1 becomes 1 through
        // SaneDesktopScale.
        return SaneDesktopScale(std::nearbyint(120.0 * numerator / denominator) / 120);
    };
    OutputPixels pixels;
    // 2560 device pixels laid out 1707 across rounds to 180/120, so 1.5; equal widths, or a
    // logical width of 0, take the announced whole scale instead.
    pixels.scale = deviceWidth > logicalWidth && logicalWidth > 0
                       ? ratio(deviceWidth, logicalWidth)
                       : SaneDesktopScale(outputScale);
    pixels.devicePixelsPerPixel = ratio(deviceWidth, xWidth);
    return pixels;
}

int PixelLabelStep(double countedPerWindowPixel) {
    return countedPerWindowPixel > 1 ? 100 : 50;
}

int ScaledPixels(int pixels, double scale) {
    // 24 at 1.25 is exactly 30; an unusable scale counts as 1, so the measure comes back
    // unchanged.
    return RoundHalfEven(pixels * SaneDesktopScale(scale));
}

void AppendDesktopPixels(std::string& out, std::int64_t devicePixels, double scale,
                         std::string_view decimalSeparator) {
    // One rounding in tenths decides both forms: 300 device pixels at 1.5 give 2000 tenths,
    // written 200; 301 give 2006.67, rounded to 2007 and written 200.7.
    const double tenths =
        std::nearbyint(static_cast<double>(devicePixels) * 10 / SaneDesktopScale(scale));
    const auto value = static_cast<std::int64_t>(tenths);
    if (value % 10 == 0) {
        out += FormatFixed(value / 10, 0, decimalSeparator);
    } else {
        out += FormatFixed(value, 1, decimalSeparator);
    }
}

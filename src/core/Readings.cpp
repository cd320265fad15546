/*
 * Builds clipboard texts. PointToPointReading formats the distance, and for a slanted line the
 * lengths of its parts, through FormatReadout with one shared unit. HexColourText spells out a
 * colour's red, green and blue nibbles.
 */
#include "Readings.h"

#include "BenchMeasures.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

std::string PointToPointReading(std::string_view unitTemplate, std::int32_t distance,
                                std::int32_t dx, std::int32_t dy, MeasurementUnit unit,
                                const ScreenCalibration& calibration,
                                std::string_view decimalSeparator) {
    const auto reading = [&](std::int32_t pixels) {
        return FormatReadout(unitTemplate, pixels, unit, calibration, decimalSeparator);
    };
    std::string text = reading(distance);
    // A line along one axis, or a unit that formats to nothing, gets the distance alone.
    if (dx == 0 || dy == 0 || text.empty()) return text;
    // Lengths of the parts: a line drawn leftwards or upwards has the same parts.
    const auto length = [](std::int32_t part) {
        // The value is widened first so that -2^31 has a magnitude, which is then clamped to
        // INT32_MAX.
        return std::int32_t(std::min<std::int64_t>(std::llabs(part), INT32_MAX));
    };
    text += "\n\u0394x=" + reading(length(dx)) + ", \u0394y=" + reading(length(dy)) + ", " +
            AngleText(dx, dy, decimalSeparator);
    return text;
}

std::string HexColourText(std::uint32_t colour) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text = "#";
    // Shifts 20 down to 0 take six nibbles, from red to blue, so 0xFF336699 gives "#336699".
    for (int shift = 20; shift >= 0; shift -= 4)
        text += digits[(colour >> shift) & 0xFu];
    return text;
}

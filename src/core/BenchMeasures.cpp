#include "BenchMeasures.h"

#include "Readings.h"
#include "RulerRules.h"

#include <cmath>
#include <numbers>

int LineAngleTenths(int dx, int dy) {
    if (dx == 0 && dy == 0) return 0;
    // Straight left is +180, never -180 (atan2 of a negative zero would give that).
    if (dy == 0 && dx < 0) return 1800;
    // The screen's y grows downwards; a person's angle counts upwards.
    const double degrees = std::atan2(-double(dy), double(dx)) * 180.0 / std::numbers::pi;
    return int(std::lround(degrees * 10.0));
}

namespace {

// The first pixel from `point` along `step` whose colour differs from the one before it, or
// the first position beyond the picture when none does.
int FirstEdge(const PixelView& picture, TPoint point, TPoint step) {
    int x = point.X, y = point.Y;
    for (;;) {
        const int nx = x + step.X, ny = y + step.Y;
        if (!picture.Contains(nx, ny)) return step.X != 0 ? nx : ny;
        if (IsColourEdge(picture.At(x, y), picture.At(nx, ny))) return step.X != 0 ? nx : ny;
        x = nx;
        y = ny;
    }
}

} // namespace

TRect SpaceAround(const PixelView& picture, TPoint point) {
    if (!picture.Contains(point.X, point.Y)) return {};
    // The edges found leftwards and upwards are the last pixels outside the space.
    return {FirstEdge(picture, point, {-1, 0}) + 1, FirstEdge(picture, point, {0, -1}) + 1,
            FirstEdge(picture, point, {1, 0}), FirstEdge(picture, point, {0, 1})};
}

std::string AngleText(int dx, int dy, std::string_view decimalSeparator) {
    return "\u03b8=" + FormatFixed(LineAngleTenths(dx, dy), 1, decimalSeparator) + "\u00b0";
}

std::string MeasurementReading(const BenchMeasurement& measurement, const ReadingFormat& format) {
    const int dx = measurement.to.X - measurement.from.X, dy = measurement.to.Y - measurement.from.Y;
    if (measurement.tool == BenchTool::Line)
        return PointToPointReading(format.unitTemplate, PointDistance(measurement.from, measurement.to),
                                   dx, dy, format.unit, format.calibration,
                                   format.decimalSeparator);
    const auto reading = [&](int pixels) {
        return FormatReadout(format.unitTemplate, pixels, format.unit, format.calibration,
                             format.decimalSeparator);
    };
    const TRect area = measurement.Area();
    return "W=" + reading(area.Width()) + ", H=" + reading(area.Height());
}

std::string MeasurementLabel(const BenchMeasurement& measurement, const ReadingFormat& format) {
    if (measurement.tool != BenchTool::Line) return MeasurementReading(measurement, format);
    const int dx = measurement.to.X - measurement.from.X, dy = measurement.to.Y - measurement.from.Y;
    return "D=" +
           FormatReadout(format.unitTemplate, PointDistance(measurement.from, measurement.to),
                         format.unit, format.calibration, format.decimalSeparator) +
           ", " + AngleText(dx, dy, format.decimalSeparator);
}

std::string MeasurementsReading(std::span<const BenchMeasurement> measurements,
                                const ReadingFormat& format) {
    std::string text;
    for (const BenchMeasurement& measurement : measurements) {
        if (!text.empty()) text += "\n\n";
        text += MeasurementReading(measurement, format);
    }
    return text;
}

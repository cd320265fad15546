// The measuring bench's measurements on a frozen picture: lines with their angle, boxes, and the
// spacing around a point bounded by the first edges; and the text that copies them.
#pragma once

#include "EdgeSnap.h"
#include "Units.h"

#include <span>
#include <string>
#include <string_view>

enum class BenchTool { Line, Box, Spacing };

// A line from `from` to `to`; a box or a spacing as the rectangle between the two corners (right
// column and bottom row left out, as TRect); a spacing also keeps the point its beams start at.
struct BenchMeasurement {
    BenchTool tool = BenchTool::Line;
    TPoint from;
    TPoint to;
    TPoint at;
    bool operator==(const BenchMeasurement&) const = default;
    TRect Area() const { return TRect{from.X, from.Y, to.X, to.Y}.Normalized(); }
};

// The angle of a line with parts dx, dy (screen pixels, y growing downwards) in tenths of a
// degree, counter-clockwise from a line pointing right as a person sees the screen: up and to
// the right is positive. Range -1800..1800; a line pointing left is 1800, no line is 0.
int LineAngleTenths(int dx, int dy);

// The area around `point` bounded by the first edge in each of the four directions (the edge
// rule of the snap: a pixel whose colour differs from the one before it); where no edge comes
// before the picture's border, the border bounds it. Inside a plain 300 x 200 rectangle it is
// that rectangle. A point outside the picture gives an empty area.
TRect SpaceAround(const PixelView& picture, TPoint point);

// How the bench's readings are formatted: the ruler's bare unit template and unit.
struct ReadingFormat {
    std::string_view unitTemplate;
    MeasurementUnit unit = MeasurementUnit::Pixels;
    ScreenCalibration calibration;
    std::string_view decimalSeparator = ".";
};

// "θ=36.9°" for a line's parts, with the given decimal separator.
std::string AngleText(int dx, int dy, std::string_view decimalSeparator);

// A line: its distance, and for a slanted line a second line "Δx=…, Δy=…, θ=…°". A box or a
// spacing: "W=…, H=…".
std::string MeasurementReading(const BenchMeasurement& measurement, const ReadingFormat& format);
// The label drawn beside a measurement: "D=…, θ=…°" for a line, "W=…, H=…" otherwise.
std::string MeasurementLabel(const BenchMeasurement& measurement, const ReadingFormat& format);
// Every measurement in order, separated by an empty line.
std::string MeasurementsReading(std::span<const BenchMeasurement> measurements,
                                const ReadingFormat& format);

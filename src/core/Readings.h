// The texts that the copy commands put on the clipboard: a reading as the number and unit shown
// ("13.2 cm", "300 px"), and a colour as "#RRGGBB".
#pragma once

#include "Units.h"

#include <cstdint>
#include <string>
#include <string_view>

// A reading is formatted through the bare unit template ("%d px", "%s cm", ...), that is as the
// readout without its "W=", "H=" or "D=".

// A point-to-point reading: the distance and, for a line with both a horizontal part dx and a
// vertical part dy, a second line "Δx=…, Δy=…, θ=…°" with their lengths in the same unit and
// the line's angle.
std::string PointToPointReading(std::string_view unitTemplate, std::int32_t distance,
                                std::int32_t dx, std::int32_t dy, MeasurementUnit unit,
                                const ScreenCalibration& calibration,
                                std::string_view decimalSeparator);

// "#RRGGBB" in uppercase for a colour 0xAARRGGBB (alpha ignored).
std::string HexColourText(std::uint32_t colour);

// The ruler's scale as an ordered list of ticks, labels and grip lines, computed without a window.
#pragma once

#include "RulerChrome.h"
#include "Units.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct ScalePoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScalePoint&) const = default;
};

enum class ScaleItemKind : std::uint8_t { Tick, Label, GripLine };
enum class ScaleEdge : std::uint8_t { First, Second }; // top/left, bottom/right

// One item of the scale. Lines (ticks and grips) run from `from` to `to`, `to` not drawn.
// A label's text has its top-left corner at `from`.
struct ScaleItem {
    ScaleItemKind kind = ScaleItemKind::Tick;
    ScaleEdge edge = ScaleEdge::First; // ticks and labels
    int position = 0;                  // along the scale; ticks and labels
    int length = 0;                    // ticks: 16, 12, 8 or 5 at 100 %
    ScalePoint from;
    ScalePoint to;
    std::string text; // labels
};

struct TextExtent {
    int width = 0;
    int height = 0;
};

// Width and height of a label text in the ruler's font (UTF-8 text).
using TextMeasure = std::function<TextExtent(std::string_view)>;

// Lays the scale out for a client area of clientWidth x clientHeight. The items come in this
// order: for each index ascending, first-edge tick, its label, second-edge tick, its label;
// then the six grip lines. `items` is cleared first and reused, so a repaint allocates little.
// Tick lengths, the labels' distance from the edge and the grips follow the chrome's scale; tick
// positions are window pixels, which are device pixels but in a window that the compositor
// stretches (there each tick stands on the window pixel nearest to it).
void LayoutScale(Orientation orientation, MeasurementUnit unit, int clientWidth, int clientHeight,
                 const ScreenCalibration& calibration, const TextMeasure& measure,
                 std::vector<ScaleItem>& items, std::string_view decimalSeparator = ".",
                 const RulerChrome& chrome = {});

std::vector<ScaleItem> LayoutScale(Orientation orientation, MeasurementUnit unit, int clientWidth,
                                   int clientHeight, const ScreenCalibration& calibration,
                                   const TextMeasure& measure,
                                   std::string_view decimalSeparator = ".",
                                   const RulerChrome& chrome = {});

#include "ScaleLayout.h"

#include "DesktopScale.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace {

// Coordinates are worked out in 64 bits and saturated, so that absurd client sizes or text
// extents give far-away points instead of signed overflow.
int Saturate(std::int64_t value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

int TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value); // drops the fraction toward zero
}

// A scale step that cannot be divided by (an uncalibrated or broken value) gives no ticks
// rather than an endless series.
bool UsableStep(double pixelsPerUnit) {
    return std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0;
}

class ScaleBuilder {
public:
    ScaleBuilder(bool horizontal, int depth, const TextMeasure& measure,
                 std::vector<ScaleItem>& items, const RulerChrome& chrome)
        : horizontal_(horizontal), depth_(depth), measure_(measure), items_(items), chrome_(chrome),
          plain_(chrome.scale == 1) {}

    // Room for `indices` tick pairs and at most a label pair on every fourth index.
    void Reserve(std::int64_t indices) {
        if (indices <= 0) return;
        const auto wanted = static_cast<std::size_t>(2 * indices + 2 * (indices / 4 + 1) + 6);
        if (items_.capacity() < wanted) items_.reserve(wanted);
    }

    // One index: first-edge tick and label, then second-edge tick and label. An empty text
    // means no label.
    void AddIndex(int position, int nominalLength, std::string_view text) {
        const int length = At(nominalLength);
        const std::int64_t strip = chrome_.edgeStrip;
        TextExtent extent;
        if (!text.empty() && measure_) extent = measure_(text);
        const std::int64_t p = position;
        const std::int64_t d = depth_;

        // Labels are placed in client coordinates directly: across a vertical ruler the text's
        // width counts, along it its height.
        AddTick(ScaleEdge::First, position, length, Point(p, 0), Point(p, length));
        if (!text.empty()) {
            AddLabel(ScaleEdge::First, position, text,
                     horizontal_ ? ClientPoint(p - extent.width / 2, strip)
                                 : ClientPoint(strip, p - extent.height / 2));
        }
        AddTick(ScaleEdge::Second, position, length, Point(p, d), Point(p, d - length));
        if (!text.empty()) {
            AddLabel(ScaleEdge::Second, position, text,
                     horizontal_ ? ClientPoint(p - extent.width / 2, d - extent.height - strip)
                                 : ClientPoint(d - extent.width - strip, p - extent.height / 2));
        }
    }

    // Three short lines at each end, centred across the ruler.
    void AddGrips(int length) {
        const std::int64_t middle = depth_ / 2;
        const std::int64_t far = length;
        for (int k = 0; k < 3; ++k) {
            AddGrip(At(6 + 2 * k), middle + At(2 + k), middle - At(2 + k));
        }
        for (int k = 0; k < 3; ++k) {
            AddGrip(far - At(6 + 2 * k), middle + At(2 + k), middle - At(2 + k));
        }
    }

private:
    // A measure of the chrome, given at 100 %.
    int At(int pixels) const { return plain_ ? pixels : ChromeLength(chrome_, pixels); }

    static ScalePoint ClientPoint(std::int64_t x, std::int64_t y) {
        return {Saturate(x), Saturate(y)};
    }

    // (along, across) in scale terms, turned into client coordinates.
    ScalePoint Point(std::int64_t along, std::int64_t across) const {
        return horizontal_ ? ClientPoint(along, across) : ClientPoint(across, along);
    }

    void AddTick(ScaleEdge edge, int position, int length, ScalePoint from, ScalePoint to) {
        ScaleItem& item = items_.emplace_back();
        item.kind = ScaleItemKind::Tick;
        item.edge = edge;
        item.position = position;
        item.length = length;
        item.from = from;
        item.to = to;
    }

    void AddLabel(ScaleEdge edge, int position, std::string_view text, ScalePoint topLeft) {
        ScaleItem& item = items_.emplace_back();
        item.kind = ScaleItemKind::Label;
        item.edge = edge;
        item.position = position;
        item.from = topLeft;
        item.text.assign(text);
    }

    void AddGrip(std::int64_t along, std::int64_t fromAcross, std::int64_t toAcross) {
        ScaleItem& item = items_.emplace_back();
        item.kind = ScaleItemKind::GripLine;
        item.from = Point(along, fromAcross);
        item.to = Point(along, toAcross);
    }

    bool horizontal_;
    int depth_;
    const TextMeasure& measure_;
    std::vector<ScaleItem>& items_;
    const RulerChrome& chrome_;
    bool plain_;
};

std::string_view IntegerText(char (&buffer)[16], std::int64_t value) {
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return {buffer, static_cast<std::size_t>(end - buffer)};
}

// Every other pixel, counted in pixels of `pixelsPerIndex` window pixels each: 1 for device
// pixels, the desktop's scale for its own pixels, less than 1 where the compositor stretches the
// window (device pixels in a window of desktop pixels). Positions are rounded to window pixels.
// Where a window pixel holds several counted pixels, a tick every other one would fill the
// scale: there the ticks come every ten and the labels every hundred, each at its rounded place.
void LayoutPixels(ScaleBuilder& scale, int length, double pixelsPerIndex) {
    const bool device = pixelsPerIndex == 1;
    const bool crowded = pixelsPerIndex < 1;
    const std::int64_t step = crowded ? 10 : 2;
    const std::int64_t labelStep = PixelLabelStep(1 / pixelsPerIndex);
    const std::int64_t last = length < 0 ? -1
                              : device   ? length
                                         : static_cast<std::int64_t>(length / pixelsPerIndex);
    scale.Reserve(last >= 0 ? last / step + 1 : 0);
    if (last < 0) return;
    scale.AddIndex(0, 16, {});
    char buffer[16];
    // 64-bit counter: a length near INT_MAX must not overflow the step.
    for (std::int64_t i = step; i <= last; i += step) {
        const int position =
            device ? static_cast<int>(i) : RoundHalfEven(static_cast<double>(i) * pixelsPerIndex);
        if (i % 100 == 0) {
            scale.AddIndex(position, 16, IntegerText(buffer, i));
        } else if (i % 50 == 0) {
            scale.AddIndex(position, 12, i % labelStep == 0 ? IntegerText(buffer, i) : "");
        } else {
            scale.AddIndex(position, i % 10 == 0 && !crowded ? 8 : 5, {});
        }
    }
}

void LayoutCentimeters(ScaleBuilder& scale, int length, double mm) {
    const std::int64_t n = RoundHalfEven(length / mm);
    scale.Reserve(n + 1);
    char buffer[16];
    for (std::int64_t i = 0; i <= n; ++i) {
        const int p = RoundHalfEven(static_cast<double>(i) * mm);
        if (i == 0) {
            scale.AddIndex(p, 16, {});
        } else if (i % 10 == 0) {
            scale.AddIndex(p, 16, IntegerText(buffer, i / 10));
        } else {
            scale.AddIndex(p, i % 5 == 0 ? 8 : 5, {});
        }
    }
}

void LayoutInches(ScaleBuilder& scale, int length, double in, std::string_view separator) {
    const std::int64_t n = RoundHalfEven(length / in * 8);
    scale.Reserve(n + 1);
    for (std::int64_t i = 0; i <= n; ++i) {
        const int p = TruncateToInt(static_cast<double>(i) * in / 8);
        if (i == 0) {
            scale.AddIndex(p, 16, {});
        } else if (i % 4 == 0) {
            // The label is the tick's own position in inches, so a truncated position shows
            // as such.
            const std::string text = FormatFixed(RoundHalfEven(p / in * 10), 1, separator);
            scale.AddIndex(p, i % 8 == 0 ? 16 : 12, text);
        } else {
            scale.AddIndex(p, 8, {});
        }
    }
}

void LayoutPicas(ScaleBuilder& scale, int length, double pc) {
    const std::int64_t n = RoundHalfEven(length / pc);
    scale.Reserve(n + 1);
    char buffer[16];
    for (std::int64_t i = 0; i <= n; ++i) {
        const int p = RoundHalfEven(static_cast<double>(i) * pc);
        if (i == 0) {
            scale.AddIndex(p, 16, {});
        } else if (i % 5 == 0) {
            scale.AddIndex(p, i % 10 == 0 ? 16 : 12, IntegerText(buffer, i));
        } else {
            scale.AddIndex(p, 8, {});
        }
    }
}

} // namespace

void LayoutScale(Orientation orientation, MeasurementUnit unit, int clientWidth, int clientHeight,
                 const ScreenCalibration& calibration, const TextMeasure& measure,
                 std::vector<ScaleItem>& items, std::string_view decimalSeparator,
                 const RulerChrome& chrome) {
    items.clear();
    if (orientation != Orientation::Horizontal && orientation != Orientation::Vertical) return;

    const bool horizontal = orientation == Orientation::Horizontal;
    const int length = horizontal ? clientWidth : clientHeight;
    const int depth = horizontal ? clientHeight : clientWidth;
    const double mm = horizontal ? calibration.PixelsPerMMX : calibration.PixelsPerMMY;
    const double in = horizontal ? calibration.PixelsPerInchX : calibration.PixelsPerInchY;
    const double pc = horizontal ? calibration.PixelsPerPicaX : calibration.PixelsPerPicaY;

    ScaleBuilder scale(horizontal, depth, measure, items, chrome);
    switch (unit) {
    case MeasurementUnit::Pixels:
        LayoutPixels(scale, length, 1 / SaneDesktopScale(calibration.DevicePixelsPerPixel));
        break;
    case MeasurementUnit::DesktopPixels:
        LayoutPixels(scale, length, SaneDesktopScale(calibration.PixelsPerDesktopPixel));
        break;
    case MeasurementUnit::Centimeters:
        if (UsableStep(mm)) LayoutCentimeters(scale, length, mm);
        break;
    case MeasurementUnit::Inches:
        if (UsableStep(in)) LayoutInches(scale, length, in, decimalSeparator);
        break;
    case MeasurementUnit::Picas:
        if (UsableStep(pc)) LayoutPicas(scale, length, pc);
        break;
    }
    scale.AddGrips(length);
}

std::vector<ScaleItem> LayoutScale(Orientation orientation, MeasurementUnit unit, int clientWidth,
                                   int clientHeight, const ScreenCalibration& calibration,
                                   const TextMeasure& measure, std::string_view decimalSeparator,
                                   const RulerChrome& chrome) {
    std::vector<ScaleItem> items;
    LayoutScale(orientation, unit, clientWidth, clientHeight, calibration, measure, items,
                decimalSeparator, chrome);
    return items;
}

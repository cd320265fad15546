// Measurement core speed: the scale is laid out on every repaint (also during a live resize) and
// a readout is formatted on every pointer move.
#include "EdgeSnap.h"
#include "ScaleLayout.h"
#include "Units.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const char* const kUnitNames[] = {"Pixels", "Centimeters", "Inches", "Picas"};

ScreenCalibration Calibration() {
    return CalibrateScreen({1920, 1080, 508, 285.75, 96, 96});
}

// Stands in for the font: the layout's own cost is what is measured here.
TextExtent TrivialMeasure(std::string_view text) {
    return {7 * static_cast<int>(text.size()), 16};
}

// Args: ruler length, unit, orientation. The items vector is kept across iterations as the
// ruler window keeps it across repaints.
void BM_LayoutScale(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    const auto unit = static_cast<MeasurementUnit>(state.range(1));
    const auto orientation = static_cast<Orientation>(state.range(2));
    const bool horizontal = orientation == Orientation::Horizontal;
    const int width = horizontal ? length : 100;
    const int height = horizontal ? 100 : length;
    const ScreenCalibration calibration = Calibration();
    const TextMeasure measure = TrivialMeasure;
    std::vector<ScaleItem> items;

    for (auto _ : state) {
        LayoutScale(orientation, unit, width, height, calibration, measure, items);
        benchmark::DoNotOptimize(items.data());
        benchmark::ClobberMemory();
    }
    state.counters["items"] = static_cast<double>(items.size());
    state.SetLabel(std::string(kUnitNames[state.range(1)]) +
                   (horizontal ? " horizontal" : " vertical"));
}
BENCHMARK(BM_LayoutScale)
    ->ArgNames({"length", "unit", "orient"})
    ->ArgsProduct({{500, 1920, 3840, 7680}, {0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void BM_FormatReadout(benchmark::State& state) {
    const auto unit = static_cast<MeasurementUnit>(state.range(0));
    const ScreenCalibration calibration = Calibration();
    ReadoutTemplates templates;
    std::string readout;
    std::int32_t labelStep = 0;
    UpdateReadoutTemplates({unit, Orientation::Horizontal, false, false}, calibration, templates,
                           readout, labelStep);
    std::int32_t pixels = 0;
    for (auto _ : state) {
        std::string text = FormatReadout(readout, pixels, unit, calibration);
        benchmark::DoNotOptimize(text.data());
        pixels = (pixels + 37) & 8191; // vary the digits as a moving pointer would
    }
    state.SetLabel(kUnitNames[state.range(0)]);
}
BENCHMARK(BM_FormatReadout)->ArgName("unit")->DenseRange(0, 3);

// The edge search of one snapped pointer move on a 3840 x 2160 picture with no edge in reach,
// where it reads its whole window: its cost does not grow with the picture.
void BM_SnapEndToEdge(benchmark::State& state) {
    const int width = 3840, height = 2160;
    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | std::uint32_t(i % width % 200); // no step above the tolerance
    const PixelView picture{pixels.data(), width, height, width};
    TPoint end{1960, 1280};
    for (auto _ : state) {
        benchmark::DoNotOptimize(end = SnapEndToEdge(picture, {1000, 1000}, end));
    }
}
BENCHMARK(BM_SnapEndToEdge);

} // namespace

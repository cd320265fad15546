// The ruler's speed in-process: a full repaint, a readout drawn outside a repaint, one pointer
// move in a measuring zone with the magnifier up, and one step of a band drag.
#include "BenchProgram.h"

#include "Cursors.h"
#include "UnitMagnifier.h"
#include "UnitMain.h"

#include <QAction>
#include <benchmark/benchmark.h>

#include <string>

namespace {

// A screen wide enough that the longest ruler is not cut by it.
constexpr int kScreenWidth = 7680;
constexpr int kScreenHeight = 1080;

void CheckLength(benchmark::State& state, const TScreenRuler& ruler, int length) {
    if (ruler.ClientWidth() != length)
        state.SkipWithError(("ruler is " + std::to_string(ruler.ClientWidth()) + " wide").c_str());
}

// The whole picture of a horizontal ruler: band, ticks, labels, readout, frame.
void RepaintRuler(benchmark::State& state, int length, int unit, double scale) {
    BenchProgram program(kScreenWidth, kScreenHeight, scale);
    program.HorizontalRuler(length, unit);
    TScreenRuler& ruler = program.Ruler();
    CheckLength(state, ruler, length);
    for (auto _ : state) {
        ruler.Repaint();
        benchmark::DoNotOptimize(ruler.BackBuffer().constBits());
    }
    state.SetLabel(kUnitNames[unit]);
}

// Args: ruler length, unit.
void BM_RulerRepaint(benchmark::State& state) {
    RepaintRuler(state, int(state.range(0)), int(state.range(1)), 1);
}
BENCHMARK(BM_RulerRepaint)
    ->ArgNames({"length", "unit"})
    ->ArgsProduct({{500, 1920, 3840, 7680}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMicrosecond);

// Args: ruler length, unit, desktop scale in percent. The same whole picture on a scaled desktop:
// thicker chrome, larger labels, and in desktop pixels ticks laid out at the scale.
void BM_ScaledRulerRepaint(benchmark::State& state) {
    RepaintRuler(state, int(state.range(0)), int(state.range(1)), state.range(2) / 100.0);
}
BENCHMARK(BM_ScaledRulerRepaint)
    ->ArgNames({"length", "unit", "percent"})
    ->ArgsProduct({{7680}, {0, 1, 2, 3, 4}, {150, 200}})
    ->Unit(benchmark::kMicrosecond);

// Arg: unit. The pointer's position drawn in the ruler's middle, as every pointer move does.
void BM_ShowReadout(benchmark::State& state) {
    const int unit = static_cast<int>(state.range(0));
    BenchProgram program(kScreenWidth, kScreenHeight);
    program.HorizontalRuler(1920, unit);
    TScreenRuler& ruler = program.Ruler();
    int x = 0;
    for (auto _ : state) {
        ruler.ShowReadout(program.State().Templates.UnitTemplate, x, true);
        x = (x + 37) % 1920; // other digits every time, as a moving pointer gives
    }
    state.SetLabel(kUnitNames[unit]);
}
BENCHMARK(BM_ShowReadout)->ArgName("unit")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// A shown horizontal ruler with the magnifier switched on and already up, the pointer resting in
// the top measuring zone.
void PrepareMeasuringMove(BenchProgram& program, int unit) {
    program.HorizontalRuler(1920, unit);
    TScreenRuler& ruler = program.Ruler();
    ruler.SetTop(400);
    program.State().menuShowMagnifier->setChecked(true);
    ruler.menuShowMagnifierClick();
    ruler.SetCursorId(crTopStick);
    ruler.FormMouseMove(false, 600, 5); // shows the magnifier
    BenchProgram::HandleEvents();
}

// Args: unit, flush. One pointer move in the top measuring zone, end to end: zone cursor,
// magnifier feed (40 x 40 capture), composition, five-fold presentation, placement, readout.
// With flush, the event loop also puts the touched areas on the (offscreen) screen each time.
void BM_PointerMove(benchmark::State& state) {
    const int unit = static_cast<int>(state.range(0));
    const bool flush = state.range(1) != 0;
    BenchProgram program(1920, 1080);
    PrepareMeasuringMove(program, unit);
    TScreenRuler& ruler = program.Ruler();
    if (!program.Magnifier().isVisible() || ruler.CursorId() != crTopStick)
        state.SkipWithError("the magnifier is not up in the measuring zone");
    int x = 600;
    for (auto _ : state) {
        ruler.FormMouseMove(false, x, 5);
        x = x == 600 ? 601 : 600;
        if (flush) {
            BenchProgram::HandleEvents();
        } else {
            state.PauseTiming();
            BenchProgram::HandleEvents();
            state.ResumeTiming();
        }
    }
    state.SetLabel(std::string(kUnitNames[unit]) + (flush ? " +flush" : ""));
}
BENCHMARK(BM_PointerMove)
    ->ArgNames({"unit", "flush"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// Args: magnifier. One step of a band drag along the top edge of a 1920-pixel ruler after a press
// at (100, 5): band rectangle, distance readout and a full repaint (and the magnifier's feed when
// it is switched on).
void BM_BandStep(benchmark::State& state) {
    const bool magnifier = state.range(0) != 0;
    BenchProgram program(1920, 1080);
    TScreenRuler& ruler = program.Ruler();
    if (magnifier) {
        PrepareMeasuringMove(program, 0);
    } else {
        program.HorizontalRuler(1920, 0);
        ruler.SetTop(400);
        program.State().menuShowMagnifier->setChecked(false);
        ruler.menuShowMagnifierClick();
        ruler.FormMouseMove(false, 100, 5);
    }
    ruler.FormMouseDown(Qt::LeftButton, 100, 5);
    int x = 900;
    ruler.FormMouseMove(true, x, 40);
    if (!program.State().FBandActive) state.SkipWithError("no band after the press and first move");
    for (auto _ : state) {
        x = x == 900 ? 1000 : 900;
        ruler.FormMouseMove(true, x, 40);
        state.PauseTiming();
        BenchProgram::HandleEvents();
        state.ResumeTiming();
    }
    ruler.FormMouseUp();
    state.SetLabel(magnifier ? "magnifier on" : "magnifier off");
}
BENCHMARK(BM_BandStep)->ArgName("magnifier")->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

} // namespace

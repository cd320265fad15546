// Pointer moves on the measuring bench over a 3840 x 2160 monitor: the spacing tool, whose beams
// search the frozen picture for the first edge in four directions on every move, and the line
// tool with many measurements kept, whose move must redraw only the line being laid.
#include "BenchProgram.h"

#include "UnitMain.h"
#include "UnitMeasureBench.h"

#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

constexpr int kScreenWidth = 3840;
constexpr int kScreenHeight = 2160;

// Opens the bench over the desktop and says whether it covers the whole screen.
bool OpenBench(BenchProgram& program) {
    program.ShowRuler();
    program.Ruler().menuFreezeAndMeasureClick();
    BenchProgram::HandleEvents();
    return program.Bench().isVisible() && program.Bench().ClientWidth() == kScreenWidth;
}

// Arg 0: the pointer on a plain white desktop, where the beams run to the monitor's borders (they
// read a whole row and column); 1: inside a framed 300 x 200 area, where they stop at its frame.
void BM_BenchSpacingMove(benchmark::State& state) {
    const bool framed = state.range(0) == 1;
    BenchProgram program(kScreenWidth, kScreenHeight);
    const QRect area(1800, 1000, 300, 200);
    program.Desktop.Desktop.fill(Qt::white);
    if (framed) {
        QPainter painter(&program.Desktop.Desktop);
        painter.fillRect(area.adjusted(-1, -1, 1, 1), Qt::black);
        painter.fillRect(area, Qt::white);
    }
    if (!OpenBench(program)) state.SkipWithError("the bench is not up over the whole screen");
    TfrmMeasureBench& bench = program.Bench();
    bench.FormKeyDown(Qt::Key_S, Qt::NoModifier);
    const QPoint points[2] = {framed ? QPoint(1900, 1100) : QPoint(600, 500),
                              framed ? QPoint(1950, 1130) : QPoint(640, 530)};
    int which = 0;
    for (auto _ : state) {
        bench.FormMouseMove(false, false, points[which].x(), points[which].y());
        state.PauseTiming();
        BenchProgram::HandleEvents();
        which ^= 1;
        state.ResumeTiming();
    }
    bench.FormMouseUp(points[0].x(), points[0].y(), false);
    const std::string kept = bench.ReadingText();
    const std::string wanted = framed ? "W=300 px, H=200 px" : "W=3840 px, H=2160 px";
    if (kept != wanted) state.SkipWithError(("the spacing reads " + kept).c_str());
}
BENCHMARK(BM_BenchSpacingMove)->ArgName("framed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Arg: measurements kept before the move, lines spread over the screen. A 400-pixel line is laid
// from a fixed point and its end moves between two places.
void BM_BenchLineMoveWithKept(benchmark::State& state) {
    const int keptCount = static_cast<int>(state.range(0));
    BenchProgram program(kScreenWidth, kScreenHeight);
    if (!OpenBench(program)) state.SkipWithError("the bench is not up over the whole screen");
    TfrmMeasureBench& bench = program.Bench();
    for (int i = 0; i < keptCount; ++i) {
        const int x = 100 + (i % 10) * 360, y = 100 + (i / 10) * 400;
        bench.FormMouseDown(x, y, false);
        bench.FormMouseMove(false, false, x + 300, y + 150);
        bench.FormMouseUp(x + 300, y + 150, false);
    }
    BenchProgram::HandleEvents();
    if (int(bench.Measurements().size()) != keptCount)
        state.SkipWithError("the measurements were not kept");
    const TPoint start{1700, 1900};
    const TPoint ends[2] = {{2084, 1788}, {2074, 1820}};
    bench.FormMouseDown(start.X, start.Y, false);
    bench.FormMouseMove(false, false, ends[1].X, ends[1].Y);
    BenchProgram::HandleEvents();
    int which = 0;
    for (auto _ : state) {
        bench.FormMouseMove(false, false, ends[which].X, ends[which].Y);
        state.PauseTiming();
        BenchProgram::HandleEvents();
        which ^= 1;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BenchLineMoveWithKept)
    ->ArgName("kept")
    ->Arg(0)
    ->Arg(50)
    ->Unit(benchmark::kMicrosecond);

} // namespace

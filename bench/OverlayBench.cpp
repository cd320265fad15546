// One measuring pointer move of the point-to-point overlay on a large screen: erase the last line,
// snap, draw the new line, the magnifier's picture, the distance and its readout, and the update
// region. The region's size shows that a move touches pixels along the lines, not the screen.
#include "BenchProgram.h"

#include "DeviceMirror.h"
#include "UnitFullScreen.h"
#include "UnitMagnifier.h"
#include "UnitMain.h"

#include <QRegion>
#include <benchmark/benchmark.h>

namespace {

constexpr int kScreenWidth = 3840;
constexpr int kScreenHeight = 2160;
constexpr TPoint kStart{1000, 1000};

long long RegionArea(const QRegion& region) {
    long long area = 0;
    for (const QRect& r : region)
        area += (long long)r.width() * r.height();
    return area;
}

// Arg: line length. The end alternates between two points `length` pixels from the start, at
// two slightly different angles, so that every move erases one line and draws another.
void BM_PointToPointMove(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    BenchProgram program(kScreenWidth, kScreenHeight);
    TScreenRuler& ruler = program.Ruler();
    program.ShowRuler();
    ruler.btnP2PClick();
    TfrmFullScreen& overlay = program.Overlay();
    if (!overlay.isVisible() || overlay.ClientWidth() != kScreenWidth ||
        !program.Magnifier().isVisible())
        state.SkipWithError("the overlay is not up over the whole screen");

    const TPoint ends[2] = {{kStart.X + length * 96 / 100, kStart.Y + length * 28 / 100},
                            {kStart.X + length * 936 / 1000, kStart.Y + length * 352 / 1000}};
    overlay.FormMouseDown(kStart.X, kStart.Y);
    overlay.FormMouseMove(true, false, ends[1].X, ends[1].Y);
    BenchProgram::HandleEvents();
    int which = 0;
    long long touched = 0;
    for (auto _ : state) {
        overlay.FormMouseMove(true, false, ends[which].X, ends[which].Y);
        state.PauseTiming();
        touched = RegionArea(overlay.LastMoveRegion());
        BenchProgram::HandleEvents();
        which ^= 1;
        state.ResumeTiming();
    }
    if (overlay.FDistance < length - 1 || overlay.FDistance > length + 1)
        state.SkipWithError("the measured distance is not the line's length");
    const double screen = double(kScreenWidth) * kScreenHeight;
    state.counters["touched_px"] = double(touched);
    state.counters["screen_pct"] = 100.0 * double(touched) / screen;
    // Pixels updated per pixel of line drawn or erased: constant when the region follows the
    // lines.
    state.counters["px_per_line_px"] = double(touched) / (2.0 * length);
}
BENCHMARK(BM_PointToPointMove)
    ->ArgName("line")
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond);

// A measuring move without Shift against the same move with Shift, on a 1000-pixel line. Arg 0:
// no Shift; 1: Shift over the gently shaded desktop, where no edge is in reach, so the search
// reads its whole window (the most it ever does); 2: Shift with a black block starting 5 pixels
// beyond each end, so that every move snaps.
void BM_PointToPointSnapMove(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    BenchProgram program(kScreenWidth, kScreenHeight);
    const TPoint ends[2] = {{kStart.X + 960, kStart.Y + 280}, {kStart.X + 936, kStart.Y + 352}};
    if (mode == 2)
        for (const TPoint& end : ends)
            for (int y = end.Y - 20; y < end.Y + 20; ++y)
                for (int x = end.X + 5; x < end.X + 40; ++x)
                    program.Desktop.Desktop.setPixel(x, y, 0xFF000000u);
    TScreenRuler& ruler = program.Ruler();
    program.ShowRuler();
    ruler.btnP2PClick();
    TfrmFullScreen& overlay = program.Overlay();
    const bool shift = mode != 0;
    overlay.FormMouseDown(kStart.X, kStart.Y);
    overlay.FormMouseMove(true, false, ends[1].X, ends[1].Y, shift);
    BenchProgram::HandleEvents();
    int which = 0;
    for (auto _ : state) {
        overlay.FormMouseMove(true, false, ends[which].X, ends[which].Y, shift);
        state.PauseTiming();
        BenchProgram::HandleEvents();
        which ^= 1;
        state.ResumeTiming();
    }
    const int expectedX = ends[which ^ 1].X + (mode == 2 ? 5 : 0);
    if (overlay.FEndX != expectedX) state.SkipWithError("the end is not where the snap puts it");
}
BENCHMARK(BM_PointToPointSnapMove)
    ->ArgName("shift")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The frozen screen put on a cover at twice its pixels (sway at 2), as a window's paint hands it
// over. Arg 0: the whole 1280 x 800 window, when it shows; 1: one measuring move's region along
// a 1000-pixel line, with the picture under the marks taken at the monitor's pixels.
void BM_MirrorAtDevicePixels(benchmark::State& state) {
    const QSize side(1280, 800);
    QImage window(side, QImage::Format_RGB32), fine(side * 2, QImage::Format_RGB32);
    for (int y = 0; y < fine.height(); ++y)
        for (int x = 0; x < fine.width(); ++x) fine.setPixel(x, y, 0xFF000000u | QRgb(x ^ y));
    window = fine.scaled(side);
    const QImage base = window.copy();
    QImage cover(fine.size(), QImage::Format_RGB32);
    const QRegion region = state.range(0) == 0 ? QRegion(window.rect())
                                               : LineRegion({100, 100}, {1060, 380});
    for (auto _ : state)
        for (const QRect& rect : region) MirrorAtDevicePixels(window, base, fine, rect, cover);
    state.counters["window_px"] = double(RegionArea(region));
}
BENCHMARK(BM_MirrorAtDevicePixels)->ArgName("line")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

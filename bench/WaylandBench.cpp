// The screen's pixels in a Wayland session through the compositor's screen copy: the freeze's
// picture of the whole output and the magnifier's read of the newest frame. Needs a wlroots
// compositor (scripts/bench.sh starts a headless sway at 1920 x 1080).
#include "WlrScreencopy.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

WlrScreencopy* Screen() {
    static std::unique_ptr<WlrScreencopy> screen = WlrScreencopy::Connect();
    return screen.get();
}

// What a freeze waits for after the click: a new picture of every output (the compositor's next
// frame), then the copy of the whole output into the overlay's picture.
void BM_FreezePicture(benchmark::State& state) {
    WlrScreencopy* screen = Screen();
    if (!screen) return state.SkipWithError("no wlroots compositor with screen copy");
    const QRect area = screen->OutputAreas().front();
    QImage frozen(area.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        if (!screen->Refresh()) return state.SkipWithError("the capture failed");
        screen->Copy(area, frozen, {0, 0});
        benchmark::DoNotOptimize(frozen.constBits());
    }
    state.counters["pixels"] = double(area.width()) * area.height();
}
BENCHMARK(BM_FreezePicture)->Unit(benchmark::kMillisecond)->UseRealTime();

// One magnifier update's read: the 40 x 40 area around the pointer from the newest frame.
void BM_MagnifierRead(benchmark::State& state) {
    WlrScreencopy* screen = Screen();
    if (!screen) return state.SkipWithError("no wlroots compositor with screen copy");
    QImage picture(40, 40, QImage::Format_RGB32);
    int x = 100;
    for (auto _ : state) {
        screen->Copy({x, 300, 40, 40}, picture, {0, 0});
        x = x == 100 ? 101 : 100;
        benchmark::DoNotOptimize(picture.constBits());
        // Lets the stream take in the frames that arrived meanwhile, as the event loop does.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_MagnifierRead)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

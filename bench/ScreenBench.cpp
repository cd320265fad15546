// The real screen capture on an X server: a 40 x 40 grab of the root window, and the magnifier's
// feed from it as the ruler does on every pointer move in a measuring zone. Needs a display.
#include "Cursors.h"
#include "ProgramWindows.h"
#include "ScreenServices.h"
#include "UnitMagnifier.h"
#include "UnitMain.h"

#include <QApplication>
#include <QtGui/qguiapplication_platform.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

constexpr int kSide = TfrmMagnifier::PictureSize;

// One request that waits for the server's answer: the floor under every capture.
void BM_XRoundTrip(benchmark::State& state) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) state.SkipWithError("no X connection");
    for (auto _ : state) {
        if (!connection) break;
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
}
BENCHMARK(BM_XRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_CopyScreen(benchmark::State& state) {
    DesktopScreen desktop;
    QImage target(kSide, kSide, QImage::Format_RGB32);
    int x = 600;
    for (auto _ : state) {
        desktop.Reader().Copy(QRect(x, 300, kSide, kSide), target, {0, 0});
        benchmark::DoNotOptimize(target.constBits());
        x = x == 600 ? 601 : 600;
    }
}
BENCHMARK(BM_CopyScreen)->Unit(benchmark::kMicrosecond);

// The program's windows over the real desktop, in a program directory of their own.
class RealProgram : public ProgramWindows {
public:
    RealProgram() {
        if (!CreateWindows(desktop_)) {
            std::fprintf(stderr, "no temporary program directory\n");
            std::exit(1);
        }
        ShowRuler();
    }

private:
    DesktopScreen desktop_;
};

// The feed for a pointer in the top measuring zone: capture, the ruler's own pixels over it,
// the centre line and the five-fold presentation.
void BM_FeedMagnifier(benchmark::State& state) {
    RealProgram program;
    int x = 600;
    for (auto _ : state) {
        program.Ruler().FeedMagnifier(x, -10);
        x = x == 600 ? 601 : 600;
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FeedMagnifier)->Unit(benchmark::kMicrosecond);

// The whole pointer move in the top measuring zone with the magnifier up, on the real desktop.
void BM_PointerMove(benchmark::State& state) {
    RealProgram program;
    TScreenRuler& ruler = program.Ruler();
    program.State().menuShowMagnifier->setChecked(true);
    ruler.menuShowMagnifierClick();
    ruler.SetCursorId(crTopStick);
    ruler.FormMouseMove(false, 600, 5);
    QCoreApplication::processEvents();
    if (!frmMagnifier->isVisible()) state.SkipWithError("the magnifier is not up");
    int x = 600;
    for (auto _ : state) {
        ruler.FormMouseMove(false, x, 5);
        x = x == 600 ? 601 : 600;
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PointerMove)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "screen_bench needs an X display (scripts/bench.sh gives one)\n");
        return 1;
    }
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        std::fprintf(stderr, "screen_bench needs the X11 (xcb) platform\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

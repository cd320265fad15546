// The magnifier's screen through the desktop portal's screen cast: how soon a frame that a
// compositor hands to PipeWire can be read, and what one magnifier-sized read costs. Runs the
// real PortalScreenCast against the tests' stand-in portal, private bus and private PipeWire,
// with two 1920 x 1080 sources: one monitor at scale 1, one at scale 2.
#include "PortalDesktop.h"
#include "PortalScreenCast.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

const QSize FrameSize(1920, 1080);
const QRect Plain(0, 0, 1920, 1080), Scaled(1920, 0, 960, 540);

struct Cast {
    PortalDesktop desktop;
    std::unique_ptr<TestVideoSource> plain, scaled;
    std::unique_ptr<PortalScreenCast> cast;
    QString problem;

    Cast() {
        problem = desktop.Start();
        if (!problem.isEmpty()) return;
        plain = std::make_unique<TestVideoSource>(TestVideoSource::Layout{FrameSize});
        scaled = std::make_unique<TestVideoSource>(TestVideoSource::Layout{FrameSize});
        QImage picture(FrameSize, QImage::Format_RGB32);
        picture.fill(qRgb(10, 20, 30));
        plain->Show(picture);
        scaled->Show(picture);
        QJsonArray streams;
        for (auto [source, area] : {std::pair{plain.get(), Plain}, {scaled.get(), Scaled}})
            streams.append(QJsonObject{{"node", int(source->Node())},
                                       {"position", QJsonArray{area.x(), area.y()}},
                                       {"size", QJsonArray{area.width(), area.height()}}});
        desktop.Configure({{"streams", streams}});
        cast = std::make_unique<PortalScreenCast>(QString());
        cast->Start();
        QImage one(1, 1, QImage::Format_RGB32);
        const bool shows = WaitFor([&] {
            one.fill(0);
            cast->Copy({Scaled.topLeft(), QSize(1, 1)}, one, {0, 0});
            return cast->CurrentState() == PortalScreenCast::State::Running &&
                   one.pixel(0, 0) == qRgb(10, 20, 30);
        });
        if (!shows) problem = QStringLiteral("the cast did not show its first frame");
    }
};

Cast& TheCast() {
    static Cast cast;
    return cast;
}

// From the moment the source queues a new frame to the moment a read in the GUI thread shows it,
// waiting in Qt's event loop as the program does.
void BM_FrameToRead(benchmark::State& state) {
    Cast& c = TheCast();
    if (!c.problem.isEmpty()) return state.SkipWithError(qPrintable(c.problem));
    QImage pictures[2] = {QImage(FrameSize, QImage::Format_RGB32),
                          QImage(FrameSize, QImage::Format_RGB32)};
    pictures[0].fill(qRgb(200, 0, 0));
    pictures[1].fill(qRgb(0, 0, 200));
    QImage one(1, 1, QImage::Format_RGB32);
    int which = 0;
    for (auto _ : state) {
        const QRgb wanted = pictures[which].pixel(0, 0);
        c.plain->Show(pictures[which]);
        which ^= 1;
        for (;;) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            c.cast->Copy({100, 100, 1, 1}, one, {0, 0});
            if (one.pixel(0, 0) == wanted) break;
        }
        const auto seen = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(seen - c.plain->LastSent()).count());
    }
}
BENCHMARK(BM_FrameToRead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

// One magnifier update's read of a 64 x 64 area from the newest frame, on the monitor at scale 1
// (argument 1) and at scale 2 (argument 2).
void BM_MagnifierRead(benchmark::State& state) {
    Cast& c = TheCast();
    if (!c.problem.isEmpty()) return state.SkipWithError(qPrintable(c.problem));
    const QRect monitor = state.range(0) == 1 ? Plain : Scaled;
    QImage picture(64, 64, QImage::Format_RGB32);
    int x = monitor.x() + 300;
    for (auto _ : state) {
        c.cast->Copy({x, 200, 64, 64}, picture, {0, 0});
        x ^= 1;
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_MagnifierRead)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

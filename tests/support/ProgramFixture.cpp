/*
 * Sets up a synthetic screen from the fixture's fields and starts the program's windows over it;
 * TearDown frees them without saving, and the event loop can be run under a watchdog.
 */
#include "ProgramFixture.h"

#include <QApplication>
#include <QTimer>

void ProgramFixture::Start(std::optional<std::string> options, int screenWidth, int screenHeight,
                           std::vector<MonitorInfo> layout) {
    screen_ = std::make_unique<SyntheticScreen>(screenWidth, screenHeight);
    screen_->Metrics.logicalDpiX = screen_->Metrics.logicalDpiY = PixelsPerInch;
    screen_->Separator = DecimalSeparator;
    screen_->Layout = std::move(layout);
    // ASSERT_TRUE returns only from this function, so callers check HasFatalFailure themselves, as
    // StartShown does.
    ASSERT_TRUE(CreateWindows(*screen_, options)) << "no program directory or options file";
}

void ProgramFixture::StartShown(int screenWidth, int screenHeight) {
    Start(std::nullopt, screenWidth, screenHeight);
    if (HasFatalFailure()) return;
    ShowRuler();
}

void ProgramFixture::TearDown() {
    DestroyWindows();
}

void ProgramFixture::PointAtClient(int x, int y) {
    screen_->Pointer = QPoint(Ruler().Left() + x, Ruler().Top() + y);
}

std::optional<int> ProgramFixture::RunUntilTheLoopEnds(int limitMs) {
    bool stuck = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // On timeout the loop is ended with 1, and `stuck` tells that apart from a loop that itself
    // returned 1.
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        stuck = true;
        QCoreApplication::exit(1);
    });
    watchdog.start(limitMs);
    const int result = QApplication::exec();
    if (stuck) return std::nullopt;
    return result;
}

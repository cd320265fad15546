// Starts the program's windows in-process (offscreen) over a synthetic desktop, in a program
// directory of its own so that every test has a fresh options file.
#pragma once

#include "ProgramWindows.h"
#include "SyntheticScreen.h"
#include "UnitFullScreen.h"
#include "UnitMagnifier.h"
#include "UnitMeasureBench.h"
#include "UnitMain.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ProgramFixture : public ::testing::Test, public ProgramWindows {
protected:
    // Writes "Options.ini" with `options` (when given) and runs the program's start-up, on one
    // monitor or on the monitors of `layout` within the desktop's picture.
    void Start(std::optional<std::string> options = std::nullopt, int screenWidth = 1024,
               int screenHeight = 768, std::vector<MonitorInfo> layout = {});
    // Starts the program without options and shows the ruler, as the message loop does.
    void StartShown(int screenWidth = 1024, int screenHeight = 768);
    void TearDown() override;

    // Logical pixels per inch of the screen, and the user's decimal separator, for the next Start.
    double PixelsPerInch = 96;
    QString DecimalSeparator = QStringLiteral(".");

    SyntheticScreen& Desktop() const { return *screen_; }

    // Puts the synthetic pointer at a client point of the ruler.
    void PointAtClient(int x, int y);

    // Runs the application's event loop until something in it ends the loop, and gives the
    // loop's result; none when it had to be stopped after `limitMs`, as a close that waits for
    // an answer nobody gives would.
    static std::optional<int> RunUntilTheLoopEnds(int limitMs = 10000);

    std::unique_ptr<SyntheticScreen> screen_;
};

// Starts the program's windows in-process (offscreen) over a synthetic desktop, in a program
// directory of its own so that every test has a fresh options file.
#pragma once

#include "SyntheticScreen.h"
#include "UnitFullScreen.h"
#include "UnitMagnifier.h"
#include "UnitMeasureBench.h"
#include "UnitMain.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ProgramFixture : public ::testing::Test {
protected:
    // Writes "Options.ini" with `options` (when given) and runs the program's start-up, on one
    // monitor or on the monitors of `layout` within the desktop's picture.
    void Start(std::optional<std::string> options = std::nullopt, int screenWidth = 1024,
               int screenHeight = 768, std::vector<MonitorInfo> layout = {});
    void TearDown() override;

    // Logical pixels per inch of the screen for the next Start.
    double PixelsPerInch = 96;

    QString ProgramDir() const { return dir_.path() + QLatin1Char('/'); }
    std::string ReadOptionsFile() const;

    TScreenRuler& Ruler() const { return *ScreenRuler; }
    TfrmMagnifier& Magnifier() const { return *frmMagnifier; }
    TfrmFullScreen& Overlay() const { return *frmFullScreen; }
    TfrmMeasureBench& Bench() const { return *frmMeasureBench; }
    SyntheticScreen& Desktop() const { return *screen_; }

    // Puts the synthetic pointer at a client point of the ruler.
    void PointAtClient(int x, int y);

    // What the program asked the desktop to open, whether the desktop takes it, and the errors
    // the program reported.
    QStringList Opened;
    bool OpenSucceeds = true;
    QStringList Errors;

    std::unique_ptr<SyntheticScreen> screen_;
    QTemporaryDir dir_;
};

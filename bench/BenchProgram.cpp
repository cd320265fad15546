/*
 * Builds the program's windows over a synthetic desktop at a given scale, and gives benchmarks a
 * shown horizontal ruler of a chosen length and unit.
 */
#include "BenchProgram.h"

#include <QAction>
#include <cstdio>
#include <cstdlib>

const char* const kUnitNames[5] = {"Pixels", "Centimeters", "Inches", "Picas", "DesktopPixels"};

BenchProgram::BenchProgram(int screenWidth, int screenHeight, double scale)
    : Desktop(screenWidth, screenHeight) {
    // Set before the windows are created, so they start on a desktop already at this scale.
    Desktop.Metrics.scale = scale;
    if (!CreateWindows(Desktop)) {
        std::fprintf(stderr, "no temporary program directory\n");
        std::exit(1);
    }
}

void BenchProgram::HorizontalRuler(int length, int unit) {
    TScreenRuler& ruler = Ruler();
    if (State().FOrientation != Orientation::Horizontal) ruler.btnHorizontalClick(0);
    QAction* const units[] = {State().menuPixels, State().menuCentimeters, State().menuInches,
                              State().menuPicas, State().menuDesktopPixels};
    // The actions follow the order of kUnitNames, so `unit` 2 picks Inches.
    ruler.menuPicasClick(units[unit]);
    ShowRuler();
    ruler.SetLeft(0);
    ruler.SetClientWidth(length);
    HandleEvents();
}

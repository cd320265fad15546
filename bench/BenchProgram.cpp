#include "BenchProgram.h"

#include <QAction>
#include <cstdio>
#include <cstdlib>

const char* const kUnitNames[4] = {"Pixels", "Centimeters", "Inches", "Picas"};

BenchProgram::BenchProgram(int screenWidth, int screenHeight) : Desktop(screenWidth, screenHeight) {
    if (!CreateWindows(Desktop)) {
        std::fprintf(stderr, "no temporary program directory\n");
        std::exit(1);
    }
}

void BenchProgram::HorizontalRuler(int length, int unit) {
    TScreenRuler& ruler = Ruler();
    if (State().FOrientation != Orientation::Horizontal) ruler.btnHorizontalClick(0);
    QAction* const units[] = {State().menuPixels, State().menuCentimeters, State().menuInches,
                              State().menuPicas};
    ruler.menuPicasClick(units[unit]);
    ShowRuler();
    ruler.SetLeft(0);
    ruler.SetClientWidth(length);
    HandleEvents();
}

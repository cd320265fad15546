#include "BenchProgram.h"

#include "UnitCommon.h"
#include "UnitFullScreen.h"
#include "UnitMagnifier.h"
#include "UnitMain.h"

#include <QAction>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

const char* const kUnitNames[4] = {"Pixels", "Centimeters", "Inches", "Picas"};

BenchProgram::BenchProgram(int screenWidth, int screenHeight) : Desktop(screenWidth, screenHeight) {
    if (!dir_.isValid()) {
        std::fprintf(stderr, "no temporary program directory\n");
        std::exit(1);
    }
    ShellOpenHandler = [](const QString&) { return true; };
    CreateProgramWindows(Desktop, dir_.path() + QStringLiteral("/tessery-ruler"));
    ScreenRuler->ReportError = [](const QString&) {};
    ScreenRuler->ColorDialog1.Execute = [](TColorDialog&) { return false; };
}

BenchProgram::~BenchProgram() {
    DestroyProgramWindows();
    ShellOpenHandler = nullptr;
}

TScreenRuler& BenchProgram::Ruler() const {
    return *ScreenRuler;
}
TfrmMagnifier& BenchProgram::Magnifier() const {
    return *frmMagnifier;
}
TfrmFullScreen& BenchProgram::Overlay() const {
    return *frmFullScreen;
}

void BenchProgram::HorizontalRuler(int length, int unit) {
    TScreenRuler& ruler = Ruler();
    if (ruler.FOrientation != Orientation::Horizontal) ruler.btnHorizontalClick(0);
    QAction* const units[] = {ruler.menuPixels, ruler.menuCentimeters, ruler.menuInches,
                              ruler.menuPicas};
    ruler.menuPicasClick(units[unit]);
    ruler.show();
    HandleEvents();
    ruler.SetLeft(0);
    ruler.SetClientWidth(length);
    HandleEvents();
}

void BenchProgram::HandleEvents() {
    QCoreApplication::processEvents();
}

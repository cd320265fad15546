// The program's windows started in-process over a synthetic desktop, for one benchmark run:
// ProgramWindows over a desktop of the given size, freed at the end.
#pragma once

#include "ProgramWindows.h"
#include "SyntheticScreen.h"

class BenchProgram : public ProgramWindows {
public:
    // `scale` is the desktop's scale of the one monitor.
    BenchProgram(int screenWidth, int screenHeight, double scale = 1);

    SyntheticScreen Desktop;

    // A horizontal ruler of `length` pixels at the screen's left edge, in `unit` (0 to 4), shown.
    void HorizontalRuler(int length, int unit);
};

// Names of the units by their number, for benchmark labels.
extern const char* const kUnitNames[5];

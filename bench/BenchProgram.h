// The program's windows started in-process over a synthetic desktop, for one benchmark run:
// ProgramWindows over a desktop of the given size, freed at the end.
#pragma once

#include "ProgramWindows.h"
#include "SyntheticScreen.h"

class BenchProgram : public ProgramWindows {
public:
    BenchProgram(int screenWidth, int screenHeight);
    // The windows go while the desktop they were made over is still there.
    ~BenchProgram() { DestroyWindows(); }

    SyntheticScreen Desktop;

    // A horizontal ruler of `length` pixels at the screen's left edge, in `unit` (0 to 3), shown.
    void HorizontalRuler(int length, int unit);
};

// Names of the units by their number, for benchmark labels.
extern const char* const kUnitNames[4];

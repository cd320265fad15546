// The program's windows started in-process over a synthetic desktop, for one benchmark run: a
// program directory of its own (so no options file carries over) and everything freed at the end.
#pragma once

#include "SyntheticScreen.h"

#include <QTemporaryDir>

class TScreenRuler;
class TfrmMagnifier;
class TfrmFullScreen;
class QAction;

class BenchProgram {
public:
    BenchProgram(int screenWidth, int screenHeight);
    ~BenchProgram();
    BenchProgram(const BenchProgram&) = delete;
    BenchProgram& operator=(const BenchProgram&) = delete;

    SyntheticScreen Desktop;

    TScreenRuler& Ruler() const;
    TfrmMagnifier& Magnifier() const;
    TfrmFullScreen& Overlay() const;

    // A horizontal ruler of `length` pixels at the screen's left edge, in `unit` (0 to 3), shown.
    void HorizontalRuler(int length, int unit);
    // Lets the windows handle what is waiting (paints, shows), as the event loop would between
    // two pointer moves.
    static void HandleEvents();

private:
    QTemporaryDir dir_;
};

// Names of the units by their number, for benchmark labels.
extern const char* const kUnitNames[4];

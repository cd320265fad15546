// The point-to-point overlay: a frozen picture of the screen on which the user measures the
// straight distance between two points.
#pragma once

#include "UnitFrozenScreen.h"

#include <QRegion>

class TfrmFullScreen : public TFrozenScreen {
    Q_OBJECT

public:
    explicit TfrmFullScreen(ScreenServices& screen);

    int FStartX = 0;
    int FStartY = 0;
    int FEndX = 0;
    int FEndY = 0;
    bool FStartFixed = false;
    int FDistance = 0;

    // With `shift` held the point being placed snaps to the nearest content edge of the frozen
    // picture: the start on a press, the end while measuring, the dot on the release that fixes
    // the start.
    void FormMouseDown(int x, int y, bool shift = false);
    void FormMouseMove(bool leftHeld, bool ctrl, int x, int y, bool shift = false);
    void FormMouseUp(int x, int y, bool shift = false);
    // Ends the measurement: the overlay and the magnifier go, the ruler comes back showing the
    // line's distance once a start was placed.
    void EndMeasurement();

    // The horizontal and vertical parts of the line last measured; none before the first
    // measuring move.
    TPoint LineParts() const;

    // The screen area that the last pointer move asked to update, for the benchmarks and tests.
    const QRegion& LastMoveRegion() const { return lastMoveRegion_; }

protected:
    void FormShow() override;
    void CloseRequested() override;
    void MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) override;
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x,
                   int y) override;
    void MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) override;

private:
    // Draws the rubber-band line with the not-XOR pen and adds its pixels to the move's region.
    void DrawLine();
    void MeasuringMove(bool ctrl, bool shift, int x, int y);
    void CrosshairMove(int x, int y);
    TPoint SnappedStart(int x, int y, bool shift) const;

    QRegion lastMoveRegion_;
};

// The small rectangles along a line from a to b (end left out), so that an update of a long
// diagonal touches its pixels and not its bounding box.
QRegion LineRegion(TPoint a, TPoint b);

// The point-to-point overlay: a frozen picture of the screen on which the user measures the
// straight distance between two points.
#pragma once

#include "EdgeSnap.h"
#include "FormWindow.h"

#include <QFutureWatcher>
#include <QRegion>
#include <QTimer>

class TfrmFullScreen : public FormWindow {
    Q_OBJECT

public:
    explicit TfrmFullScreen(ScreenServices& screen);

    // The frozen picture of the screen.
    QImage Image1;
    // Keeps the overlay and the magnifier at the top of the topmost band while measuring.
    QTimer Timer1;

    int FStartX = 0;
    int FStartY = 0;
    int FEndX = 0;
    int FEndY = 0;
    bool FStartFixed = false;
    int FDistance = 0;

    // Takes the picture of `monitor` (screen coordinates) as the screen was last refreshed, and
    // covers that area.
    void Freeze(const QRect& monitor);
    // Shows the overlay over the frozen picture.
    void Start();

    // With `shift` held the point being placed snaps to the nearest content edge of the frozen
    // picture: the start on a press, the end while measuring, the dot on the release that fixes
    // the start.
    void FormMouseDown(int x, int y, bool shift = false);
    void FormMouseMove(bool leftHeld, bool ctrl, int x, int y, bool shift = false);
    void FormMouseUp(int x, int y, bool shift = false);
    void Timer1Timer();
    // Ends the measurement: the overlay and the magnifier go, the ruler comes back showing the
    // line's distance once a start was placed.
    void EndMeasurement();
    // Leaves without a result: the ruler comes back as it was (Esc).
    void LeaveMeasurement();

    // The horizontal and vertical parts of the line last measured; none before the first
    // measuring move.
    TPoint LineParts() const;

    // The screen area that the last pointer move asked to update, for the benchmarks and tests.
    const QRegion& LastMoveRegion() const { return lastMoveRegion_; }

protected:
    void FormPaint() override;
    void MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) override;
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x,
                   int y) override;
    void MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The frozen picture's own copy, taken away from the event loop, and the picture it copies.
    QFutureWatcher<QImage> ownCopy_;
    qint64 ownCopyOf_ = 0;
    void FormShow();
    // Draws the rubber-band line with the not-XOR pen and adds its pixels to the move's region.
    void DrawLine();
    void MeasuringMove(bool ctrl, bool shift, int x, int y);
    void CrosshairMove(int x, int y);
    // The frozen picture as the edge snap reads it.
    PixelView FrozenPixels() const;
    TPoint SnappedStart(int x, int y, bool shift) const;

    QRegion lastMoveRegion_;
};

// The small rectangles along a line from a to b (end left out), so that an update of a long
// diagonal touches its pixels and not its bounding box.
QRegion LineRegion(TPoint a, TPoint b);

#include "UnitFullScreen.h"

#include "Colors.h"
#include "DesktopScale.h"
#include "UnitCommon.h"
#include "UnitMagnifier.h"
#include "UnitMain.h"

#include <algorithm>
#include <cstdlib>

TfrmFullScreen::TfrmFullScreen(ScreenServices& screen) : TFrozenScreen(screen) {}

void TfrmFullScreen::CloseRequested() {
    // Alt+F4 or a close button ends the measurement as finishing it does.
    EndMeasurement();
}

void TfrmFullScreen::EndMeasurement() {
    const bool placed = FStartFixed || FDistance != 0;
    // Measured in the frozen monitor's calibration, which the ruler leaves on coming back.
    const ScreenCalibration measuredIn =
        ScreenRuler ? ScreenRuler->CurrentReadingFormat().calibration : ScreenCalibration{};
    LeaveMeasurement();
    if (placed && ScreenRuler)
        ScreenRuler->ShowLineResult(FDistance, {FEndX - FStartX, FEndY - FStartY}, measuredIn);
}

void TfrmFullScreen::FormShow() {
    FStartFixed = false;
    FDistance = 0;
}

void TfrmFullScreen::MouseDown(Qt::MouseButton, Qt::KeyboardModifiers modifiers, int x, int y) {
    FormMouseDown(x, y, modifiers.testFlag(Qt::ShiftModifier));
}

void TfrmFullScreen::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x,
                               int y) {
    FormMouseMove(buttons.testFlag(Qt::LeftButton), modifiers.testFlag(Qt::ControlModifier), x, y,
                  modifiers.testFlag(Qt::ShiftModifier));
}

void TfrmFullScreen::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers modifiers, int x, int y) {
    FormMouseUp(x, y, modifiers.testFlag(Qt::ShiftModifier));
}

TPoint TfrmFullScreen::SnappedStart(int x, int y, bool shift) const {
    return shift ? SnapStartToEdge(FrozenPixels(), {x, y}) : TPoint{x, y};
}

TPoint TfrmFullScreen::LineParts() const {
    if (FDistance == 0) return {};
    return {FEndX - FStartX, FEndY - FStartY};
}

void TfrmFullScreen::FormMouseDown(int x, int y, bool shift) {
    if (FStartFixed) return;
    const TPoint start = SnappedStart(x, y, shift);
    FStartX = FEndX = start.X;
    FStartY = FEndY = start.Y;
}

QRegion LineRegion(TPoint a, TPoint b) {
    // Pieces of at most 32 pixels along the line's major axis, each with its bounding box.
    const int dx = b.X - a.X, dy = b.Y - a.Y;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    QRegion region;
    if (steps == 0) return region;
    constexpr int Piece = 32;
    for (int from = 0; from < steps; from += Piece) {
        const int to = std::min(from + Piece, steps);
        const int x0 = a.X + int((long long)dx * from / steps),
                  y0 = a.Y + int((long long)dy * from / steps);
        const int x1 = a.X + int((long long)dx * to / steps),
                  y1 = a.Y + int((long long)dy * to / steps);
        // One pixel of slack on each side covers the line's rounding between the two ends.
        region += QRect(QPoint(std::min(x0, x1) - 1, std::min(y0, y1) - 1),
                        QPoint(std::max(x0, x1) + 1, std::max(y0, y1) + 1));
    }
    return region;
}

void TfrmFullScreen::DrawLine() {
    Canvas& canvas = WindowCanvas();
    canvas.MoveTo(FStartX, FStartY);
    canvas.LineTo(FEndX, FEndY);
    lastMoveRegion_ += LineRegion({FStartX, FStartY}, {FEndX, FEndY});
}

void TfrmFullScreen::FormMouseMove(bool leftHeld, bool ctrl, int x, int y, bool shift) {
    lastMoveRegion_ = QRegion();
    try {
        if (frmMagnifier)
            frmMagnifier->KeepAwayFrom(geometry().topLeft() + QPoint(x, y), geometry());
        if (leftHeld || FStartFixed) {
            MeasuringMove(ctrl, shift, x, y);
        } else {
            // The view shows where a press would put the start.
            const TPoint at = SnappedStart(x, y, shift);
            CrosshairMove(at.X, at.Y);
        }
        if (frmMagnifier) frmMagnifier->PresentPicture();
    } catch (...) {
        // A move that fails is skipped; the next move draws afresh.
    }
    if (!lastMoveRegion_.isEmpty()) update(lastMoveRegion_);
}

void TfrmFullScreen::MeasuringMove(bool ctrl, bool shift, int x, int y) {
    DrawLine(); // erases the line drawn last
    const TPoint start{FStartX, FStartY};
    TPoint end = SnapEndPoint(start, {x, y}, ctrl);
    if (shift) end = SnapEndToEdge(FrozenPixels(), start, end);
    FEndX = end.X;
    FEndY = end.Y;
    DrawLine();
    if (frmMagnifier) {
        frmMagnifier->ClearPicture();
        frmMagnifier->CopyPictureAround(BackBuffer(), FEndX, FEndY, TfrmMagnifier::Source::FrozenScreen);
        TakeFinePixelsAround(FEndX, FEndY);
    }
    FDistance = PointDistance({FStartX, FStartY}, {FEndX, FEndY});
    if (ScreenRuler) ScreenRuler->ShowDistance(FDistance);
}

void TfrmFullScreen::CrosshairMove(int x, int y) {
    if (!frmMagnifier) return;
    const int half = frmMagnifier->PictureSide() / 2;
    frmMagnifier->ClearPicture();
    frmMagnifier->CopyPictureAround(BackBuffer(), x, y, TfrmMagnifier::Source::FrozenScreen);
    TakeFinePixelsAround(x, y);
    Canvas& picture = frmMagnifier->MagnifierCanvas;
    // Both strokes cross the centre pixel, so with the not-XOR pen it keeps its colour. The arms
    // keep their share of the larger square that a scaled magnifier shows.
    const int arm = ScaledPixels(3, frmMagnifier->Layout().scale);
    picture.SetPen(ToQRgb(clRed), PenMode::NotXor);
    picture.MoveTo(half - arm, half);
    picture.LineTo(half + arm + 1, half);
    picture.MoveTo(half, half - arm);
    picture.LineTo(half, half + arm + 1);
}

void TfrmFullScreen::FormMouseUp(int x, int y, bool shift) {
    if (FDistance != 0 || FStartFixed) return EndMeasurement();
    FStartFixed = true;
    const TPoint dot = SnappedStart(x, y, shift);
    WindowCanvas().SetPixel(dot.X, dot.Y, ToQRgb(clRed));
    UpdateArea({dot.X, dot.Y, dot.X + 1, dot.Y + 1});
}

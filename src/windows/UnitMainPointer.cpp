// The ruler's pointer and keyboard handling: zone cursors, dragging, bands, the double-click that
// sets the start, the readout and magnifier that follow the pointer, and the arrow keys.
#include "UnitMain.h"

#include "Cursors.h"
#include "UnitMagnifier.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <cstdlib>

int VirtualKeyOf(const QKeyEvent& event) {
    // The keypad's plus and minus keep numbers of their own: they do not step the transparency.
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    switch (event.key()) {
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    // The main keyboard's key that carries "+" reports "=" when pressed without Shift.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return keypad ? 107 : VK_OEM_PLUS;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return keypad ? 109 : VK_OEM_MINUS;
    default:
        // No other key acts on the ruler itself: its letters and F1 are the menu's shortcuts.
        return 0;
    }
}

void TScreenRuler::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
    FormMouseDown(button, x, y);
}

void TScreenRuler::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y) {
    FormMouseMove(buttons.testFlag(Qt::LeftButton), x, y);
}

void TScreenRuler::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    FormMouseUp();
}

void TScreenRuler::DoubleClick() {
    FormDblClick();
}

void TScreenRuler::keyPressEvent(QKeyEvent* event) {
    FormKeyDown(VirtualKeyOf(*event), event->modifiers().testFlag(Qt::ControlModifier));
    FormWindow::keyPressEvent(event);
}

void TScreenRuler::FormMouseDown(Qt::MouseButton button, int x, int y) {
    if (CursorId() == crOpenHand) {
        // Where the desktop moves the window, it takes the press from here on, with a cursor
        // of its own; asked at the press, the window keeps its place under the pointer.
        if (button == Qt::LeftButton && DesktopMovesWindow()) return;
        Cursors::SetProgramCursor(crCloseHand);
    }
    FMouseDownX = x;
    FMouseDownY = y;
    if (IsEdgeCursor(CursorId())) {
        FBandRect = {};
        FBandActive = false;
        Repaint();
    }
}

void TScreenRuler::FormMouseMove(bool leftHeld, int x, int y) {
    TrackMouseLeave();
    const int cursor = CursorId();
    if (leftHeld) {
        if (Cursors::ProgramCursor() == crCloseHand) {
            SetLeft(Left() + x - FMouseDownX);
            SetTop(Top() + y - FMouseDownY);
        } else if (IsEdgeCursor(cursor)) {
            if (FStartPointSet) return;
            x = ClampToClient(x, ClientWidth());
            y = ClampToClient(y, ClientHeight());
            const QFontMetrics metrics(RulerFont);
            FBandRect =
                BandRect(cursor, ClientWidth(), ClientHeight(), FMouseDownX, FMouseDownY, x, y,
                         metrics.horizontalAdvance(QStringLiteral("27")), metrics.height(), Chrome);
            FBandActive = true;
            if (FOrientation == Orientation::Horizontal)
                ShowReadout(Templates.DistanceTemplate, std::abs(x - FMouseDownX), true);
            else if (FOrientation == Orientation::Vertical)
                ShowReadout(Templates.DistanceTemplate, std::abs(y - FMouseDownY), true);
            Repaint();
        }
    } else {
        SetCursorId(ZoneCursor(FOrientation, ClientWidth(), ClientHeight(), x, y, Chrome));
    }

    const int zone = CursorId();
    const bool horizontal = FOrientation == Orientation::Horizontal;
    const bool vertical = FOrientation == Orientation::Vertical;
    if (IsEdgeCursor(zone)) {
        if (FShowMagnifier && frmMagnifier) {
            // Placed first: on a monitor of another scale it shows a larger or smaller square.
            const QPoint pointer(Left() + x, Top() + y);
            frmMagnifier->KeepAwayFrom(pointer, Screen().MonitorUnder(pointer).geometry);
            // A quarter of the square beyond the edge (10 pixels at 100 %).
            const int beyond = frmMagnifier->PictureSide() / 4;
            switch (zone) {
            case crLeftStick:
                FeedMagnifier(-beyond, y);
                break;
            case crRightStick:
                FeedMagnifier(ClientWidth() + beyond, y);
                break;
            case crTopStick:
                FeedMagnifier(x, -beyond);
                break;
            case crBottomStick:
                FeedMagnifier(x, ClientHeight() + beyond);
                break;
            }
            if (frmMagnifier->isVisible()) {
                if (!isActiveWindow()) activateWindow();
                setFocus();
            } else {
                frmMagnifier->show();
                // Other events may be handled here, this handler among them.
                QCoreApplication::processEvents();
            }
        }
        if (FBandActive) return;
        if (horizontal) ShowReadout(Templates.UnitTemplate, x, true);
        if (vertical) ShowReadout(Templates.UnitTemplate, y, true);
    } else {
        if (FShowMagnifier && frmMagnifier) frmMagnifier->hide();
        if (FBandActive) return;
        if (horizontal) ShowReadout(Templates.LengthTemplate, ClientWidth(), true);
        if (vertical) ShowReadout(Templates.LengthTemplate, ClientHeight(), true);
    }
}

void TScreenRuler::FormMouseUp() {
    Cursors::SetProgramCursor(crDefault);
    FStartPointSet = false;
}

void TScreenRuler::FormDblClick() {
    if (!IsEdgeCursor(CursorId())) return;
    const QPoint p = Screen().CursorPos();
    if (FOrientation == Orientation::Horizontal) SetLeft(p.x());
    if (FOrientation == Orientation::Vertical) SetTop(p.y());
    FStartPointSet = true;
}

void TScreenRuler::FormKeyDown(int key, bool ctrl) {
    if (key == VK_OEM_PLUS) return TransparentByKeyboard(menuIncrease);
    if (key == VK_OEM_MINUS) return TransparentByKeyboard(menuDecrease);
    const QPoint p = Screen().CursorPos();
    const TPoint client{p.x() - Left(), p.y() - Top()};
    const bool measuring = IsEdgeCursor(CursorId());
    const ArrowKeyMove move =
        ArrowKeyStep(FOrientation, measuring, key, ctrl, client, ClientWidth(), ClientHeight());
    if (!move.acts) return;
    const auto movePointer = [&] {
        Screen().SetCursorPos(p + QPoint(move.pointer.X, move.pointer.Y));
    };
    // Measuring moves the pointer first; the ordinary nudge moves the ruler first.
    if (measuring) movePointer();
    if (move.ruler.X != 0) SetLeft(Left() + move.ruler.X);
    if (move.ruler.Y != 0) SetTop(Top() + move.ruler.Y);
    if (!measuring) movePointer();
}

void TScreenRuler::btnCloseMouseMove() {
    SetCursorId(crDefault);
}

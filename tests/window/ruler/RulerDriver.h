// Drives the shown ruler through the window events a user's pointer makes, and reads its back
// buffer, for the ruler window's tests.
#pragma once

#include "ProgramFixture.h"

#include <QApplication>
#include <QMouseEvent>

class ShownRulerFixture : public ProgramFixture {
protected:
    // Ends the program's windows, for tables that start it once per case.
    void StopProgram() { ProgramFixture::TearDown(); }

    // Sends one pointer event at a client point; the global position follows the ruler's place,
    // as the window system gives it.
    void Mouse(QEvent::Type type, QPoint client, Qt::MouseButton button = Qt::NoButton,
               Qt::MouseButtons held = Qt::NoButton) {
        const QPoint global = Ruler().geometry().topLeft() + client;
        Desktop().Pointer = global;
        QMouseEvent event(type, QPointF(client), QPointF(global), button, held, Qt::NoModifier);
        QApplication::sendEvent(&Ruler(), &event);
    }
    void MoveTo(QPoint client) { Mouse(QEvent::MouseMove, client); }
    // Rests the pointer at `from`, presses the left button, drags to `from + by` and releases.
    void Drag(QPoint from, QPoint by) {
        MoveTo(from);
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, from + by, Qt::NoButton, Qt::LeftButton);
        // The release comes where the pointer is, measured against the ruler's new place.
        Mouse(QEvent::MouseButtonRelease, Desktop().Pointer - Ruler().geometry().topLeft(),
              Qt::LeftButton, Qt::NoButton);
    }
    void Leave() {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&Ruler(), &leave);
    }

    QRgb Pixel(int x, int y) const { return Ruler().BackBuffer().pixel(x, y) | 0xFF000000u; }
};

// The program started over a synthetic desktop, ready to measure from point to point.
#pragma once

#include "ProgramFixture.h"

#include "Canvas.h"
#include "Colors.h"

#include <string>

class P2PFixture : public ProgramFixture {
protected:
    // Starts the program with the ruler up and begins a measurement.
    void StartMeasuring(std::optional<std::string> options = std::nullopt, int width = 1024,
                        int height = 768) {
        Start(std::move(options), width, height);
        Ruler().show();
        Ruler().btnP2PClick();
    }

    bool Measuring() const { return Overlay().isVisible(); }
    bool RulerBack() const {
        return Ruler().isVisible() && !Overlay().isVisible() && !Magnifier().isVisible();
    }

    // The frozen picture with a not-XOR red line from a to b, as the overlay must show it.
    QImage FrozenWithLine(QPoint a, QPoint b) const {
        QImage picture = Overlay().Image1.copy();
        Canvas canvas(picture);
        canvas.SetPen(ToQRgb(clRed), PenMode::NotXor);
        canvas.MoveTo(a.x(), a.y());
        canvas.LineTo(b.x(), b.y());
        return picture;
    }
};

inline QRgb Rgb(QRgb pixel) {
    return pixel & 0xFFFFFFu;
}
inline QRgb UnderRedPen(QRgb pixel) {
    return ~(0xFF0000u ^ pixel) & 0xFFFFFFu;
}

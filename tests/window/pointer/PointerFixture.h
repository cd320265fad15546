// The program started over a synthetic desktop with the ruler on screen, and short forms of what
// the pointer and key tests read from it.
#pragma once

#include "ProgramFixture.h"

#include <QFontMetrics>
#include <QLabel>
#include <string>

class PointerFixture : public ProgramFixture {
protected:
    void StartShown(int screenWidth = 1024, int screenHeight = 768) {
        Start(std::nullopt, screenWidth, screenHeight);
        Ruler().show();
    }
    // The vertical ruler of a fresh start: 100 x 350.
    void MakeVertical() { Ruler().btnHorizontalClick(1); }

    std::string Readout() const {
        return Ruler().FormatReadout(Ruler().FReadoutTemplate, Ruler().FReadoutValue);
    }
    std::string MagnifierLabel() const { return Magnifier().lblDistance->text().toStdString(); }

    // A press as the pointer makes it: the hover before it picks the zone that the press reads.
    void HoverAndPress(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        PointAtClient(x, y);
        Ruler().FormMouseMove(false, x, y);
        Ruler().FormMouseDown(button, x, y);
    }

    // The band's depth across the edge follows the ruler's font.
    int WidthOf27() const {
        return QFontMetrics(Ruler().RulerFont).horizontalAdvance(QStringLiteral("27"));
    }
    int LineHeight() const { return QFontMetrics(Ruler().RulerFont).height(); }
};

// The program started over a synthetic desktop with the ruler on screen, and short forms of what
// the pointer and key tests read from it.
#pragma once

#include "ProgramFixture.h"

#include <QFontMetrics>
#include <string>

class PointerFixture : public ProgramFixture {
protected:
    // The vertical ruler of a fresh start: 100 x 350.
    void MakeVertical() { Ruler().btnHorizontalClick(1); }

    // A press as the pointer makes it: the hover before it picks the zone that the press reads.
    void HoverAndPress(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        PointAtClient(x, y);
        Ruler().FormMouseMove(false, x, y);
        Ruler().FormMouseDown(button, x, y);
    }

    // The band's depth across the edge follows the ruler's font.
    int WidthOf27() const {
        return QFontMetrics(State().RulerFont).horizontalAdvance(QStringLiteral("27"));
    }
    int LineHeight() const { return QFontMetrics(State().RulerFont).height(); }
};

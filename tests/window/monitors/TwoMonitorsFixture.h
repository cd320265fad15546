// The program over a synthetic desktop of two monitors of different sizes and millimetres, the
// primary one not at the origin:
//   B: 1280 x 1024 at (0, 56), 270 x 216 mm, about 4.74 pixels per millimetre;
//   A: 1920 x 1080 at (1280, 0), 508 x 286 mm, about 3.78 pixels per millimetre, primary, with a
//      30-pixel panel along its top and another along its bottom.
#pragma once

#include "ProgramFixture.h"

#include <string>

class TwoMonitorsFixture : public ProgramFixture {
protected:
    static constexpr QRect GeometryA{1280, 0, 1920, 1080};
    static constexpr QRect GeometryB{0, 56, 1280, 1024};

    static std::vector<MonitorInfo> Layout() {
        return {
            {QStringLiteral("B"), GeometryB, GeometryB, {1280, 1024, 270, 216, 96, 96}, false},
            {QStringLiteral("A"),
             GeometryA,
             QRect(1280, 30, 1920, 1020),
             {1920, 1080, 508, 286, 96, 96},
             true},
        };
    }

    // Starts the program in centimetres with the ruler's top-left at `place`, and shows it.
    void StartAt(QPoint place, const char* orientation = "0") {
        Start("[Options]\nMeasurement=1\nOrientation=" + std::string(orientation) + "\nLeft=" +
                  std::to_string(place.x()) + "\nTop=" + std::to_string(place.y()) + "\n",
              3200, 1080, Layout());
        if (HasFatalFailure()) return;
        ShowRuler();
    }
    void Restart(QPoint place) {
        ProgramFixture::TearDown();
        StartAt(place);
    }
};

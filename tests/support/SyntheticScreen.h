// A desktop for in-process tests and benchmarks: a picture for the screen's pixels, a pointer
// that only moves when told, and monitors given as numbers.
#pragma once

#include "ScreenServices.h"

class SyntheticScreen : public ScreenServices {
public:
    // A screen of the given size at 96 pixels per inch, 3.78 pixels per millimetre, filled with a
    // pattern in which every pixel differs from its neighbours.
    explicit SyntheticScreen(int width = 1024, int height = 768);

    // The whole desktop's pixels, from the screen origin.
    QImage Desktop;
    // The one monitor over the whole picture, as long as Layout is empty.
    DisplayMetrics Metrics;
    QRect WorkArea;
    // Several monitors inside the picture, when a test gives them.
    std::vector<MonitorInfo> Layout;
    QPoint Pointer;
    QString Separator = QStringLiteral(".");
    bool Compositing = true;
    // What the desktop says when it does not let the program read the screen; empty when it does.
    QString Problem;
    // The desktop's leave to read the screen without asking, as the options keep it.
    QString ScreenCastToken;
    // How often a picture of the screen as it is now was asked for.
    int Refreshes = 0;
    // Whether the desktop asks the user, in a window of its own, whether the screen may be read;
    // a test that changes it calls the reader's AskingUserChanged, as the reader would.
    bool AskingUser = false;

    // A compositor that stretches X windows: each screen pixel is Stretch x Stretch monitor
    // pixels, the monitors show DevicePatternAt at their own pixels, and the program gets covers.
    int Stretch = 1;
    // A cover the program made, while it lives.
    struct Cover {
        QRect area;
        CoverLevel level;
        // The cover's pixels as last shown.
        QImage shown;
    };
    std::vector<Cover*> Covers;

    // The pattern's colour at a screen point.
    static QRgb PatternAt(int x, int y);
    // A pattern at the monitors' own pixels, in which every pixel differs from its neighbours
    // and from PatternAt's.
    static QRgb DevicePatternAt(int x, int y) { return PatternAt(x, y) ^ 0x00800000u; }

    std::vector<MonitorInfo> Monitors() const override;
    QPoint CursorPos() const override { return Pointer; }
    void SetCursorPos(const QPoint& position) override { Pointer = position; }
    QString DecimalSeparator() const override { return Separator; }
    bool CompositingActive() const override { return Compositing; }
};

// A desktop for in-process tests and benchmarks: a picture for the screen's pixels, a pointer
// that only moves when told, and metrics given as numbers.
#pragma once

#include "ScreenServices.h"

class SyntheticScreen final : public ScreenServices {
public:
    // A screen of the given size at 96 pixels per inch, 3.78 pixels per millimetre, filled with a
    // pattern in which every pixel differs from its neighbours.
    explicit SyntheticScreen(int width = 1024, int height = 768);

    QImage Desktop;
    DisplayMetrics Metrics;
    QRect WorkArea;
    QPoint Pointer;
    QString Separator = QStringLiteral(".");
    // What the desktop says when it does not let the program read the screen; empty when it does.
    QString Problem;
    // How often a picture of the screen as it is now was asked for.
    int Refreshes = 0;

    // The pattern's colour at a screen point.
    static QRgb PatternAt(int x, int y);

    DisplayMetrics PrimaryMetrics() const override { return Metrics; }
    QSize PrimarySize() const override { return Desktop.size(); }
    QRect WorkAreaAt(const QRect&) const override { return WorkArea; }
    QRect MonitorAt(const QRect&) const override { return Desktop.rect(); }
    QPoint CursorPos() const override { return Pointer; }
    void SetCursorPos(const QPoint& position) override { Pointer = position; }
    void CopyScreen(const QRect& area, QImage& target, const QPoint& at) override;
    bool RefreshScreen() override {
        ++Refreshes;
        return Problem.isEmpty();
    }
    QString ScreenProblem() const override { return Problem; }
    QString DecimalSeparator() const override { return Separator; }
};

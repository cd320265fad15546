// The measuring bench: the frozen monitor on which lines (with their angle), boxes and spacings
// are measured and kept until the user leaves, placed with the pointer or the keyboard.
#pragma once

#include "BenchMeasures.h"
#include "UnitFrozenScreen.h"

#include <QRegion>
#include <functional>
#include <optional>
#include <vector>

class TfrmMeasureBench : public TFrozenScreen {
    Q_OBJECT

public:
    explicit TfrmMeasureBench(ScreenServices& screen);

    // The magnifier's enlargements, stepped by the wheel and + / -.
    static constexpr int ZoomSteps[] = {2, 3, 4, 5, 6, 8, 12, 16};
    static constexpr int StartZoom = 5;
    // From this enlargement up the magnifier shows the pixel borders.
    static constexpr int GridZoom = 8;

    BenchTool Tool() const { return tool_; }
    int Zoom() const { return zoom_; }
    // The measurements kept, in the order they were made.
    const std::vector<BenchMeasurement>& Measurements() const { return kept_; }
    // Every kept measurement as Ctrl+C copies it.
    std::string ReadingText() const;

    // The frozen picture with every kept measurement drawn on it, as it is saved and copied.
    QImage SharedPicture() const;
    // Ctrl+S: a new PNG in the pictures folder; Ctrl+Shift+S: where the user says; Ctrl+Alt+C:
    // the picture on the clipboard. Each says what it did in the magnifier's tips.
    void SavePicture();
    void SavePictureAs();
    void CopyPicture();
    // What the last of those said.
    const QString& Notice() const { return notice_; }
    // Asks for a file to save in, starting in `folder`; empty: cancelled. Tests replace it.
    std::function<QString(QWidget*, const QString& folder)> AskSavePath;

    // The magnifier is up: it gets the tool's tips and the view around the pointer.
    void MagnifierShown();

    // The pointer's handlers in client coordinates, as the window events give them.
    void FormMouseDown(int x, int y, bool shift);
    void FormMouseMove(bool ctrl, bool shift, int x, int y);
    void FormMouseUp(int x, int y, bool shift);
    void FormDblClick(int x, int y);
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void FormWheel(int steps);

protected:
    void FormPaint() override;
    void FormShow() override;
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) override;
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x,
                   int y) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) override;
    void DoubleClick() override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void SelectTool(BenchTool tool);
    void Keep(const BenchMeasurement& measurement);
    void TakeBackLast();
    // The measurement that the pointer would make now, if any.
    std::optional<BenchMeasurement> Preview() const;
    TPoint PlacedPoint(int x, int y, bool shift) const;
    TPoint SnappedCorner(TPoint corner, bool shift) const;
    // Draws the kept measurements into the picture they are kept in, from the frozen one.
    void RedrawKept();
    // Puts the preview on the back buffer over the kept picture, and the touched area on screen.
    void ShowPreview();
    void ShowMagnifier();
    void ShowTips();
    void StepZoom(int steps);
    void MovePointerBy(int dx, int dy);
    void PlacePoint();
    // The pixels a measurement's drawing covers: along its strokes and its label, not the whole
    // rectangle they span, so that a move redraws only what changed.
    QRegion DrawnArea(const BenchMeasurement& measurement) const;
    // Puts the kept picture back on the back buffer over `area`.
    void RestoreKept(const QRegion& area);
    void Draw(QImage& surface, const BenchMeasurement& measurement) const;
    ReadingFormat Format() const;

    BenchTool tool_ = BenchTool::Line;
    int zoom_ = StartZoom;
    std::vector<BenchMeasurement> kept_;
    QImage keptPicture_;
    // The first point of a line or box being laid, and whether it stays after a click.
    std::optional<TPoint> anchor_;
    bool pressed_ = false;
    bool ignoreRelease_ = false;
    TPoint pointer_;
    bool ctrl_ = false;
    bool shift_ = false;
    QRegion previewArea_;
    QString notice_;
    // The scale of the monitor measured on, and the labels' font at it; set at each show.
    double scale_ = 1;
    QFont labelFont_;
    void SayNotice(const QString& text);
};

// A frozen picture of one monitor, covering it, on which the user measures: what Point to Point
// and the measuring bench share (the capture, keeping on top, the keyboard, leaving).
#pragma once

#include "EdgeSnap.h"
#include "FormWindow.h"

#include <QFutureWatcher>
#include <QTimer>

class TFrozenScreen : public FormWindow {
    Q_OBJECT

public:
    explicit TFrozenScreen(ScreenServices& screen);

    // The frozen picture of the screen.
    QImage Image1;
    // Keeps the window and the magnifier at the top of the topmost band while measuring.
    QTimer Timer1;

    // Takes the picture of `monitor` (screen coordinates) as the screen was last refreshed, and
    // covers that area.
    void Freeze(const QRect& monitor);
    // Shows the window over the frozen picture.
    void Start();
    void Timer1Timer();

    // Leaves without a result: the window and the magnifier go, the ruler comes back (Esc).
    virtual void LeaveMeasurement();

protected:
    void FormPaint() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // From hidden to shown: a new measurement begins.
    virtual void FormShow() {}
    // A close from the window manager (Alt+F4, a close button).
    virtual void CloseRequested() { LeaveMeasurement(); }
    // Gives the magnifier the frozen picture's pixels around (x, y) at the monitor's own pixels,
    // where it shows them.
    void TakeFinePixelsAround(int x, int y);
    // The frozen picture at the monitor's own pixels, where it has more than X's; else null.
    const QImage& FinePicture() const { return finePicture_; }
    // The frozen picture as the edge snap reads it.
    PixelView FrozenPixels() const;

private:
    // The frozen picture's own copy, taken away from the event loop, and the picture it copies.
    QFutureWatcher<QImage> ownCopy_;
    qint64 ownCopyOf_ = 0;
    QImage finePicture_;
};

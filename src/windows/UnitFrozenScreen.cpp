#include "UnitFrozenScreen.h"

#include "Colors.h"
#include "UnitCommon.h"
#include "UnitMagnifier.h"
#include "UnitMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

TFrozenScreen::TFrozenScreen(ScreenServices& screen) : FormWindow(screen, WindowKind::Unmanaged) {
    SetColor(clBtnFace);
    SetCursorId(crCross);
    const QSize size = screen.PrimarySize();
    setGeometry(0, 0, std::max(size.width(), 1), std::max(size.height(), 1));
    WindowCanvas().SetPen(ToQRgb(clRed), PenMode::NotXor);
    Timer1.setInterval(10);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(&ownCopy_, &QFutureWatcher<QImage>::finished, this, [this] {
        // Only while the picture it was taken from is still the frozen one.
        if (Image1.cacheKey() == ownCopyOf_) Image1 = ownCopy_.result();
    });
}

void TFrozenScreen::Freeze(const QRect& monitor) {
    const QRect area = monitor.isEmpty() ? QRect(QPoint(0, 0), Screen().PrimarySize()) : monitor;
    if (geometry() != area) setGeometry(area);
    // The screen is read once, and the picture becomes the surface that the window shows, ready
    // before the window maps; the frozen picture shares those pixels until the window is up.
    // Parts of the area that cannot be read show the background colour.
    AdoptBackBuffer(Screen().Reader().Grab(area, ToQRgb(ColorToRGB(clBtnFace))));
    Image1 = BackBuffer();
    // The same moment at the monitor's own pixels, where the window cannot show them all.
    finePicture_ = Screen().Reader().DevicePicture(area);
    WindowCanvas().SetPen(ToQRgb(clRed), PenMode::NotXor);
}

void TFrozenScreen::Start() {
    update();
    show();
    raise();
    if (!finePicture_.isNull()) ShowAtDevicePixels(CoverLevel::Screen, Image1, finePicture_);
    // The window manager never gives the window the focus: it takes the keyboard itself, so the
    // keys reach it.
    grabKeyboard();
    // The frozen picture takes a copy of its own away from the event loop (a whole monitor's
    // worth of fresh memory), so that neither the first paint nor the first mark waits for it.
    // A mark drawn before it arrives makes the surface copy itself, as a shared picture does.
    if (Image1.constBits() == BackBuffer().constBits()) {
        ownCopyOf_ = Image1.cacheKey();
        ownCopy_.setFuture(QtConcurrent::run([picture = Image1] { return picture.copy(); }));
    }
}

void TFrozenScreen::FormPaint() {
    WindowCanvas().CopyRect({0, 0, ClientWidth(), ClientHeight()}, Image1,
                            {0, 0, ClientWidth(), ClientHeight()});
    WindowCanvas().SetPen(ToQRgb(clRed), PenMode::NotXor);
}

void TFrozenScreen::resizeEvent(QResizeEvent* event) {
    // A hidden window gets its resize on the next show; Freeze has sized and filled the surface
    // by then, and a repaint would only copy the same picture again.
    if (BackBuffer().size() == size() && !Image1.isNull()) return;
    FormWindow::resizeEvent(event);
}

void TFrozenScreen::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        Timer1.start();
        FormShow();
    }
    FormWindow::showEvent(event);
}

void TFrozenScreen::hideEvent(QHideEvent* event) {
    // Nothing to keep on top while hidden.
    Timer1.stop();
    releaseKeyboard();
    // A whole monitor at its own pixels is not kept once the measurement is over.
    finePicture_ = QImage();
    FormWindow::hideEvent(event);
}

void TFrozenScreen::keyPressEvent(QKeyEvent* event) {
    // With the keyboard grabbed but no active window, Qt matches no window shortcut: the
    // window's actions are matched here.
    const QKeySequence pressed(event->keyCombination());
    for (QAction* action : actions()) {
        if (action->isEnabled() && action->shortcut() == pressed) {
            action->trigger();
            return;
        }
    }
    // A measurement started by mistake needs a way out without two clicks.
    if (event->key() == Qt::Key_Escape && isVisible()) return LeaveMeasurement();
    FormWindow::keyPressEvent(event);
}

void TFrozenScreen::closeEvent(QCloseEvent* event) {
    // Let through, a close would leave no window shown and so end the program unsaved.
    event->ignore();
    if (isVisible()) CloseRequested();
}

void TFrozenScreen::LeaveMeasurement() {
    hide();
    if (frmMagnifier) frmMagnifier->hide();
    if (ScreenRuler) ScreenRuler->show();
}

void TFrozenScreen::Timer1Timer() {
    if (!isVisible()) return;
    SetStayOnTop(this, true);
    SetStayOnTop(frmMagnifier, true);
}

void TFrozenScreen::TakeFinePixelsAround(int x, int y) {
    if (!frmMagnifier || finePicture_.isNull()) return;
    const int side = frmMagnifier->PictureSide();
    frmMagnifier->TakeFinePixels(Image1, finePicture_,
                                 {x - side / 2, y - side / 2, side, side});
}

PixelView TFrozenScreen::FrozenPixels() const {
    if (Image1.isNull()) return {};
    return {reinterpret_cast<const std::uint32_t*>(Image1.constBits()), Image1.width(),
            Image1.height(), Image1.bytesPerLine() / 4};
}

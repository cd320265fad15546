// A borderless top-level window that owns its back buffer, snaps to the work area, resizes from
// zones its subclass names, and gives its pointer and key events to plain virtual handlers.
#pragma once

#include "Canvas.h"
#include "DeviceMirror.h"
#include "Geometry.h"
#include "RulerRules.h"
#include "ScreenServices.h"
#include "TextForms.h"

#include <QImage>
#include <QWidget>
#include <optional>

// How the window manager is to treat a window. The flags for each kind live in FormWindow.cpp;
// the desktop's own conventions behind Placement().
enum class WindowKind {
    // Managed, with a task-list entry, always at its own size and place: a tiling window manager
    // (i3, sway) floats it instead of tiling it. The ruler.
    Floating,
    // Placed by the program alone, above every panel and dock, never in a task list, never
    // focused by the window manager nor closed by it. The magnifier and the overlay.
    Unmanaged,
};

class FormWindow : public QWidget {
    Q_OBJECT

public:
    explicit FormWindow(ScreenServices& screen, WindowKind kind = WindowKind::Floating);

    ScreenServices& Screen() const { return *screen_; }
    WindowPlacement& Placement() const { return screen_->Placement(); }

    // Geometry in device pixels. The window has no border: its client area is the whole window.
    // Where the desktop places the window on the program's behalf, these are the bounds last asked
    // for until the desktop has shown them.
    int Left() const { return Bounds().x(); }
    int Top() const { return Bounds().y(); }
    int ClientWidth() const { return Bounds().width(); }
    int ClientHeight() const { return Bounds().height(); }
    TRect BoundsRect() const { return ToTRect(Bounds()); }
    // Each placement of the visible window snaps to the work area's edges when it comes within
    // SnapDistance of them.
    void SetLeft(int left);
    void SetTop(int top);
    void SetClientWidth(int width);
    void SetClientHeight(int height);
    void SetScreenSnap(bool on) { snap_ = on; }
    static constexpr int SnapDistance = 10;
    // The largest side a window may have; bigger sizes from a damaged options file are cut here.
    static constexpr int MaximumSide = 32767;

    // The background colour that every repaint starts from ($00BBGGRR or a system colour).
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    // The window's own cursor id, shown unless a program-wide cursor is set.
    int CursorId() const { return cursorId_; }
    void SetCursorId(int id);

    QImage& BackBuffer() { return buffer_; }
    Canvas& WindowCanvas() { return canvas_; }
    // Draws the whole picture into the back buffer now and puts it on the screen (at the first
    // paint, for a window that draws when shown).
    void Repaint();
    // From now until the window's first paint, draws nothing into the back buffer: the first
    // paint draws the whole picture. Text then costs the font set-up once the window is on the
    // screen, as for any window that draws text, rather than before it exists.
    void DrawWhenShown() { drawWhenShown_ = true; }
    bool DrawsWhenShown() const { return drawWhenShown_; }
    // Puts an area of the back buffer drawn outside a repaint on the screen.
    void UpdateArea(const TRect& area);

    // Where the desktop places floating windows itself, a drag of the window is the desktop's:
    // asks it, once a press, to move the window with the pointer until the button is released.
    // False where the program moves the window itself.
    bool DesktopMovesWindow();
    // The same for a resize from one of the window's resize zones.
    bool DesktopResizesWindow(HitResult zone);

    // Asks for one MouseLeave call the next time the pointer leaves the window.
    void TrackMouseLeave() { leaveRequested_ = true; }

    // Opacity 0 (clear) to 255 (opaque).
    void SetAlpha(int alpha);
    // Hides the window so that the next frame the compositor draws holds nothing of it: one that
    // fades closing windows out (GNOME's) would otherwise show it for a while after hide().
    void HideAtOnce();
    int Alpha() const { return alpha_; }

    // Where the compositor would stretch the window (sway at a scale), shows it at its monitor's
    // own pixels in a cover above every window (at `level`) until it hides, as DeviceMirror describes; the
    // window beneath keeps the pointer and the keys. `base` is the picture the window shows
    // under its marks and `fine` the same at the monitor's pixels, or both null. False where
    // X windows show every pixel or no cover can be made.
    bool ShowAtDevicePixels(CoverLevel level, QImage base = {}, QImage fine = {});
    bool ShownAtDevicePixels() const { return deviceMirror_ != nullptr; }
    void EndDevicePixels();

protected:
    // Draws the whole picture; the buffer has been filled with the window colour.
    virtual void FormPaint() {}
    // A resize zone for a client point, or HitClient.
    virtual HitResult HitTest(int /*x*/, int /*y*/) { return HitClient; }
    // Adjusts a rectangle proposed by an interactive resize (screen coordinates).
    virtual void Sizing(TRect& /*proposed*/) {}
    // The smallest size an interactive resize may leave, for a desktop that resizes the window
    // itself; the side that a resize zone does not move stays as it is.
    virtual QSize MinimumResize() const { return {0, 0}; }
    virtual void MouseLeave() {}
    virtual void MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int /*x*/, int /*y*/) {}
    virtual void MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int /*x*/, int /*y*/) {}
    virtual void MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int /*x*/, int /*y*/) {}
    virtual void DoubleClick() {}
    // Draws what the window has finer than its own pixels into its cover's picture, after
    // `region` of the window was put there.
    virtual void DrawOnCover(QImage& /*cover*/, const QRegion& /*region*/) {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

    // Takes `picture`, of the window's size, as the back buffer, without copying it.
    void AdoptBackBuffer(QImage picture);
    void moveEvent(QMoveEvent* event) override;

private:
    QPoint ClientPoint(const QMouseEvent* event) const;
    QRect Bounds() const { return boundsAsked_.value_or(geometry()); }
    void PlaceAt(QPoint position);
    // Whether the program's moves and resizes of this window go through the desktop (sway): a
    // floating window once the desktop has it.
    bool DesktopPlacesThisWindow() const;
    // Asks the desktop for new bounds at the end of the current event, so that a move and a
    // resize made together reach it as one.
    void AskDesktopFor(const QRect& bounds);
    void SendAskedBounds();
    void ResizeBuffer();
    // A new cover after the window changed size or monitor.
    void RenewCover();
    // Puts `region` on the cover once the event's painting is over.
    void QueueMirror(const QRegion& region);
    void MirrorPending();
    void DrawPicture();
    void ShowSizingCursor(HitResult zone);
    void FinishMapping();

    ScreenServices* screen_;
    WindowKind kind_;
    bool drawWhenShown_ = false;
    // The desktop was asked once to draw no shadow beside the window.
    bool shadowRefused_ = false;
    // The fixed size hint given for the window manager's first look at a floating window.
    bool sizeHeldForMap_ = false;
    void ReleaseSizeHold();
    // A floating window has been shown with the hints for the window manager's first look.
    bool mappingPending_ = false;
    // Where the program put the window before it was mapped, kept against a window manager
    // that moves it while managing it (i3 keeps the client where its title bar would be).
    std::optional<QPoint> placeToKeep_;
    std::optional<QRect> boundsAsked_;
    std::unique_ptr<DeviceMirror> deviceMirror_;
    CoverLevel coverLevel_ = CoverLevel::Screen;
    QRegion mirrorPending_;
    // The cover has shown the window once, and the window has been made clear.
    bool coverShown_ = false;
    // Drawing the window again for its cover, which is not to be mirrored once more.
    bool mirroring_ = false;
    bool askQueued_ = false;
    QImage buffer_;
    Canvas canvas_;
    TColor color_ = clWhite;
    int cursorId_ = crDefault;
    int alpha_ = 255;
    bool snap_ = false;
    bool desktopMoving_ = false;
    // Size hints set for the desktop's own resize.
    bool sizeHintsHeld_ = false;
    bool leaveRequested_ = false;
    bool sizingCursorShown_ = false;

    // An interactive resize in progress.
    HitResult resizeZone_ = HitClient;
    QPoint resizeStartPointer_;
    TRect resizeStartBounds_;
};

#include "FormWindow.h"

#include "Colors.h"
#include "Cursors.h"

#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>
#include <utility>
#include <algorithm>
#include <cstdlib>

namespace {

Qt::WindowFlags FlagsOf(WindowKind kind) {
    const Qt::WindowFlags base = Qt::Window | Qt::FramelessWindowHint;
    if (kind == WindowKind::Unmanaged)
        // Override-redirect: the X server places it exactly where asked, and no window manager
        // frames, tiles, lists, focuses or closes it; raising it puts it above every dock.
        return base | Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
               Qt::X11BypassWindowManagerHint;
    return base;
}

} // namespace

FormWindow::FormWindow(ScreenServices& screen, WindowKind kind)
    : QWidget(nullptr, FlagsOf(kind)), screen_(&screen), kind_(kind),
      buffer_(1, 1, QImage::Format_RGB32), canvas_(buffer_) {
    if (kind == WindowKind::Unmanaged) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
    }
    // We paint every pixel from the back buffer ourselves.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    ResizeBuffer();
}

void FormWindow::PlaceAt(QPoint position) {
    const QSize size = Bounds().size();
    // A hidden window is placed as asked: snapping is for placements the user sees.
    if (snap_ && isVisible()) {
        const QRect work = screen_->WorkAreaAt(QRect(position, size));
        const int right = position.x() + size.width(), bottom = position.y() + size.height();
        if (std::abs(position.x() - work.left()) < SnapDistance)
            position.setX(work.left());
        else if (std::abs(right - (work.left() + work.width())) < SnapDistance)
            position.setX(work.left() + work.width() - size.width());
        if (std::abs(position.y() - work.top()) < SnapDistance)
            position.setY(work.top());
        else if (std::abs(bottom - (work.top() + work.height())) < SnapDistance)
            position.setY(work.top() + work.height() - size.height());
    }
    if (DesktopPlacesThisWindow()) return AskDesktopFor(QRect(position, size));
    move(position);
}

void FormWindow::SetLeft(int left) {
    PlaceAt({left, Top()});
}
void FormWindow::SetTop(int top) {
    PlaceAt({Left(), top});
}

void FormWindow::SetClientWidth(int width) {
    // A size the program sets is no longer the size the window manager was shown.
    if (sizeHeldForMap_ || sizeHintsHeld_) ReleaseSizeHold();
    const QSize size(std::clamp(width, 0, MaximumSide), ClientHeight());
    if (DesktopPlacesThisWindow()) return AskDesktopFor(QRect(Bounds().topLeft(), size));
    resize(size);
}

void FormWindow::SetClientHeight(int height) {
    if (sizeHeldForMap_ || sizeHintsHeld_) ReleaseSizeHold();
    const QSize size(ClientWidth(), std::clamp(height, 0, MaximumSide));
    if (DesktopPlacesThisWindow()) return AskDesktopFor(QRect(Bounds().topLeft(), size));
    resize(size);
}

bool FormWindow::DesktopPlacesThisWindow() const {
    // Until the desktop's first placement of a newly shown window, X requests are still honoured
    // and the window is not yet the desktop's to place.
    return kind_ == WindowKind::Floating && Placement().PlacesFloatingWindows() && isVisible() &&
           !placeToKeep_;
}

void FormWindow::AskDesktopFor(const QRect& bounds) {
    boundsAsked_ = bounds;
    if (askQueued_) return;
    askQueued_ = true;
    QMetaObject::invokeMethod(this, &FormWindow::SendAskedBounds, Qt::QueuedConnection);
}

void FormWindow::SendAskedBounds() {
    askQueued_ = false;
    if (!boundsAsked_) return;
    const QRect asked = *boundsAsked_;
    if (asked == geometry()) return boundsAsked_.reset();
    if (!Placement().Place(*this, asked)) {
        // Where the desktop cannot be asked, the window's own request is all there is: the size
        // at least holds.
        boundsAsked_.reset();
        return setGeometry(asked);
    }
    // The desktop may keep the window from some bounds (sway has a smallest floating size): the
    // asked bounds stand for the window only until its answer has surely come.
    QTimer::singleShot(500, this, [this, asked] {
        if (boundsAsked_ == asked) boundsAsked_.reset();
    });
}

void FormWindow::SetColor(TColor color) {
    color_ = color;
    Repaint();
}

void FormWindow::SetCursorId(int id) {
    cursorId_ = id;
    sizingCursorShown_ = false;
    setCursor(Cursors::ForId(id));
}

void FormWindow::ResizeBuffer() {
    const QSize wanted(std::max(width(), 1), std::max(height(), 1));
    if (buffer_.size() == wanted) return;
    buffer_ = QImage(wanted, QImage::Format_RGB32);
    canvas_ = Canvas(buffer_);
}

void FormWindow::AdoptBackBuffer(QImage picture) {
    buffer_ = std::move(picture);
    canvas_ = Canvas(buffer_);
}

void FormWindow::DrawPicture() {
    ResizeBuffer();
    buffer_.fill(ToQRgb(ColorToRGB(color_)));
    FormPaint();
}

void FormWindow::Repaint() {
    if (!drawWhenShown_) DrawPicture();
    update();
}

void FormWindow::UpdateArea(const TRect& area) {
    const QRect rect = ToQRect(area);
    if (!rect.isEmpty()) update(rect);
}

void FormWindow::SetAlpha(int alpha) {
    alpha_ = std::clamp(alpha, 0, 255);
    // A window that its cover shows stays clear.
    if (!deviceMirror_) setWindowOpacity(alpha_ / 255.0);
}

void FormWindow::HideAtOnce() {
    // Fully transparent before the unmap, which the compositor reads in the same order: what it
    // fades out is then already invisible. The window's own opacity comes back at its next show,
    // not before: a compositor still fading the window out would take it up at once.
    setWindowOpacity(0.0);
    hide();
}

void FormWindow::showEvent(QShowEvent* event) {
    // Before the window is mapped again.
    if (windowOpacity() != alpha_ / 255.0) setWindowOpacity(alpha_ / 255.0);
    QWidget::showEvent(event);
    if (!shadowRefused_ && !event->spontaneous()) {
        // Every window of the program stands beside pixels that the magnifier or a freeze reads.
        Placement().RequestNoShadow(*this);
        shadowRefused_ = true;
    }
    QWindow* handle = windowHandle();
    if (kind_ != WindowKind::Floating || !handle || event->spontaneous()) return;
    // What the window manager sees when it first manages the window, each for a reason:
    // - equal minimum and maximum sizes: tiling window managers (i3, sway) float such a window.
    //   i3 looks when the window is mapped, sway only once XWayland has shown its first picture,
    //   after our first paint: the hint holds until the user first presses a button or a key on
    //   the window, which is surely after either, or until the program sets a new size;
    // - no decorations, said so that i3 understands it too.
    handle->setMinimumSize(size());
    handle->setMaximumSize(size());
    sizeHeldForMap_ = true;
    Placement().RequestNoDecorations(*this);
    if (Placement().KeepsFirstPlace()) placeToKeep_ = pos();
    mappingPending_ = true;
}

void FormWindow::FinishMapping() {
    mappingPending_ = false;
    // The toolkit writes its own hints again while mapping; ours must be the last word.
    Placement().RequestNoDecorations(*this);
}

void FormWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Onto another monitor: a cover of that monitor's pixels.
    if (deviceMirror_ && !deviceMirror_->MoveTo(pos())) RenewCover();
    if (boundsAsked_ && geometry() == *boundsAsked_) boundsAsked_.reset();
    if (!placeToKeep_ || !event->spontaneous()) return;
    // The first move the window manager makes on its own is answered once with our place.
    const QPoint place = *placeToKeep_;
    placeToKeep_.reset();
    if (pos() == place) return;
    if (DesktopPlacesThisWindow())
        AskDesktopFor(QRect(place, size()));
    else
        move(place);
}

bool FormWindow::event(QEvent* event) {
    if (sizeHeldForMap_ || sizeHintsHeld_ || placeToKeep_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
            ReleaseSizeHold();
            break;
        default:
            break;
        }
    }
    return QWidget::event(event);
}

void FormWindow::ReleaseSizeHold() {
    sizeHeldForMap_ = false;
    sizeHintsHeld_ = false;
    // From the user's first touch on, a move by the window manager is the user's own.
    placeToKeep_.reset();
    if (QWindow* handle = windowHandle()) {
        handle->setMinimumSize(QSize(0, 0));
        handle->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }
}

void FormWindow::paintEvent(QPaintEvent* event) {
    // The first paint comes once the window is on the screen: the window manager has taken it.
    if (mappingPending_) FinishMapping();
    if (drawWhenShown_) {
        drawWhenShown_ = false;
        DrawPicture();
    }
    QPainter painter(this);
    for (const QRect& rect : event->region())
        painter.drawImage(rect, buffer_, rect);
    if (deviceMirror_ && !mirroring_) QueueMirror(event->region());
}

void FormWindow::QueueMirror(const QRegion& region) {
    // After the event: child widgets (the magnifier's labels) paint after the window.
    const bool first = mirrorPending_.isEmpty();
    mirrorPending_ += region;
    if (first) QMetaObject::invokeMethod(this, [this] { MirrorPending(); }, Qt::QueuedConnection);
}

void FormWindow::MirrorPending() {
    const QRegion region = std::exchange(mirrorPending_, QRegion());
    if (!deviceMirror_ || region.isEmpty()) return;
    QRect changed;
    if (findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) {
        changed = deviceMirror_->Draw(buffer_, region);
    } else {
        // Child widgets paint on the screen only: the area is drawn again with them.
        QImage composite(size(), QImage::Format_RGB32);
        mirroring_ = true;
        // The region's corner lands at the given offset, so at its own place.
        render(&composite, region.boundingRect().topLeft(), region);
        mirroring_ = false;
        changed = deviceMirror_->Draw(composite, region);
    }
    DrawOnCover(deviceMirror_->Picture(), region);
    deviceMirror_->Show(changed);
    // Some compositors (KWin) stack X windows above their own layers: once the cover shows the
    // window, the window itself is clear. It keeps the pointer and the keys.
    if (!std::exchange(coverShown_, true)) setWindowOpacity(0.0);
}

void FormWindow::resizeEvent(QResizeEvent*) {
    if (boundsAsked_ && geometry() == *boundsAsked_) boundsAsked_.reset();
    Repaint();
    // A cover keeps its size.
    if (deviceMirror_) RenewCover();
}

void FormWindow::RenewCover() {
    // A base picture belongs to the bounds it was taken for: with it, the cover just goes.
    const bool again = !deviceMirror_->HasBase();
    if (!again || !ShowAtDevicePixels(coverLevel_)) EndDevicePixels();
}

void FormWindow::EndDevicePixels() {
    if (!deviceMirror_) return;
    deviceMirror_.reset();
    if (isVisible()) setWindowOpacity(alpha_ / 255.0);
}

void FormWindow::hideEvent(QHideEvent* event) {
    deviceMirror_.reset();
    QWidget::hideEvent(event);
}

bool FormWindow::ShowAtDevicePixels(CoverLevel level, QImage base, QImage fine) {
    deviceMirror_.reset();
    coverLevel_ = level;
    auto cover = Screen().Reader().CoverAtDevicePixels(geometry(), level);
    if (!cover) return false;
    deviceMirror_ = std::make_unique<DeviceMirror>(std::move(cover), std::move(base),
                                                   std::move(fine));
    coverShown_ = false;
    QueueMirror(rect());
    return true;
}

void FormWindow::ShowSizingCursor(HitResult zone) {
    if (zone == HitClient) return;
    setCursor(zone == HitLeft || zone == HitRight ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    sizingCursorShown_ = true;
}

QPoint FormWindow::ClientPoint(const QMouseEvent* event) const {
    // From the global position and the window's place as we last set it, so that a drag that moves
    // the window does not mix in positions from before the window manager caught up.
    return event->globalPosition().toPoint() - geometry().topLeft();
}

bool FormWindow::DesktopMovesWindow() {
    if (!Placement().PlacesFloatingWindows() || !windowHandle()) return false;
    if (!desktopMoving_) desktopMoving_ = windowHandle()->startSystemMove();
    return desktopMoving_;
}

bool FormWindow::DesktopResizesWindow(HitResult zone) {
    QWindow* handle = windowHandle();
    if (!Placement().PlacesFloatingWindows() || !handle) return false;
    const Qt::Edges edge = zone == HitLeft    ? Qt::LeftEdge
                           : zone == HitRight ? Qt::RightEdge
                           : zone == HitTop   ? Qt::TopEdge
                                              : Qt::BottomEdge;
    // The desktop keeps the limits from the window's size hints: the ruler's minimum along
    // the edge that moves, and the other side as it is.
    const bool across = edge == Qt::LeftEdge || edge == Qt::RightEdge;
    const QSize minimum = MinimumResize();
    handle->setMinimumSize(across ? QSize(minimum.width(), height())
                                  : QSize(width(), minimum.height()));
    handle->setMaximumSize(across ? QSize(QWIDGETSIZE_MAX, height())
                                  : QSize(width(), QWIDGETSIZE_MAX));
    // Lifted again before the program next sizes the window itself.
    sizeHintsHeld_ = true;
    return handle->startSystemResize(edge);
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
    placeToKeep_.reset(); // from now on the user places the window
    desktopMoving_ = false;
    const QPoint p = ClientPoint(event);
    const HitResult zone = HitTest(p.x(), p.y());
    if (zone != HitClient && event->button() == Qt::LeftButton) {
        if (DesktopResizesWindow(zone)) return;
        resizeZone_ = zone;
        resizeStartPointer_ = event->globalPosition().toPoint();
        resizeStartBounds_ = BoundsRect();
        return;
    }
    if (zone != HitClient) return;
    MouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void FormWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint p = ClientPoint(event);
    if (HitTest(p.x(), p.y()) != HitClient) return mousePressEvent(event);
    if (event->button() == Qt::LeftButton) DoubleClick();
    MouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void FormWindow::mouseMoveEvent(QMouseEvent* event) {
    if (resizeZone_ != HitClient) {
        const QPoint delta = event->globalPosition().toPoint() - resizeStartPointer_;
        TRect proposed = resizeStartBounds_;
        switch (resizeZone_) {
        case HitLeft:
            proposed.Left += delta.x();
            break;
        case HitRight:
            proposed.Right += delta.x();
            break;
        case HitTop:
            proposed.Top += delta.y();
            break;
        case HitBottom:
            proposed.Bottom += delta.y();
            break;
        default:
            break;
        }
        Sizing(proposed);
        const QRect target = ToQRect(proposed);
        if (target != geometry()) setGeometry(target);
        return;
    }
    const QPoint p = ClientPoint(event);
    // While the left button is held the window has the pointer: no hit test, as on a capture.
    if (!(event->buttons() & Qt::LeftButton)) {
        const HitResult zone = HitTest(p.x(), p.y());
        if (zone != HitClient) {
            ShowSizingCursor(zone);
            return;
        }
    }
    if (sizingCursorShown_) SetCursorId(cursorId_);
    MouseMove(event->buttons(), event->modifiers(), p.x(), p.y());
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (resizeZone_ != HitClient) {
        if (event->button() == Qt::LeftButton) resizeZone_ = HitClient;
        return;
    }
    const QPoint p = ClientPoint(event);
    MouseUp(event->button(), event->modifiers(), p.x(), p.y());
}

void FormWindow::leaveEvent(QEvent*) {
    if (!leaveRequested_) return;
    leaveRequested_ = false;
    MouseLeave();
}

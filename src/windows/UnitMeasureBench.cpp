/*
 * A frozen picture of the screen on which the user measures with three tools: a line, a box, or
 * the spacing from a point to the nearest edges. Pointer and key handlers keep the pointer, the
 * modifier keys and an optional first point (anchor_); Preview derives the measurement in progress
 * from them. ShowPreview restores the last preview's pixels in the back buffer from keptPicture_,
 * draws the new preview, repaints both regions and refreshes the magnifier. Kept measurements are
 * appended to kept_ and drawn into keptPicture_, a copy of the frozen Image1, which is what is
 * saved or copied. Labels use the ruler's reading format when a ruler exists.
 */
#include "UnitMeasureBench.h"

#include "BenchPictureFile.h"
#include "Colors.h"
#include "DesktopScale.h"
#include "Fonts.h"
#include "RulerRules.h"
#include "UnitFullScreen.h"
#include "UnitMagnifier.h"
#include "UnitMain.h"
#include "Units.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <iterator>

namespace {

// Opaque red for lines, box outlines, spacing beams and the labels' frames.
constexpr QRgb MarkColour = 0xFFFF0000u;
// Room around a drawing for its pen and the label's frame.
constexpr int Slack = 3;

QPoint ToQPoint(TPoint p) {
    return {p.X, p.Y};
}

} // namespace

TfrmMeasureBench::TfrmMeasureBench(ScreenServices& screen) : TFrozenScreen(screen) {
    // With tracking on, moves without a button pressed reach MouseMove, so the preview follows the
    // pointer.
    setMouseTracking(true);
    AskSavePath = [](QWidget* owner, const QString& folder) {
        // An existing file is never replaced, so the dialog asks nothing about it.
        return QFileDialog::getSaveFileName(owner, QStringLiteral("Save Picture"), folder,
                                            QStringLiteral("PNG pictures (*.png)"), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
}

ReadingFormat TfrmMeasureBench::Format() const {
    // Without a ruler, readings are plain pixels with a default calibration and a point as
    // separator.
    if (!ScreenRuler) return {"%d px", MeasurementUnit::Pixels, {}, "."};
    return ScreenRuler->CurrentReadingFormat();
}

std::string TfrmMeasureBench::ReadingText() const {
    return MeasurementsReading(kept_, Format());
}

// Every showing starts a fresh bench: the tool, zoom, measurements, first point and notices are
// reset. The pointer starts at the client's centre (960, 540 on 1920 × 1080) unless the real
// cursor is inside the window.
void TfrmMeasureBench::FormShow() {
    // The labels are the ruler's readout at the scale of the monitor measured on.
    scale_ = WindowPixelsPerDesktopPixel(Screen().MonitorOf(geometry()).metrics);
    // The label font is 13 pixels scaled to the monitor under the window.
    labelFont_ = FindFont(QStringLiteral("Tahoma"), ScaledPixels(13, scale_), true);
    tool_ = BenchTool::Line;
    zoom_ = StartZoom;
    kept_.clear();
    anchor_.reset();
    pressed_ = ignoreRelease_ = false;
    previewArea_ = {};
    keptPicture_ = Image1;
    notice_.clear();
    pointer_ = {ClientWidth() / 2, ClientHeight() / 2};
    const QPoint cursor = Screen().CursorPos() - geometry().topLeft();
    if (rect().contains(cursor)) pointer_ = {cursor.x(), cursor.y()};
}

// The full kept picture is copied in and the preview is drawn again; previewArea_ records it so
// the next ShowPreview erases exactly that.
void TfrmMeasureBench::FormPaint() {
    const QImage& picture = keptPicture_.isNull() ? Image1 : keptPicture_;
    WindowCanvas().CopyRect({0, 0, ClientWidth(), ClientHeight()}, picture,
                            {0, 0, ClientWidth(), ClientHeight()});
    previewArea_ = {};
    if (const auto preview = Preview()) {
        Draw(BackBuffer(), *preview);
        previewArea_ = DrawnArea(*preview);
    }
}

// Pointer.

void TfrmMeasureBench::MouseDown(Qt::MouseButton, Qt::KeyboardModifiers modifiers, int x, int y) {
    FormMouseDown(x, y, modifiers.testFlag(Qt::ShiftModifier));
}

void TfrmMeasureBench::MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers modifiers, int x, int y) {
    FormMouseMove(modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier),
                  x, y);
}

void TfrmMeasureBench::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers modifiers, int x, int y) {
    FormMouseUp(x, y, modifiers.testFlag(Qt::ShiftModifier));
}

void TfrmMeasureBench::DoubleClick() {
    FormDblClick(pointer_.X, pointer_.Y);
}

TPoint TfrmMeasureBench::PlacedPoint(int x, int y, bool shift) const {
    return shift ? SnapStartToEdge(FrozenPixels(), {x, y}) : TPoint{x, y};
}

// With Shift and a first point, each coordinate is snapped on its own: x along row corner.Y from
// the anchor's column, y along column corner.X from the anchor's row. For an anchor (10, 10) and a
// corner (50, 40), x is sought on row 40 from 10 towards 50.
TPoint TfrmMeasureBench::SnappedCorner(TPoint corner, bool shift) const {
    if (!shift || !anchor_) return corner;
    // Each side of the box moves to its own edge, as a line's end does along its direction.
    const PixelView pixels = FrozenPixels();
    const int x = SnapEndToEdge(pixels, {anchor_->X, corner.Y}, corner).X;
    const int y = SnapEndToEdge(pixels, {corner.X, anchor_->Y}, corner).Y;
    return {x, y};
}

std::optional<BenchMeasurement> TfrmMeasureBench::Preview() const {
    switch (tool_) {
    case BenchTool::Line: {
        if (!anchor_) return std::nullopt;
        // Ctrl's snap comes first and Shift's edge snap then works on its result.
        TPoint end = SnapEndPoint(*anchor_, pointer_, ctrl_);
        if (shift_) end = SnapEndToEdge(FrozenPixels(), *anchor_, end);
        return BenchMeasurement{BenchTool::Line, *anchor_, end, {}};
    }
    case BenchTool::Box:
        if (!anchor_) return std::nullopt;
        return BenchMeasurement{BenchTool::Box, *anchor_, SnappedCorner(pointer_, shift_), {}};
    case BenchTool::Spacing: {
        // Spacing needs no first point: it is found around the pointer on every move.
        const TRect space = SpaceAround(FrozenPixels(), pointer_);
        if (space.IsEmpty()) return std::nullopt;
        return BenchMeasurement{BenchTool::Spacing, {space.Left, space.Top},
                                {space.Right, space.Bottom}, pointer_};
    }
    }
    return std::nullopt;
}

void TfrmMeasureBench::FormMouseDown(int x, int y, bool shift) {
    pointer_ = {x, y};
    shift_ = shift;
    // The press that comes with a double-click belongs to it.
    if (tool_ == BenchTool::Spacing || anchor_ || ignoreRelease_) return;
    anchor_ = PlacedPoint(x, y, shift);
    // Marks that this press placed the first point, which FormMouseUp reads to tell the first
    // click from the second.
    pressed_ = true;
    ShowPreview();
}

void TfrmMeasureBench::FormMouseMove(bool ctrl, bool shift, int x, int y) {
    pointer_ = {x, y};
    ctrl_ = ctrl;
    shift_ = shift;
    ShowPreview();
}

void TfrmMeasureBench::FormMouseUp(int x, int y, bool shift) {
    pointer_ = {x, y};
    shift_ = shift;
    const bool placedFirst = pressed_;
    pressed_ = false;
    if (ignoreRelease_) {
        ignoreRelease_ = false;
        return;
    }
    const std::optional<BenchMeasurement> made = Preview();
    if (!made) return;
    // A click without a move fixes the first point; the next click ends the line or box. A next
    // click on the first point (a double-click) would measure nothing: the line or box goes.
    if (tool_ != BenchTool::Spacing && made->from == made->to) {
        if (!placedFirst) {
            anchor_.reset();
            ShowPreview();
        }
        return;
    }
    anchor_.reset();
    Keep(*made);
}

void TfrmMeasureBench::FormDblClick(int x, int y) {
    pointer_ = {x, y};
    if (tool_ == BenchTool::Line) {
        // Two clicks on one point measure nothing: the line being laid goes.
        anchor_.reset();
        pressed_ = false;
        // ignoreRelease_ swallows the release that follows the double-click and blocks presses
        // until then.
        ignoreRelease_ = true;
        return ShowPreview();
    }
    if (tool_ != BenchTool::Box) return;
    // The box becomes the region bounded by the nearest edges around the pointer.
    const TRect region = SpaceAround(FrozenPixels(), pointer_);
    anchor_.reset();
    pressed_ = false;
    ignoreRelease_ = true;
    if (!region.IsEmpty())
        Keep({BenchTool::Box, {region.Left, region.Top}, {region.Right, region.Bottom}, {}});
    else
        ShowPreview();
}

// Keys.

void TfrmMeasureBench::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    static constexpr int handled[] = {Qt::Key_L,     Qt::Key_B,     Qt::Key_S,      Qt::Key_Backspace,
                                      Qt::Key_Delete, Qt::Key_Left,  Qt::Key_Right,  Qt::Key_Up,
                                      Qt::Key_Down,   Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter,
                                      Qt::Key_Plus,   Qt::Key_Equal, Qt::Key_Minus,  Qt::Key_Underscore};
    // The keypad flag is masked so keypad keys count as plain ones.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_S && modifiers == Qt::ControlModifier) return SavePicture();
    if (key == Qt::Key_S && modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return SavePictureAs();
    if (key == Qt::Key_C && modifiers == (Qt::ControlModifier | Qt::AltModifier))
        return CopyPicture();
    // Only the unmodified or Shift-held keys of the list are taken; anything else, Escape among
    // them, goes to the base class.
    const bool plain = (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier;
    if (plain && std::find(std::begin(handled), std::end(handled), key) != std::end(handled))
        return FormKeyDown(key, modifiers);
    TFrozenScreen::keyPressEvent(event);
}

void TfrmMeasureBench::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    // Shift steps the pointer 10 pixels instead of 1.
    const int step = modifiers.testFlag(Qt::ShiftModifier) ? 10 : 1;
    switch (key) {
    case Qt::Key_L:
        return SelectTool(BenchTool::Line);
    case Qt::Key_B:
        return SelectTool(BenchTool::Box);
    case Qt::Key_S:
        return SelectTool(BenchTool::Spacing);
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return TakeBackLast();
    case Qt::Key_Left:
        return MovePointerBy(-step, 0);
    case Qt::Key_Right:
        return MovePointerBy(step, 0);
    case Qt::Key_Up:
        return MovePointerBy(0, -step);
    case Qt::Key_Down:
        return MovePointerBy(0, step);
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return PlacePoint();
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return StepZoom(1);
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return StepZoom(-1);
    default:
        return;
    }
}

void TfrmMeasureBench::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // One zoom step per wheel event, however large the delta.
    if (delta != 0) FormWheel(delta > 0 ? 1 : -1);
    event->accept();
}

void TfrmMeasureBench::FormWheel(int steps) {
    StepZoom(steps);
}

void TfrmMeasureBench::StepZoom(int steps) {
    // A zoom_ that is not in ZoomSteps yields the end iterator, and the clamp then settles on the
    // last step; at either end the zoom stays put.
    const auto at = std::find(std::begin(ZoomSteps), std::end(ZoomSteps), zoom_);
    const int index = int(at - std::begin(ZoomSteps)) + steps;
    zoom_ = ZoomSteps[std::clamp(index, 0, int(std::size(ZoomSteps)) - 1)];
    ShowMagnifier();
}

void TfrmMeasureBench::SelectTool(BenchTool tool) {
    tool_ = tool;
    // A half-laid line or box is dropped with the old tool.
    anchor_.reset();
    pressed_ = false;
    ShowPreview();
    ShowTips();
}

void TfrmMeasureBench::MovePointerBy(int dx, int dy) {
    // The max with 0 keeps the clamp's range valid when the client has no size; the real cursor is
    // moved too, so the next mouse event agrees.
    const int x = std::clamp(pointer_.X + dx, 0, std::max(ClientWidth() - 1, 0));
    const int y = std::clamp(pointer_.Y + dy, 0, std::max(ClientHeight() - 1, 0));
    pointer_ = {x, y};
    Screen().SetCursorPos(geometry().topLeft() + QPoint(x, y));
    ShowPreview();
}

void TfrmMeasureBench::PlacePoint() {
    // As a click where the pointer is.
    FormMouseDown(pointer_.X, pointer_.Y, shift_);
    FormMouseUp(pointer_.X, pointer_.Y, shift_);
}

// Kept measurements and drawing.

void TfrmMeasureBench::Keep(const BenchMeasurement& measurement) {
    kept_.push_back(measurement);
    // keptPicture_ is created from Image1 on first use.
    if (keptPicture_.isNull()) keptPicture_ = Image1;
    Draw(keptPicture_, measurement);
    // The measurement is now in keptPicture_, so restoring the old preview area from it shows the
    // kept drawing there.
    ShowPreview();
    update(DrawnArea(measurement));
}

void TfrmMeasureBench::TakeBackLast() {
    if (anchor_) {
        // A line or box being laid goes first.
        anchor_.reset();
        pressed_ = false;
        return ShowPreview();
    }
    if (kept_.empty()) return;
    // The area is taken before the pop because DrawnArea needs the measurement.
    const QRegion area = DrawnArea(kept_.back());
    kept_.pop_back();
    // The whole picture is rebuilt from Image1 since kept drawings may overlap: erasing one cannot
    // be undone pixel by pixel.
    RedrawKept();
    RestoreKept(area);
    update(area);
    ShowPreview();
}

void TfrmMeasureBench::RedrawKept() {
    keptPicture_ = Image1;
    for (const BenchMeasurement& measurement : kept_)
        Draw(keptPicture_, measurement);
}

void TfrmMeasureBench::RestoreKept(const QRegion& area) {
    if (area.isEmpty()) return;
    QPainter painter(&BackBuffer());
    for (const QRect& piece : area)
        painter.drawImage(piece.topLeft(), keptPicture_, piece);
}

void TfrmMeasureBench::ShowPreview() {
    const QRegion old = previewArea_;
    // The old preview is restored before the new one is drawn, so the restore never erases part of
    // the new preview.
    RestoreKept(old);
    previewArea_ = {};
    if (const auto preview = Preview()) {
        Draw(BackBuffer(), *preview);
        previewArea_ = DrawnArea(*preview);
    }
    if (!old.isEmpty()) update(old);
    if (!previewArea_.isEmpty()) update(previewArea_);
    ShowMagnifier();
}

namespace {

// Where a measurement's label goes: beside the line's end, under the box, beside the spacing's
// point; kept inside `bounds`.
// `scale` sets the gaps and the label's margins.
QRect LabelRect(const BenchMeasurement& m, const QSize& text, const QRect& bounds, double scale) {
    // Gaps scale with the monitor. Clamping right and bottom before left and top means a label
    // wider than the bounds keeps its left edge: a label 60 wide starting at 1915 with the right
    // bound at 1919 moves back to start at 1860.
    const int beside = ScaledPixels(8, scale);
    QPoint at;
    switch (m.tool) {
    case BenchTool::Line:
        at = ToQPoint(m.to) + QPoint(beside, beside);
        break;
    case BenchTool::Box: {
        const TRect area = m.Area();
        at = {area.Left, area.Bottom + ScaledPixels(4, scale)};
        break;
    }
    case BenchTool::Spacing:
        at = ToQPoint(m.at) + QPoint(beside, beside);
        break;
    }
    // The label's box is the text plus a margin of 6 by 2 scaled pixels.
    QRect label(at, text + QSize(ScaledPixels(6, scale), ScaledPixels(2, scale)));
    if (label.right() > bounds.right()) label.moveRight(bounds.right());
    if (label.bottom() > bounds.bottom()) label.moveBottom(bounds.bottom());
    if (label.left() < bounds.left()) label.moveLeft(bounds.left());
    if (label.top() < bounds.top()) label.moveTop(bounds.top());
    return label;
}

} // namespace

// The region must cover every pixel Draw touches, since ShowPreview and TakeBackLast restore only
// this region. Each piece is padded by Slack for the pen and the frame, and the result is clipped
// to the client.
QRegion TfrmMeasureBench::DrawnArea(const BenchMeasurement& m) const {
    const QString label = QString::fromStdString(MeasurementLabel(m, Format()));
    const QFontMetrics metrics(labelFont_);
    const auto around = [](QPoint from, QPoint to) {
        return QRect(from, to).normalized().adjusted(-Slack, -Slack, Slack, Slack);
    };
    const QRect labelBox =
        LabelRect(m, {metrics.horizontalAdvance(label), metrics.height()}, rect(), scale_);
    QRegion area = around(labelBox.topLeft(), labelBox.bottomRight());
    const TRect box = m.Area();
    switch (m.tool) {
    case BenchTool::Line:
        // The pieces along the line, and its last pixel, which the line's region leaves out.
        area += LineRegion(m.from, m.to);
        area += around(ToQPoint(m.to), ToQPoint(m.to));
        break;
    case BenchTool::Box: {
        // Area's right and bottom are exclusive, so the outline's outer pixels end one before
        // them, as in Draw.
        const QPoint topLeft(box.Left, box.Top), bottomRight(box.Right - 1, box.Bottom - 1);
        // Only the four sides go into the region, keeping the box's inside out of each restore and
        // repaint.
        area += around(topLeft, {bottomRight.x(), topLeft.y()});
        area += around({topLeft.x(), bottomRight.y()}, bottomRight);
        area += around(topLeft, {topLeft.x(), bottomRight.y()});
        area += around({bottomRight.x(), topLeft.y()}, bottomRight);
        break;
    }
    case BenchTool::Spacing:
        area += around({box.Left, m.at.Y}, {box.Right - 1, m.at.Y});
        area += around({m.at.X, box.Top}, {m.at.X, box.Bottom - 1});
        break;
    }
    return area & rect();
}

void TfrmMeasureBench::Draw(QImage& surface, const BenchMeasurement& m) const {
    QPainter painter(&surface);
    // Without antialiasing the marks stay on whole pixels, within the area DrawnArea reports.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor::fromRgb(MarkColour), 1));
    const TRect area = m.Area();
    switch (m.tool) {
    case BenchTool::Line:
        painter.drawLine(ToQPoint(m.from), ToQPoint(m.to));
        break;
    case BenchTool::Box:
        // The outline runs on the box's own outer pixels.
        if (!area.IsEmpty())
            painter.drawRect(area.Left, area.Top, area.Width() - 1, area.Height() - 1);
        break;
    case BenchTool::Spacing:
        // The beams from the point to the first edge in each direction.
        painter.drawLine(area.Left, m.at.Y, area.Right - 1, m.at.Y);
        painter.drawLine(m.at.X, area.Top, m.at.X, area.Bottom - 1);
        break;
    }
    const QString label = QString::fromStdString(MeasurementLabel(m, Format()));
    painter.setFont(labelFont_);
    const QFontMetrics metrics(painter.font());
    const QRect box =
        LabelRect(m, {metrics.horizontalAdvance(label), metrics.height()}, surface.rect(),
                  scale_);
    painter.fillRect(box, Qt::white);
    // The frame is drawn while the pen is still MarkColour; only the text is black.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, label);
}

// The magnifier.

void TfrmMeasureBench::ShowMagnifier() {
    if (!frmMagnifier || !isVisible()) return;
    // The magnifier is kept clear of the pointer within the bench's own geometry.
    frmMagnifier->KeepAwayFrom(geometry().topLeft() + ToQPoint(pointer_), geometry());
    frmMagnifier->ShowZoomed(BackBuffer(), Image1, pointer_.X, pointer_.Y, zoom_,
                             zoom_ >= GridZoom, FinePicture());
    if (const auto preview = Preview())
        frmMagnifier->lblDistance->setText(
            QString::fromStdString(MeasurementLabel(*preview, Format())));
    else
        frmMagnifier->lblDistance->clear();
}

void TfrmMeasureBench::MagnifierShown() {
    ShowTips();
    ShowMagnifier();
}

void TfrmMeasureBench::ShowTips() {
    if (!frmMagnifier) return;
    switch (tool_) {
    case BenchTool::Line:
        frmMagnifier->lblTip1->setText(QStringLiteral(
            "- Line (L): drag or click twice; Ctrl: level or upright, Shift: to an edge."));
        break;
    case BenchTool::Box:
        frmMagnifier->lblTip1->setText(QStringLiteral(
            "- Box (B): drag; Shift: corner to edges; double-click: the region around."));
        break;
    case BenchTool::Spacing:
        frmMagnifier->lblTip1->setText(
            QStringLiteral("- Spacing (S): the gaps to the nearest edges; click to keep."));
        break;
    }
    // Two lines of the magnifier's width: the keys the tool's own line leaves out; the arrows
    // and Space are in the guide.
    frmMagnifier->lblTip2->setText(
        QStringLiteral("- L B S tools, Backspace undoes, +/- zoom, Esc leaves."));
}

// Sharing.

QImage TfrmMeasureBench::SharedPicture() const {
    return keptPicture_.isNull() ? Image1 : keptPicture_;
}

void TfrmMeasureBench::SayNotice(const QString& text) {
    notice_ = text;
    // The notice takes the tool's tip line, which ShowTips rewrites when it next runs.
    if (frmMagnifier) frmMagnifier->lblTip1->setText(QStringLiteral("- ") + text);
}

void TfrmMeasureBench::SavePicture() {
    const QString folder = PicturesFolder();
    // SaveNewPicture names the file from the current time; an empty path means it failed.
    const QString path = SaveNewPicture(SharedPicture(), folder, QDateTime::currentDateTime());
    SayNotice(path.isEmpty() ? QStringLiteral("Could not save the picture in %1")
                                   .arg(QDir::toNativeSeparators(folder))
                             : QStringLiteral("Saved to %1").arg(QDir::toNativeSeparators(path)));
}

void TfrmMeasureBench::SavePictureAs() {
    // The dialog needs the keyboard that the bench holds.
    releaseKeyboard();
    const QString path = AskSavePath ? AskSavePath(this, PicturesFolder()) : QString();
    // The keyboard is grabbed again only if the bench is still shown after the dialog.
    if (isVisible()) grabKeyboard();
    if (path.isEmpty()) return;
    SayNotice(::SavePictureAs(SharedPicture(), path)
                  ? QStringLiteral("Saved to %1").arg(QDir::toNativeSeparators(path))
                  : QStringLiteral("Not saved: %1 exists or cannot be written")
                        .arg(QDir::toNativeSeparators(path)));
}

void TfrmMeasureBench::CopyPicture() {
    QGuiApplication::clipboard()->setImage(SharedPicture());
    SayNotice(QStringLiteral("The picture is on the clipboard"));
}

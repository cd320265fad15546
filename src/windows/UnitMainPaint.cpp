// The ruler's painting: band, scale, readout, frame and the band's recolouring; and the feed of
// the magnifier's picture.
#include "UnitMain.h"

#include "Colors.h"
#include "UnitMagnifier.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <cstdlib>

// Gathers the ruler's unit, orientation, band state and whether the cursor is on an edge, and lets
// the free function of the same name fill the templates, the current readout template and the
// label step from them and the calibration.
void TScreenRuler::UpdateReadoutTemplates() {
    const ReadoutState state{FUnit, FOrientation, FBandActive, IsEdgeCursor(CursorId())};
    ::UpdateReadoutTemplates(state, Calibration, Templates, FReadoutTemplate, FLabelStep);
    // A kept line stays a distance in the new unit.
    if (FLineParts) FReadoutTemplate = Templates.DistanceTemplate;
}

// While a line result is shown (FLineParts set), the number is formatted with the calibration it
// was measured in rather than the ruler's current one, so the reading keeps its monitor's scale.
std::string TScreenRuler::FormatReadout(const std::string& readoutTemplate, int pixels) const {
    return ::FormatReadout(readoutTemplate, pixels, FUnit,
                           FLineParts ? FLineCalibration : Calibration, DecimalSeparator);
}

// Clearing FLineParts first means any ordinary reading ends a shown line result, and FormatReadout
// goes back to the ruler's own calibration.
void TScreenRuler::ShowReadout(const std::string& readoutTemplate, int pixels, bool draw) {
    FLineParts.reset();
    PaintReadout(readoutTemplate, pixels, draw);
}

// The parts and calibration are stored before painting because PaintReadout formats through
// FormatReadout, which reads them.
void TScreenRuler::ShowLineResult(int distance, TPoint parts, const ScreenCalibration& measuredIn) {
    FLineParts = parts;
    FLineCalibration = measuredIn;
    PaintReadout(Templates.DistanceTemplate, distance, true);
}

void TScreenRuler::PaintReadout(const std::string& readoutTemplate, int pixels, bool draw) {
    const QString text = QString::fromStdString(FormatReadout(readoutTemplate, pixels));
    // The magnifier's label gets the text even when draw is false, which is all ShowDistance asks
    // for.
    if (frmMagnifier && frmMagnifier->isVisible()) frmMagnifier->lblDistance->setText(text);
    if (!draw) return;
    // DrawScaleItems redraws the readout from FReadoutTemplate and FReadoutValue, so storing them
    // here is enough.
    if (DrawsWhenShown()) {
        // Drawn with the rest of the picture at the first paint.
        FReadoutTemplate = readoutTemplate;
        FReadoutValue = pixels;
        return;
    }

    Canvas& canvas = WindowCanvas();
    const QRgb background = ToQRgb(ColorToRGB(Color()));
    const TRect previous = FReadoutRect;
    // The old text is erased with the ruler's colour before the new place is worked out; after
    // FormPaint the rectangle is empty and this erases nothing.
    canvas.FillRect(previous, background);

    const QFontMetrics metrics(ReadoutFont);
    ReadoutLayoutInput layout;
    layout.orientation = FOrientation;
    layout.clientWidth = ClientWidth();
    layout.clientHeight = ClientHeight();
    layout.textWidth = TextWidth(text, ReadoutFont);
    layout.textHeight = metrics.height();
    layout.closeButtonLeft = btnClose->x();
    layout.closeButtonTop = btnClose->y();
    layout.closeButtonHeight = btnClose->height();
    layout.labelStep = FLabelStep;
    layout.clearance = Chrome.readoutClearance;
    // ReadoutPosition picks the place from the text size, the close button and the label step,
    // with the chrome's clearance.
    const TPoint at = ReadoutPosition(layout);
    canvas.TextOut(at.X, at.Y, text, ReadoutFont, ToQRgb(ColorToRGB(clWindowText)), background);

    // Kept so that the next call erases exactly this text and no more.
    FReadoutRect = {at.X, at.Y, at.X + layout.textWidth, at.Y + layout.textHeight};
    FReadoutTemplate = readoutTemplate;
    FReadoutValue = pixels;
    // Both areas go to the screen: the new text may be shorter or placed elsewhere, leaving old
    // pixels only in the first.
    UpdateArea(previous);
    UpdateArea(FReadoutRect);
}

void TScreenRuler::ShowDistance(int pixels) {
    ShowReadout(Templates.DistanceTemplate, pixels, false);
}

ReadingFormat TScreenRuler::CurrentReadingFormat() const {
    return {Templates.UnitTemplate, FUnit, Calibration, DecimalSeparator};
}

TextExtent TScreenRuler::MeasureLabel(std::string_view text) const {
    const QFontMetrics metrics(RulerFont);
    const QString label = QString::fromUtf8(text.data(), qsizetype(text.size()));
    return {metrics.horizontalAdvance(label), metrics.height()};
}

void TScreenRuler::DrawScaleItems() {
    LayoutScale(FOrientation, FUnit, ClientWidth(), ClientHeight(), Calibration, labelMeasure_,
                scaleItems_, DecimalSeparator, Chrome);
    Canvas& canvas = WindowCanvas();
    canvas.SetPen(ToQRgb(clBlack), PenMode::Copy);
    for (const ScaleItem& item : scaleItems_) {
        if (item.kind == ScaleItemKind::Label) continue;
        canvas.MoveTo(item.from.x, item.from.y);
        canvas.LineTo(item.to.x, item.to.y);
    }
    // Labels never overlap the ticks and grips (they start the edge strip inside the edge), so one
    // painter can draw them all after the lines, with a clear background.
    QPainter painter(&BackBuffer());
    painter.setFont(RulerFont);
    painter.setPen(QColor::fromRgb(ToQRgb(ColorToRGB(clWindowText))));
    // drawText takes a baseline while item.from.y is the label's top; with a top of 5 and an
    // ascent of 11 the text sits on row 16.
    const int ascent = QFontMetrics(RulerFont).ascent();
    for (const ScaleItem& item : scaleItems_) {
        if (item.kind != ScaleItemKind::Label) continue;
        painter.drawText(item.from.x, item.from.y + ascent, QString::fromStdString(item.text));
    }
    painter.end();
    // Puts the last readout back over the fresh scale, including one stored while the window drew
    // itself when shown.
    PaintReadout(FReadoutTemplate, FReadoutValue, true);
}

void TScreenRuler::DrawHorizontalScale() {
    DrawScaleItems();
}
void TScreenRuler::DrawVerticalScale() {
    DrawScaleItems();
}

void TScreenRuler::FormPaint() {
    const TColor ruler = Color();
    // A blue ruler gets a yellow band; any other colour has the 0x00FF0000 byte of its RGB value
    // flipped, so white 0x00FFFFFF gives 0x0000FFFF.
    const TColor band = ruler == clBlue ? clYellow : (ColorToRGB(ruler) ^ 0x00FF0000);
    // The buffer has just been refilled: the last readout's rectangle holds nothing to erase, and
    // erasing it would cut into the scale when the readout's place has moved (a new label step).
    FReadoutRect = {};
    Canvas& canvas = WindowCanvas();
    // The band is filled before the scale so the ticks and labels lie on top of it, and
    // RecolourBand then runs last over the finished picture.
    canvas.FillRect(FBandRect, ToQRgb(band));
    switch (FOrientation) {
    case Orientation::Horizontal:
        DrawHorizontalScale();
        break;
    case Orientation::Vertical:
        DrawVerticalScale();
        break;
    }
    canvas.FrameRect({0, 0, ClientWidth(), ClientHeight()}, ToQRgb(clBlack));
    if (FBandRect.IsEmpty()) return;
    RecolourBand();
}

// Copies the band's part of the back buffer into a work bitmap, turns each pixel whose colour bits
// are black (alpha ignored) into opaque blue, and copies the result to the window, so ticks and
// labels inside the band show blue.
void TScreenRuler::RecolourBand() {
    TRect r = FBandRect.Normalized();
    r.Right = std::min(r.Right, ClientWidth());
    r.Bottom = std::min(r.Bottom, ClientHeight());
    // A band lying wholly beyond the client area, once clipped, has no width or height and nothing
    // is recoloured.
    if (r.Width() <= 0 || r.Height() <= 0) return;
    // The work bitmap is kept from repaint to repaint and only resized.
    if (FBandBitmap.size() != QSize(r.Width(), r.Height()))
        FBandBitmap = QImage(r.Width(), r.Height(), QImage::Format_RGB32);
    Canvas bitmap(FBandBitmap);
    bitmap.CopyRect({0, 0, r.Width(), r.Height()}, BackBuffer(), r);
    constexpr QRgb blue = 0xFF0000FFu;
    for (int y = 0; y < r.Height(); ++y) {
        QRgb* row = bitmap.ScanLine(y);
        for (int x = 0; x < r.Width(); ++x)
            if ((row[x] & 0xFFFFFFu) == 0) row[x] = blue;
    }
    WindowCanvas().CopyRect(r, FBandBitmap, {0, 0, r.Width(), r.Height()});
}

// x and y are client coordinates and may lie outside the ruler; the magnifier is fed with
// coordinates like -beyond, for example. The square of PictureSide pixels is centred on that
// point: with a side of 40, half is 20 and the copy starts 20 pixels left of and above it.
void TScreenRuler::FeedMagnifier(int x, int y) {
    if (!frmMagnifier) return;
    const int screenX = Left() + x, screenY = Top() + y;
    const int side = frmMagnifier->PictureSide();
    const int half = side / 2;
    frmMagnifier->ClearPicture();
    const QRect area(screenX - half, screenY - half, side, side);
    Screen().Reader().Copy(area, frmMagnifier->MagnifierBitmap, {0, 0});
    // The device picture of the same area is handed over with the copied bitmap, for the magnifier
    // to take its finer pixels from.
    frmMagnifier->TakeFinePixels(frmMagnifier->MagnifierBitmap,
                                 Screen().Reader().DevicePicture(area), {0, 0, side, side});
    // The ruler's own pixels win inside it: the picture shows the ruler as it draws itself.
    frmMagnifier->CopyPictureAround(BackBuffer(), x, y, TfrmMagnifier::Source::OwnDrawing);
    Canvas& picture = frmMagnifier->MagnifierCanvas;
    // The NotXor pen mixes red with the pixels beneath instead of covering them, and the line runs
    // across the ruler's length through the square's centre.
    picture.SetPen(ToQRgb(clRed), PenMode::NotXor);
    switch (FOrientation) {
    case Orientation::Horizontal:
        picture.MoveTo(half, 0);
        picture.LineTo(half, side);
        break;
    case Orientation::Vertical:
        picture.MoveTo(0, half);
        picture.LineTo(side, half);
        break;
    }
    frmMagnifier->PresentPicture();
}

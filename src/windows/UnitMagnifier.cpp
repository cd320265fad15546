#include "UnitMagnifier.h"

#include "Colors.h"
#include "Fonts.h"
#include "Readings.h"

#include <QLabel>
#include <QPainter>
#include <QShowEvent>

namespace {

QLabel* MakeLabel(QWidget* parent, const TRect& place, const QFont& font, Qt::Alignment align,
                  bool wrap) {
    auto* label = new QLabel(parent);
    label->setGeometry(ToQRect(place));
    label->setFont(font);
    label->setAlignment(align | Qt::AlignVCenter);
    label->setWordWrap(wrap);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(ToQRgb(ColorToRGB(clWindowText))));
    label->setPalette(palette);
    // The labels only show text: pointer events belong to the window.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

TfrmMagnifier::TfrmMagnifier(ScreenServices& screen)
    // Its place is always set by the program; the window manager has nothing to do for it.
    : FormWindow(screen, WindowKind::Unmanaged),
      MagnifierBitmap(PictureSize, PictureSize, QImage::Format_RGB32),
      MagnifierCanvas(MagnifierBitmap) {
    // It only shows: the pointer's presses and moves go through it to what lies below, so a
    // measurement can start under it.
    setWindowFlag(Qt::WindowTransparentForInput);
    const QFont small = FindFont(QStringLiteral("MS Sans Serif"), 11);
    setFont(small);
    lblDistance =
        MakeLabel(this, {1, 208, 205, 228}, FindFont(QStringLiteral("MS Sans Serif"), 13, true),
                  Qt::AlignHCenter, false);
    lblDistance->setText(QStringLiteral("0 PX"));
    lblTip1 = MakeLabel(this, {10, 227, 195, 253}, small, Qt::AlignLeft, true);
    lblTip2 = MakeLabel(this, {10, 257, 195, 283}, small, Qt::AlignLeft, true);
    FormCreate();
}

TfrmMagnifier::~TfrmMagnifier() = default;

void TfrmMagnifier::FormCreate() {
    SetColor(clBtnHighlight);
    setGeometry(0, 0, 206, 300);
    MagnifierCanvas.SetPen(ToQRgb(clRed), PenMode::NotXor);
    ClearPicture();
}

void TfrmMagnifier::ClearPicture() {
    MagnifierBitmap.fill(ToQRgb(clGray));
    centreColour_ = ToQRgb(clGray) & 0xFFFFFFu;
    centreKnown_ = false;
}

void TfrmMagnifier::CopyPictureAround(const QImage& surface, int x, int y, Source source) {
    constexpr int half = PictureSize / 2;
    MagnifierCanvas.CopyRect({0, 0, PictureSize, PictureSize}, surface,
                             {x - half, y - half, x + half, y + half});
    // Taken before the suppliers draw their marks, which may cross the centre.
    centreColour_ = MagnifierBitmap.pixel(half, half) & 0xFFFFFFu;
    const ScreenReader& reader = Screen().Reader();
    centreKnown_ = source == Source::OwnDrawing
                       ? surface.rect().contains(x, y) || reader.LiveProblem().isEmpty()
                       : reader.Problem().isEmpty();
}

QString TfrmMagnifier::CentreColourText() const {
    return centreKnown_ ? QString::fromStdString(HexColourText(centreColour_)) : QString();
}

void TfrmMagnifier::DrawCentreColour() {
    Canvas& canvas = WindowCanvas();
    canvas.FillRect(ColourArea, ToQRgb(clSilver));
    // No swatch for a colour that is not known: grey would pass for one.
    if (centreKnown_) {
        canvas.FillRect(ColourSwatch, centreColour_);
        canvas.FrameRect(ColourSwatch, ToQRgb(clBlack));
    }
    QPainter painter(&BackBuffer());
    const QRect text(ColourSwatch.Right + 4, ColourArea.Top,
                     ColourArea.Right - ColourSwatch.Right - 4, ColourArea.Height());
    painter.setClipRect(text);
    painter.setFont(font());
    painter.setPen(QColor::fromRgb(ToQRgb(ColorToRGB(clWindowText))));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     centreKnown_ ? CentreColourText()
                                  : QStringLiteral("No colour: the screen cannot be read"));
}

void TfrmMagnifier::PresentPicture() {
    // The desktop may refuse the screen while the magnifier is up.
    ReadScreenNotice();
    DrawPicture();
    UpdateArea(PictureArea);
    DrawCentreColour();
    UpdateArea(ColourArea);
}

void TfrmMagnifier::ShowZoomed(const QImage& surface, const QImage& frozen, int x, int y,
                              int zoom, bool grid) {
    zoom = std::max(zoom, 1);
    const QRect area = ToQRect(PictureArea);
    // Enough pixels to cover the area with the pointer's pixel in its middle.
    const int count = area.width() / zoom + 3;
    const int half = count / 2;
    QImage part(count, count, QImage::Format_RGB32);
    part.fill(ToQRgb(clGray));
    Canvas(part).CopyRect({0, 0, count, count}, surface,
                          {x - half, y - half, x - half + count, y - half + count});
    const QPoint centre = area.center() - QPoint(zoom / 2, zoom / 2);
    const QPoint origin = centre - QPoint(half * zoom, half * zoom);
    QPainter painter(&BackBuffer());
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(origin, QSize(count * zoom, count * zoom)), part);
    if (grid) {
        painter.setPen(QColor(0, 0, 0, 60));
        for (int i = 0; i <= count; ++i) {
            painter.drawLine(origin.x() + i * zoom, area.top(), origin.x() + i * zoom, area.bottom());
            painter.drawLine(area.left(), origin.y() + i * zoom, area.right(), origin.y() + i * zoom);
        }
    }
    painter.setPen(QColor::fromRgb(ToQRgb(clRed)));
    painter.drawRect(QRect(centre, QSize(zoom, zoom)).adjusted(-1, -1, 0, 0));
    painter.end();
    centreKnown_ = frozen.rect().contains(x, y) && Screen().Reader().Problem().isEmpty();
    centreColour_ = centreKnown_ ? frozen.pixel(x, y) & 0xFFFFFFu : ToQRgb(clGray) & 0xFFFFFFu;
    UpdateArea(PictureArea);
    DrawCentreColour();
    UpdateArea(ColourArea);
}

void TfrmMagnifier::DrawPicture() {
    WindowCanvas().CopyRect(PictureArea, MagnifierBitmap, {0, 0, PictureSize, PictureSize});
    if (ScreenNotice.isEmpty()) return;
    // One line across the foot of the picture, where the ruler's side of it is.
    const TRect line{PictureArea.Left, PictureArea.Bottom - 16, PictureArea.Right,
                     PictureArea.Bottom};
    WindowCanvas().FillRect(line, ToQRgb(clSilver));
    QPainter painter(&BackBuffer());
    painter.setFont(font());
    painter.setPen(QColor::fromRgb(ToQRgb(clBlack)));
    painter.drawText(ToQRect(line), Qt::AlignCenter, ScreenNotice);
}

void TfrmMagnifier::KeepAwayFrom(const QPoint& pointer, const QRect& monitor) {
    // Coming from another monitor it starts at this one's left edge.
    int left = monitor.contains(pos()) ? x() - monitor.x() : 0;
    left = MagnifierLeft(pointer.x() - monitor.x(), pointer.y() - monitor.y(), monitor.width(),
                         width(), height(), left);
    const QPoint place(monitor.x() + left, monitor.y());
    if (place != pos()) move(place);
}

void TfrmMagnifier::FormPaint() {
    Canvas& canvas = WindowCanvas();
    canvas.FrameRect({2, 2, ClientWidth() - 2, ClientHeight() - 2}, ToQRgb(clBlack));
    const TRect infoBox{2, 204, 204, 298};
    canvas.FillRect(infoBox, ToQRgb(clSilver));
    canvas.FrameRect(infoBox, ToQRgb(clBlack));
    DrawPicture();
    DrawCentreColour();
}

void TfrmMagnifier::showEvent(QShowEvent* event) {
    // Only a change from hidden to shown resets the tips; a show of a visible window sends none.
    if (!event->spontaneous()) FormShow();
    FormWindow::showEvent(event);
}

void TfrmMagnifier::ReadScreenNotice() {
    ScreenNotice = Screen().Reader().LiveProblem().isEmpty()
                       ? QString()
                       : QStringLiteral("Screen pixels not available");
}

void TfrmMagnifier::FormShow() {
    ReadScreenNotice();
    DrawPicture();
    if (OverlayVisible && OverlayVisible()) {
        lblTip1->setText(QStringLiteral(
            "- Click and drag with left mouse button    to get distance between two point."));
        lblTip2->setText(
            QStringLiteral("- Press CTRL key to align horizontally     or vertically."));
    } else {
        lblTip1->setText(QStringLiteral("- Double click to set starting point here."));
        lblTip2->setText(QStringLiteral(
            "- Click and drag with left mouse button    to get distance between two ticks."));
    }
}

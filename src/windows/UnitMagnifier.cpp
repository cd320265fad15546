/*
 * Builds and draws the magnifier window: a picture area showing an enlarged square of screen
 * pixels, a distance readout, two tips and a row with the centre pixel's colour. MagnifierLayoutAt
 * works out every measure for a desktop scale, and ApplyLayout pushes a new layout into the
 * labels, the picture store and the window size. The ruler and overlay fill the store with
 * CopyPictureAround and show it with PresentPicture, while the measuring bench draws directly with
 * ShowZoomed. Both paths set the centre colour that DrawCentreColour reads. Where the window is
 * shown at the monitor's own pixels, the fine view kept by TakeFineView lets DrawOnCover replace
 * unmarked enlarged pixels with the monitor's sharper ones.
 */
#include "UnitMagnifier.h"

#include "Colors.h"
#include "DesktopScale.h"
#include "Fonts.h"
#include "Readings.h"
#include "RulerChrome.h"
#include "ScaledWidgets.h"
#include "ScreenPictures.h"
#include "Units.h"

#include <QLabel>
#include <QPainter>
#include <QShowEvent>
#include <algorithm>
#include <vector>

namespace {

// Makes a text-only label: plain text, no background of its own, vertically centred, drawn in the
// window-text colour. `align` adds only the horizontal alignment.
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

// Scales each side of `r` separately with ScaledPixels, so the edges round on their own rather
// than the size.
TRect ScaledRect(const TRect& r, double scale) {
    return {ScaledPixels(r.Left, scale), ScaledPixels(r.Top, scale), ScaledPixels(r.Right, scale),
            ScaledPixels(r.Bottom, scale)};
}

} // namespace

// Starts from the 100 % layout and replaces only what depends on the scale. At scale 1 it returns
// that layout unchanged.
MagnifierLayout MagnifierLayoutAt(double scale) {
    const MagnifierLayout base;
    const double s = SaneDesktopScale(scale);
    if (s == 1) return base;
    const auto at = [s](int pixels) { return ScaledPixels(pixels, s); };
    const auto place = [s](const TRect& r) { return ScaledRect(r, s); };
    // The window's size and the square it shows are the ruler's chrome at that scale.
    const RulerChrome chrome = ChromeAt(s);
    // Aggregate order: scale, width, height, pictureSide. The other members keep the 100 % values
    // until the steps below replace them.
    MagnifierLayout layout{s, chrome.magnifierWidth, chrome.magnifierHeight, chrome.magnifierArea};
    const int edge = at(base.pictureArea.Left);
    // Each screen pixel stays Zoom device pixels wide, so the area grows with pictureSide and not
    // with the scale. At 100 %, 40 × 5 gives the 200-pixel area.
    const int side = layout.pictureSide * TfrmMagnifier::Zoom;
    layout.pictureArea = {edge, edge, edge + side, edge + side};
    // The frame keeps the same inset from every side of the scaled window.
    const int frame = at(base.frame.Left);
    layout.frame = {frame, frame, layout.width - frame, layout.height - frame};
    // Pointers to members let one scaling step cover every remaining rectangle, and the loop below
    // does the same for the single measures.
    for (TRect MagnifierLayout::*part :
         {&MagnifierLayout::infoBox, &MagnifierLayout::distance, &MagnifierLayout::tip1,
          &MagnifierLayout::tip2, &MagnifierLayout::colourArea, &MagnifierLayout::colourSwatch})
        layout.*part = place(base.*part);
    for (int MagnifierLayout::*measure :
         {&MagnifierLayout::noticeHeight, &MagnifierLayout::lineWidth})
        layout.*measure = at(base.*measure);
    return layout;
}

// The store starts at the 100 % side; ApplyLayout replaces it when a scale differs.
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
    // These places match the 100 % layout_ that FormCreate and ApplyLayout start from.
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
    setGeometry(0, 0, layout_.width, layout_.height);
    MagnifierCanvas.SetPen(ToQRgb(clRed), PenMode::NotXor);
    ClearPicture();
}

// `monitor` picks the monitor, and its metrics decide the scale.
void TfrmMagnifier::TakeScaleOf(const QRect& monitor) {
    const DisplayMetrics& metrics = Screen().MonitorOf(monitor).metrics;
    ApplyLayout(MagnifierLayoutAt(WindowPixelsPerDesktopPixel(metrics)));
}

void TfrmMagnifier::ApplyLayout(const MagnifierLayout& layout) {
    // Returning on an unchanged layout keeps the store, and the picture in it, across repeated
    // moves on one monitor.
    if (layout == layout_) return;
    layout_ = layout;
    const double s = layout.scale;
    setFont(ScaledFont(FindFont(QStringLiteral("MS Sans Serif"), 11), s));
    lblDistance->setFont(ScaledFont(FindFont(QStringLiteral("MS Sans Serif"), 13, true), s));
    lblTip1->setFont(font());
    lblTip2->setFont(font());
    lblDistance->setGeometry(ToQRect(layout.distance));
    lblTip1->setGeometry(ToQRect(layout.tip1));
    lblTip2->setGeometry(ToQRect(layout.tip2));
    // A store of the new side replaces the old one, so its old contents are gone. ClearPicture
    // then turns it grey and drops the fine view, which was made for the old size.
    MagnifierBitmap = QImage(layout.pictureSide, layout.pictureSide, QImage::Format_RGB32);
    ClearPicture();
    resize(layout.width, layout.height);
    Repaint();
}

void TfrmMagnifier::ClearPicture() {
    MagnifierBitmap.fill(ToQRgb(clGray));
    fineView_ = {};
    // The alpha byte is masked off so the value compares with, and prints as, a plain RGB colour.
    centreColour_ = ToQRgb(clGray) & 0xFFFFFFu;
    centreKnown_ = false;
}

void TfrmMagnifier::CopyPictureAround(const QImage& surface, int x, int y, Source source) {
    const int side = PictureSide();
    // With side 40, half is 20: the source runs from x − 20 to x + 20, which puts (x, y) at store
    // pixel (20, 20), the pixel read just below.
    const int half = side / 2;
    MagnifierCanvas.CopyRect({0, 0, side, side}, surface,
                             {x - half, y - half, x - half + side, y - half + side});
    // Taken before the suppliers draw their marks, which may cross the centre.
    centreColour_ = MagnifierBitmap.pixel(half, half) & 0xFFFFFFu;
    const ScreenReader& reader = Screen().Reader();
    // The ruler's own drawing is known where it covers (x, y). Beyond it, the colour is known only
    // when the live screen can be read. A frozen picture depends on whether the frozen read had a
    // problem.
    centreKnown_ = source == Source::OwnDrawing
                       ? surface.rect().contains(x, y) || reader.LiveProblem().isEmpty()
                       : reader.Problem().isEmpty();
}

void TfrmMagnifier::TakeFinePixels(const QImage& plain, const QImage& fine, const QRect& area) {
    // The store's cells stand in the picture area here; ShowZoomed passes its own cells instead.
    TakeFineView(MagnifierBitmap, plain, fine, area, ToQRect(layout_.pictureArea));
}

void TfrmMagnifier::TakeFineView(QImage store, const QImage& plain, const QImage& fine,
                                 const QRect& area, const QRect& cells) {
    fineView_ = {};
    // Without device-pixel display, a fine image, or an `area` matching the store, the view stays
    // empty and DrawOnCover leaves the cover alone.
    if (!ShownAtDevicePixels() || fine.isNull() || area.size() != store.size()) return;
    // `plain` is cut at window-pixel size and `fine` at the same place in its own larger size, so
    // that row and column indices can be scaled between them.
    fineView_ = {std::move(store), plain.copy(area),
                 fine.copy(PicturePixels(area, plain.size(), fine.size())), cells};
}

void TfrmMagnifier::DrawOnCover(QImage& cover, const QRegion& region) {
    const FineView& view = fineView_;
    if (view.fine.isNull()) return;
    const QRect area = ToQRect(layout_.pictureArea);
    // Only the bounding box of `region` inside the picture area is redrawn; everything else on the
    // cover is left as drawn.
    const QRect drawn = region.boundingRect() & area;
    if (drawn.isEmpty()) return;
    const QImage& window = BackBuffer();
    const QSize windowSize = size(), coverSize = cover.size();
    // The window pixel over each cover pixel of the part drawn, along each side.
    const QRect part = PicturePixels(drawn, windowSize, coverSize) & cover.rect();
    // Lists, for each cover pixel from `from` onward, the window pixel over it. If window pixels
    // 10 and 11 map to cover pixels 20–21 and 22–23, the list from 20 reads 10, 10, 11, 11.
    const auto windowPixels = [](int first, int last, int side, int coverSide, int from) {
        std::vector<int> of;
        for (int w = first; w <= last; ++w)
            for (int p = PicturePixel(w, side, coverSide); p < PicturePixel(w + 1, side, coverSide);
                 ++p)
                if (p >= from) of.push_back(w);
        return of;
    };
    const std::vector<int> columns = windowPixels(drawn.left(), drawn.right(), windowSize.width(),
                                                  coverSize.width(), part.left());
    const std::vector<int> rows = windowPixels(drawn.top(), drawn.bottom(), windowSize.height(),
                                               coverSize.height(), part.top());
    // The store's cells in cover pixels, which the fine pixels share out evenly.
    const QRect cells = PicturePixels(view.cells, windowSize, coverSize);
    const QSize storeSize = view.store.size(), fineSize = view.fine.size();
    for (int y = part.top(); y <= part.bottom() && y - part.top() < int(rows.size()); ++y) {
        const int wy = rows[y - part.top()];
        // The store row under window row `wy`. With cells 200 pixels tall and a store of 40 rows,
        // wy 12 pixels below the cells' top gives r = 12 × 40 / 200 = 2.
        const int r = (wy - view.cells.top()) * storeSize.height() / view.cells.height();
        // The fine row is found from the cover row against the cells in cover pixels, so each fine
        // pixel fills its share of a cell.
        const int fy = (y - cells.top()) * fineSize.height() / cells.height();
        // Rows above the cells, or past the store or fine image, keep what the window drew.
        if (wy < view.cells.top() || r >= storeSize.height() || y < cells.top() ||
            fy >= fineSize.height())
            continue;
        auto* out = reinterpret_cast<QRgb*>(cover.scanLine(y));
        const auto* shown = reinterpret_cast<const QRgb*>(window.constScanLine(wy));
        const auto* store = reinterpret_cast<const QRgb*>(view.store.constScanLine(r));
        const auto* plain = reinterpret_cast<const QRgb*>(view.plain.constScanLine(r));
        const auto* fine = reinterpret_cast<const QRgb*>(view.fine.constScanLine(fy));
        for (int x = part.left(); x <= part.right() && x - part.left() < int(columns.size()); ++x) {
            const int wx = columns[x - part.left()];
            if (wx < view.cells.left() || x < cells.left()) continue;
            // Columns follow the same mapping as the rows above: c indexes the store and fx
            // indexes the fine image.
            const int c = (wx - view.cells.left()) * storeSize.width() / view.cells.width();
            const int fx = (x - cells.left()) * fineSize.width() / cells.width();
            if (c >= storeSize.width() || fx >= fineSize.width()) continue;
            // A mark in the store, or chrome drawn over its cell (the bench's grid, the
            // centre's outline, a notice), stays as the window has it.
            if (store[c] == plain[c] && shown[wx] == store[c]) out[x] = fine[fx];
        }
    }
}

QString TfrmMagnifier::CentreColourText() const {
    return centreKnown_ ? QString::fromStdString(HexColourText(centreColour_)) : QString();
}

// Draws into the back buffer only; callers put colourArea on the screen themselves.
void TfrmMagnifier::DrawCentreColour() {
    Canvas& canvas = WindowCanvas();
    const TRect& area = layout_.colourArea;
    const TRect& swatch = layout_.colourSwatch;
    canvas.FillRect(area, ToQRgb(clSilver));
    // No swatch for a colour that is not known: grey would pass for one.
    if (centreKnown_) {
        canvas.FillRect(swatch, centreColour_);
        canvas.FrameRect(swatch, ToQRgb(clBlack));
    }
    QPainter painter(&BackBuffer());
    const int gap = ScaledPixels(4, layout_.scale);
    // The text starts a scaled 4-pixel gap right of the swatch and is clipped to the area, so a
    // long message cannot spill over the frame.
    const QRect text(swatch.Right + gap, area.Top, area.Right - swatch.Right - gap,
                     area.Height());
    painter.setClipRect(text);
    painter.setFont(font());
    painter.setPen(QColor::fromRgb(ToQRgb(ColorToRGB(clWindowText))));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     centreKnown_ ? CentreColourText()
                                  : QStringLiteral("No colour: the screen cannot be read"));
}

// Order matters: the notice is read before DrawPicture lays it over the picture. Each part is then
// drawn and updated in turn.
void TfrmMagnifier::PresentPicture() {
    // The desktop may refuse the screen while the magnifier is up.
    ReadScreenNotice();
    DrawPicture();
    UpdateArea(layout_.pictureArea);
    DrawCentreColour();
    UpdateArea(layout_.colourArea);
}

void TfrmMagnifier::ShowZoomed(const QImage& surface, const QImage& frozen, int x, int y,
                              int zoom, bool grid, const QImage& fine) {
    // A zoom below 1 would divide by zero, or by a negative number, in count.
    zoom = std::max(zoom, 1);
    const QRect area = ToQRect(layout_.pictureArea);
    // Enough pixels to cover the area with the pointer's pixel in its middle.
    const int count = area.width() / zoom + 3;
    const int half = count / 2;
    QImage part(count, count, QImage::Format_RGB32);
    // Pixels of the square outside `surface` stay grey after the copy.
    part.fill(ToQRgb(clGray));
    Canvas(part).CopyRect({0, 0, count, count}, surface,
                          {x - half, y - half, x - half + count, y - half + count});
    // The pointer pixel's block is centred on the area by backing off half a block from the area's
    // centre.
    const QPoint centre = area.center() - QPoint(zoom / 2, zoom / 2);
    // Part pixel `half`, the pointer's, lands exactly at `centre`.
    const QPoint origin = centre - QPoint(half * zoom, half * zoom);
    TakeFineView(part, frozen, fine, {x - half, y - half, count, count},
                 QRect(origin, QSize(count * zoom, count * zoom)));
    QPainter painter(&BackBuffer());
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(origin, QSize(count * zoom, count * zoom)), part);
    // The borders and the centre's outline are chrome: as wide as a line of the desktop, on
    // whole device pixels beside the enlarged pixels, which keep their `zoom` pixels.
    const int line = layout_.lineWidth;
    if (grid) {
        const QColor border(0, 0, 0, 60);
        // count + 1 lines cover both outer edges of every block; each is `line` wide and centred
        // on the block boundary.
        for (int i = 0; i <= count; ++i) {
            const int x = origin.x() + i * zoom - line / 2, y = origin.y() + i * zoom - line / 2;
            painter.fillRect(QRect(x, area.top(), line, area.height()), border);
            painter.fillRect(QRect(area.left(), y, area.width(), line), border);
        }
    }
    painter.setPen(QColor::fromRgb(ToQRgb(clRed)));
    // Each pass draws a one-pixel ring k pixels outside the centre block, building an outline
    // `line` wide that never covers the block itself.
    for (int k = 1; k <= line; ++k)
        painter.drawRect(QRect(centre, QSize(zoom, zoom)).adjusted(-k, -k, k - 1, k - 1));
    painter.end();
    // The colour comes from `frozen`, not from the drawn `surface`, so marks never change it, and
    // it is known only inside the picture while the screen could be read.
    centreKnown_ = frozen.rect().contains(x, y) && Screen().Reader().Problem().isEmpty();
    centreColour_ = centreKnown_ ? frozen.pixel(x, y) & 0xFFFFFFu : ToQRgb(clGray) & 0xFFFFFFu;
    UpdateArea(layout_.pictureArea);
    DrawCentreColour();
    UpdateArea(layout_.colourArea);
}

void TfrmMagnifier::DrawPicture() {
    const TRect& area = layout_.pictureArea;
    // Stretches the store's PictureSide square over the picture area, which gives each stored
    // pixel a Zoom-sized block.
    WindowCanvas().CopyRect(area, MagnifierBitmap, {0, 0, PictureSide(), PictureSide()});
    if (ScreenNotice.isEmpty()) return;
    // One line across the foot of the picture, where the ruler's side of it is.
    const TRect line{area.Left, area.Bottom - layout_.noticeHeight, area.Right, area.Bottom};
    WindowCanvas().FillRect(line, ToQRgb(clSilver));
    QPainter painter(&BackBuffer());
    painter.setFont(font());
    painter.setPen(QColor::fromRgb(ToQRgb(clBlack)));
    painter.drawText(ToQRect(line), Qt::AlignCenter, ScreenNotice);
}

// TakeScaleOf runs first, so width(), height() and the 100-pixel margin below are already at this
// monitor's scale.
void TfrmMagnifier::KeepAwayFrom(const QPoint& pointer, const QRect& monitor) {
    TakeScaleOf(monitor);
    // Coming from another monitor it starts at this one's left edge.
    int left = monitor.contains(pos()) ? x() - monitor.x() : 0;
    // MagnifierLeft works in coordinates relative to the monitor: the pointer's position, the
    // window's size and its current left decide the new left.
    left = MagnifierLeft(pointer.x() - monitor.x(), pointer.y() - monitor.y(), monitor.width(),
                         width(), height(), left, ScaledPixels(100, layout_.scale));
    const QPoint place(monitor.x() + left, monitor.y());
    // Moving only on a change avoids a needless move event on every pointer move.
    if (place != pos()) move(place);
}

// Redraws every part of the window from layout_, so it matches whatever layout was last applied.
void TfrmMagnifier::FormPaint() {
    Canvas& canvas = WindowCanvas();
    canvas.FrameRect(layout_.frame, ToQRgb(clBlack));
    canvas.FillRect(layout_.infoBox, ToQRgb(clSilver));
    canvas.FrameRect(layout_.infoBox, ToQRgb(clBlack));
    DrawPicture();
    DrawCentreColour();
}

void TfrmMagnifier::showEvent(QShowEvent* event) {
    // Only a change from hidden to shown resets the tips; a show of a visible window sends none.
    if (!event->spontaneous()) FormShow();
    FormWindow::showEvent(event);
    // Where its monitor is stretched, it shows at the monitor's pixels, above a frozen screen.
    if (!ShownAtDevicePixels()) ShowAtDevicePixels(CoverLevel::AboveScreen);
}

void TfrmMagnifier::ReadScreenNotice() {
    // Follows the live screen, not the frozen read, so the notice reflects what the desktop allows
    // right now.
    ScreenNotice = Screen().Reader().LiveProblem().isEmpty()
                       ? QString()
                       : QStringLiteral("Screen pixels not available");
}

void TfrmMagnifier::FormShow() {
    ReadScreenNotice();
    DrawPicture();
    // OverlayVisible is checked before being called: until it is set, the ruler's tips are shown.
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

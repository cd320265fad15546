/*
 * Draws into a borrowed 32-bit image by writing its scan lines directly, clipping every operation
 * to the image. LineTo sends a line along one row or column to StraightLine and any other line to
 * a Bresenham walk through Plot; both leave out the end point and apply the pen's copy or not-XOR
 * mode. FillRect fills a clipped half-open rectangle row by row, and FrameRect builds an outline
 * from four one-pixel fills. TextOut sizes its cell with TextWidth and fills the background before
 * QPainter draws; CopyRect copies 1:1 or stretches by nearest-pixel replication.
 */
#include "Canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <cstring>

void Canvas::Plot(int x, int y) {
    // Points off the image are dropped one by one, so a line may run partly outside it.
    if (x < 0 || y < 0 || x >= image_->width() || y >= image_->height()) return;
    QRgb& pixel = ScanLine(y)[x];
    // Not-XOR forces the alpha byte back to opaque. A white pen leaves the pixel as it was, a
    // black pen inverts it (0xFF123456 becomes 0xFFEDCBA9), and drawing the same pixel twice
    // restores it.
    if (penMode_ == PenMode::Copy)
        pixel = penColour_;
    else
        pixel = ~(penColour_ ^ pixel) | 0xFF000000u;
}

void Canvas::LineTo(int x, int y) {
    // Equal x or equal y takes the row or column path, and so does a zero-length line.
    if (x == penPos_.X || y == penPos_.Y) {
        StraightLine(x, y);
        penPos_ = {x, y};
        return;
    }
    // Bresenham, leaving out the end point so that a line drawn twice with the not-XOR pen
    // restores every pixel, and joined lines do not draw their shared point twice.
    int x0 = penPos_.X, y0 = penPos_.Y;
    const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
    const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
    int error = dx + dy;
    // From (0,0) to (3,1) this plots (0,0), (1,0) and (2,1), then stops on reaching (3,1) without
    // plotting it.
    while (x0 != x || y0 != y) {
        Plot(x0, y0);
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y0 += sy;
        }
    }
    // The pen moves even when nothing was drawn.
    penPos_ = {x, y};
}

// The same pixels as the walk above along one row or column (every tick of a scale is one),
// written straight into the rows.
void Canvas::StraightLine(int x, int y) {
    // When both coordinates match, the line counts as a row of length zero and draws nothing.
    const bool row = y == penPos_.Y;
    const int from = row ? penPos_.X : penPos_.Y, to = row ? x : y;
    // The pixels from `from` towards `to`, the end left out, in increasing order, then clipped.
    int first = from < to ? from : to + 1, last = from < to ? to - 1 : from;
    const int across = row ? y : x;
    if (across < 0 || across >= (row ? image_->height() : image_->width())) return;
    first = std::max(first, 0);
    last = std::min(last, (row ? image_->width() : image_->height()) - 1);
    if (first > last) return;
    // Along a column the pointer advances one whole row at a time, counted in pixels.
    const qsizetype step = row ? 1 : image_->bytesPerLine() / qsizetype(sizeof(QRgb));
    QRgb* pixel = row ? ScanLine(across) + first : ScanLine(first) + across;
    for (int i = first; i <= last; ++i, pixel += step)
        *pixel = penMode_ == PenMode::Copy ? penColour_ : ~(penColour_ ^ *pixel) | 0xFF000000u;
}

void Canvas::SetPixel(int x, int y, QRgb colour) {
    if (x < 0 || y < 0 || x >= image_->width() || y >= image_->height()) return;
    // Ignores the pen mode and forces the alpha byte to opaque.
    ScanLine(y)[x] = colour | 0xFF000000u;
}

void Canvas::FillRect(const TRect& rect, QRgb colour) {
    const TRect r = rect.Normalized();
    // Right and Bottom are exclusive: {2, 1, 5, 3} fills columns 2 to 4 of rows 1 and 2.
    const int left = std::max(r.Left, 0), right = std::min(r.Right, image_->width());
    const int top = std::max(r.Top, 0), bottom = std::min(r.Bottom, image_->height());
    if (left >= right) return;
    const QRgb value = colour | 0xFF000000u;
    for (int y = top; y < bottom; ++y)
        std::fill(ScanLine(y) + left, ScanLine(y) + right, value);
}

void Canvas::FrameRect(const TRect& rect, QRgb colour) {
    const TRect r = rect.Normalized();
    if (r.IsEmpty()) return;
    // The four strips overlap at the corners, which does no harm because they are plain fills.
    FillRect({r.Left, r.Top, r.Right, r.Top + 1}, colour);
    FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, colour);
    FillRect({r.Left, r.Top, r.Left + 1, r.Bottom}, colour);
    FillRect({r.Right - 1, r.Top, r.Right, r.Bottom}, colour);
}

int TextWidth(const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    const int advance = metrics.horizontalAdvance(text);
    if (text.isEmpty()) return advance;
    // right() is the last inked column, inclusive, hence the + 1.
    return std::max(advance, metrics.boundingRect(text).right() + 1);
}

TRect Canvas::TextOut(int x, int y, const QString& text, const QFont& font, QRgb colour,
                      std::optional<QRgb> background) {
    const QFontMetrics metrics(font);
    const TRect cell{x, y, x + TextWidth(text, font), y + metrics.height()};
    if (background) FillRect(cell, *background);
    // Empty text still fills the background and returns a cell as high as the font.
    if (text.isEmpty()) return cell;
    QPainter painter(image_);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(colour));
    // Placing the baseline at y + ascent puts the cell's top at y; the pen mode plays no part
    // here.
    painter.drawText(x, y + metrics.ascent(), text);
    return cell;
}

void Canvas::CopyRect(const TRect& target, const QImage& from, const TRect& source) {
    const int tw = target.Width(), th = target.Height();
    const int sw = source.Width(), sh = source.Height();
    // Rectangles are not normalized, so one with its corners reversed copies nothing.
    if (tw <= 0 || th <= 0 || sw <= 0 || sh <= 0) return;
    const int tx0 = std::max(target.Left, 0), tx1 = std::min(target.Right, image_->width());
    const int ty0 = std::max(target.Top, 0), ty1 = std::min(target.Bottom, image_->height());
    if (tx0 >= tx1 || ty0 >= ty1) return;

    if (tw == sw && th == sh) {
        // 1:1: copy the overlap of the source with the source image, row by row.
        const int dx = source.Left - target.Left, dy = source.Top - target.Top;
        // Clips to both images at once: with dx = -13, x starts at 13 or more, so the source
        // column x + dx is never negative.
        const int x0 = std::max(tx0, -dx), x1 = std::min(tx1, from.width() - dx);
        const int y0 = std::max(ty0, -dy), y1 = std::min(ty1, from.height() - dy);
        if (x0 >= x1) return;
        for (int y = y0; y < y1; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(from.constScanLine(y + dy));
            std::memcpy(ScanLine(y) + x0, row + x0 + dx, size_t(x1 - x0) * sizeof(QRgb));
        }
        return;
    }
    for (int y = ty0; y < ty1; ++y) {
        // Picks the nearest source row using 64-bit arithmetic, so the product cannot overflow. A
        // target 4 rows high over a source 2 rows high takes source rows +0, +0, +1 and +1.
        const int sy = source.Top + int((long long)(y - target.Top) * sh / th);
        // Rows outside the source image leave their target row as it was.
        if (sy < 0 || sy >= from.height()) continue;
        const auto* row = reinterpret_cast<const QRgb*>(from.constScanLine(sy));
        QRgb* out = ScanLine(y);
        for (int x = tx0; x < tx1; ++x) {
            const int sx = source.Left + int((long long)(x - target.Left) * sw / tw);
            if (sx >= 0 && sx < from.width()) out[x] = row[sx];
        }
    }
}

// Pixel-exact drawing on a window's back buffer: lines that leave out their end point, rectangles
// that leave out their right column and bottom row, a copy pen and a not-XOR pen, text through Qt.
#pragma once

#include "Geometry.h"
#include "QtGeometry.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <optional>

enum class PenMode { Copy, NotXor };

// The canvas draws into an image it does not own (a 32-bit RGB back buffer). Every operation
// clips to the image.
// The width of a text's cell: its advance, widened to where the glyphs' ink ends when that lies
// beyond it (an emboldened face draws past its advance), so that refilling the cell erases all.
int TextWidth(const QString& text, const QFont& font);

class Canvas {
public:
    explicit Canvas(QImage& image) : image_(&image) {}

    QImage& Image() { return *image_; }
    int Width() const { return image_->width(); }
    int Height() const { return image_->height(); }

    // Pen: colour as 0xRRGGBB and mode; lines are one pixel wide.
    void SetPen(QRgb colour, PenMode mode = PenMode::Copy) {
        penColour_ = colour | 0xFF000000u;
        penMode_ = mode;
    }
    void MoveTo(int x, int y) { penPos_ = {x, y}; }
    // Draws from the pen position up to, not including, (x, y), and moves the pen there.
    void LineTo(int x, int y);

    void SetPixel(int x, int y, QRgb colour);

    // Fills the rectangle in either corner order.
    void FillRect(const TRect& rect, QRgb colour);
    // A one-pixel outline along the inside of the rectangle.
    void FrameRect(const TRect& rect, QRgb colour);

    // Draws text with its cell's top-left at (x, y); an opaque background fills the cell first.
    // Returns the cell.
    TRect TextOut(int x, int y, const QString& text, const QFont& font, QRgb colour,
                  std::optional<QRgb> background = std::nullopt);

    // Copies `source` area of `from` onto `target` area of this canvas, stretched by pixel
    // replication. Source pixels outside `from` leave the matching target pixels untouched.
    void CopyRect(const TRect& target, const QImage& from, const TRect& source);

    QRgb* ScanLine(int y) { return reinterpret_cast<QRgb*>(image_->scanLine(y)); }

private:
    void Plot(int x, int y);
    void StraightLine(int x, int y);

    QImage* image_;
    QRgb penColour_ = 0xFF000000u;
    PenMode penMode_ = PenMode::Copy;
    TPoint penPos_;
};

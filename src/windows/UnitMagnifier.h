// The magnifier: a small borderless window with a five-fold picture of 40 x 40 pixels, the
// current readout and two usage tips; on a scaled desktop all of it at its monitor's scale.
#pragma once

#include "FormWindow.h"

class QLabel;

// The magnifier's parts at a desktop scale, in whole device pixels; at scale 1 the 100 % window
// (206 x 300). Only the chrome scales: each enlarged pixel stays Zoom device pixels, so a larger
// window shows more of the screen, never a resampled picture.
struct MagnifierLayout {
    double scale = 1;
    int width = 206;
    int height = 300;
    // The side of the square of screen shown, in screen pixels.
    int pictureSide = 40;
    TRect pictureArea{3, 3, 203, 203};
    TRect frame{2, 2, 204, 298};
    TRect infoBox{2, 204, 204, 298};
    TRect distance{1, 208, 205, 228};
    TRect tip1{10, 227, 195, 253};
    TRect tip2{10, 257, 195, 283};
    TRect colourArea{3, 284, 203, 297};
    TRect colourSwatch{10, 285, 21, 296};
    // The line across the picture while the screen cannot be read.
    int noticeHeight = 16;
    // The zoomed view's pixel borders and the outline of its centre pixel.
    int lineWidth = 1;

    bool operator==(const MagnifierLayout&) const = default;
};
MagnifierLayout MagnifierLayoutAt(double scale);

class TfrmMagnifier : public FormWindow {
    Q_OBJECT

public:
    explicit TfrmMagnifier(ScreenServices& screen);
    ~TfrmMagnifier() override;

    // The measures at 100 %; Layout() gives those in force.
    static constexpr int PictureSize = 40;
    static constexpr int Zoom = 5;
    // The picture area, (3, 3) to (203, 203).
    static constexpr TRect PictureArea{3, 3, 3 + PictureSize* Zoom, 3 + PictureSize* Zoom};

    const MagnifierLayout& Layout() const { return layout_; }
    // The side of the square of screen that the picture store holds (PictureSize at 100 %).
    int PictureSide() const { return layout_.pictureSide; }
    // Takes the scale of the monitor that `monitor` (screen coordinates) lies on: the window's
    // size, texts and picture store follow it. A new store starts grey.
    void TakeScaleOf(const QRect& monitor);

    // The picture store that the ruler and the overlay compose into; its canvas keeps the
    // not-XOR red pen for the marks.
    QImage MagnifierBitmap;
    Canvas MagnifierCanvas;
    // Fills the store with clGray, ready for a new picture.
    void ClearPicture();
    // What a surface holds: the ruler's own drawing, laid over the live screen's pixels already
    // in the store, or the frozen picture of the screen. Its pixels are known only where they
    // are the ruler's or the screen could be read.
    enum class Source { OwnDrawing, FrozenScreen };
    // Copies the 40 x 40 area of `surface` centred on (x, y) into the store; pixels of the area
    // beyond the surface keep what the store held.
    void CopyPictureAround(const QImage& surface, int x, int y, Source source);
    // Where the magnifier is shown at its monitor's own pixels (sway at a scale): the store's
    // `area` of `plain`, the screen's pixels before any mark, and the same area of `fine` at the
    // monitor's pixels. Store pixels that still equal the plain ones are then shown as the
    // monitor's pixels, each five-fold; marks stay blocks. Reset by ClearPicture.
    void TakeFinePixels(const QImage& plain, const QImage& fine, const QRect& area);
    // Copies the store five-fold into the picture area of the back buffer, shows the colour of
    // the picture's centre beside it, and puts only those areas on the screen.
    void PresentPicture();
    // The measuring bench's view: the picture area filled with `surface` around (x, y) at
    // `zoom` times, the centre pixel outlined, with the pixel borders when `grid`; the centre's
    // colour read from `frozen`, the picture without marks. Where the magnifier is shown at its
    // monitor's pixels, `fine` is `frozen` at those pixels, each shown `zoom` times.
    void ShowZoomed(const QImage& surface, const QImage& frozen, int x, int y, int zoom,
                    bool grid, const QImage& fine = {});

    // The row under the tips that shows the centre pixel's colour: a swatch and "#RRGGBB", or
    // why there is none.
    static constexpr TRect ColourArea{3, 284, 203, 297};
    static constexpr TRect ColourSwatch{10, 285, 21, 296};
    // The colour of the pixel at the picture's centre as it was copied, before any mark.
    QRgb CentreColour() const { return centreColour_; }
    // "#RRGGBB" of that pixel; empty when the pixel is not known (a screen that cannot be read
    // leaves the store's grey there, which is no colour of the screen).
    QString CentreColourText() const;

    // Keeps the window out of the pointer's way on the pointer's monitor, at that monitor's scale:
    // at its top, at its left or right edge, changing sides when the pointer comes near (screen
    // coordinates).
    void KeepAwayFrom(const QPoint& pointer, const QRect& monitor);

    QLabel* lblDistance;
    QLabel* lblTip1;
    QLabel* lblTip2;
    // The line drawn over the picture while the desktop does not let the ruler read the screen;
    // empty while it can. Set at each show.
    QString ScreenNotice;

    // Whether the point-to-point overlay is up: it decides which tips the next show gives.
    std::function<bool()> OverlayVisible;

protected:
    void FormPaint() override;
    void showEvent(QShowEvent* event) override;
    void DrawOnCover(QImage& cover, const QRegion& region) override;

private:
    // The five-fold picture and, over it, the notice line, into the back buffer.
    void DrawPicture();
    void FormCreate();
    void FormShow();
    // The line across the picture while the screen's pixels cannot be read.
    void ReadScreenNotice();
    void DrawCentreColour();
    void ApplyLayout(const MagnifierLayout& layout);

    MagnifierLayout layout_;
    // What the picture area shows at the monitor's own pixels, where it is shown at them: the
    // enlarged pixels (`store`), the screen's before any mark (`plain`) and the same at the
    // monitor's pixels (`fine`), and where the store's cells stand in the window. Store pixels
    // that equal the plain ones, and are not drawn over, show the fine pixels instead.
    struct FineView {
        QImage store, plain, fine;
        QRect cells;
    };
    FineView fineView_;
    void TakeFineView(QImage store, const QImage& plain, const QImage& fine, const QRect& area,
                      const QRect& cells);
    QRgb centreColour_ = 0;
    bool centreKnown_ = false;
};

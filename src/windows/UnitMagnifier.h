// The magnifier: a small borderless window with a five-fold picture of 40 x 40 pixels, the
// current readout and two usage tips.
#pragma once

#include "FormWindow.h"

class QLabel;

class TfrmMagnifier : public FormWindow {
    Q_OBJECT

public:
    explicit TfrmMagnifier(ScreenServices& screen);
    ~TfrmMagnifier() override;

    static constexpr int PictureSize = 40;
    static constexpr int Zoom = 5;
    // The picture area, (3, 3) to (203, 203).
    static constexpr TRect PictureArea{3, 3, 3 + PictureSize* Zoom, 3 + PictureSize* Zoom};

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
    // Copies the store five-fold into the picture area of the back buffer, shows the colour of
    // the picture's centre beside it, and puts only those areas on the screen.
    void PresentPicture();
    // The measuring bench's view: the picture area filled with `surface` around (x, y) at
    // `zoom` times, the centre pixel outlined, with the pixel borders when `grid`; the centre's
    // colour read from `frozen`, the picture without marks.
    void ShowZoomed(const QImage& surface, const QImage& frozen, int x, int y, int zoom,
                    bool grid);

    // The row under the tips that shows the centre pixel's colour: a swatch and "#RRGGBB", or
    // why there is none.
    static constexpr TRect ColourArea{3, 284, 203, 297};
    static constexpr TRect ColourSwatch{10, 285, 21, 296};
    // The colour of the pixel at the picture's centre as it was copied, before any mark.
    QRgb CentreColour() const { return centreColour_; }
    // "#RRGGBB" of that pixel; empty when the pixel is not known (a screen that cannot be read
    // leaves the store's grey there, which is no colour of the screen).
    QString CentreColourText() const;

    // Keeps the window out of the pointer's way on the pointer's monitor: at that monitor's top,
    // at its left or right edge, changing sides when the pointer comes near (screen coordinates).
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

private:
    // The five-fold picture and, over it, the notice line, into the back buffer.
    void DrawPicture();
    void FormCreate();
    void FormShow();
    // The line across the picture while the screen's pixels cannot be read.
    void ReadScreenNotice();
    void DrawCentreColour();

    QRgb centreColour_ = 0;
    bool centreKnown_ = false;
};

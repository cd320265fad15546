// The magnifier's colour reading: a swatch and "#RRGGBB" of the pixel at the picture's centre,
// under the tips, updated with the picture; the picture, readout and tips stay where they were.
#include "PointerFixture.h"

#include <QLabel>

namespace {

QRgb Rgb(QRgb pixel) {
    return pixel & 0xFFFFFFu;
}

class MagnifierColourTest : public PointerFixture {
protected:
    // Feeds from the top strip at client x = 100 of the ruler at (262, 134), with the desktop
    // pixel at the picture's centre, 10 above the edge, set to `colour`.
    void FeedOver(QRgb colour) {
        Desktop().Desktop.setPixel(362, 124, 0xFF000000u | colour);
        Ruler().FeedMagnifier(100, -10);
    }
    QImage TextArea() const {
        const TRect& area = TfrmMagnifier::ColourArea;
        return Magnifier().BackBuffer().copy(TfrmMagnifier::ColourSwatch.Right, area.Top,
                                             area.Right - TfrmMagnifier::ColourSwatch.Right,
                                             area.Height());
    }
};

TEST_F(MagnifierColourTest, TheSwatchAndHexShowTheCentrePixelUnderTheCentreLine) {
    StartShown();
    Ruler().move(262, 134);
    Magnifier().show();
    const struct {
        QRgb colour;
        const char* text;
    } cases[] = {{0x12ABEF, "#12ABEF"}, {0xFEDCBA, "#FEDCBA"}, {0xFFFFFF, "#FFFFFF"}};
    std::vector<QImage> texts;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FeedOver(c.colour);
        // The centre line crosses the centre pixel in the picture; the reading is of the pixel.
        EXPECT_NE(Rgb(Magnifier().MagnifierBitmap.pixel(20, 20)), c.colour);
        EXPECT_EQ(Magnifier().CentreColour(), c.colour);
        EXPECT_EQ(Magnifier().CentreColourText().toStdString(), c.text);
        // Drawn at once, without a repaint: swatch inside its black frame, text beside it.
        const QImage& window = Magnifier().BackBuffer();
        const TRect& swatch = TfrmMagnifier::ColourSwatch;
        EXPECT_EQ(Rgb(window.pixel(swatch.Left, swatch.Top)), 0u);
        EXPECT_EQ(Rgb(window.pixel(swatch.Left + 5, swatch.Top + 5)), c.colour);
        const QImage text = TextArea();
        int inked = 0;
        for (int y = 0; y < text.height(); ++y)
            for (int x = 0; x < text.width(); ++x)
                inked += Rgb(text.pixel(x, y)) != 0xC0C0C0u;
        EXPECT_GT(inked, 20);
        for (const QImage& other : texts)
            EXPECT_FALSE(other == text);
        texts.push_back(text);
    }
}

TEST_F(MagnifierColourTest, TheRowFitsUnderTheTipsInsideTheInfoBox) {
    StartShown();
    Ruler().move(262, 134);
    Magnifier().show();
    FeedOver(0x000000);
    const QImage& window = Magnifier().BackBuffer();
    for (int x = 2; x < 204; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(Rgb(window.pixel(x, 297)), 0u); // the info box's bottom outline
        EXPECT_EQ(Rgb(window.pixel(x, 204)), 0u); // and its top one
    }
    // Readout and tips keep their places, clear of the colour row.
    EXPECT_EQ(Magnifier().lblDistance->geometry(), QRect(1, 208, 204, 20));
    EXPECT_EQ(Magnifier().lblTip1->geometry(), QRect(10, 227, 185, 26));
    EXPECT_EQ(Magnifier().lblTip2->geometry(), QRect(10, 257, 185, 26));
    EXPECT_GE(TfrmMagnifier::ColourArea.Top, 257 + 26);
    // A full repaint shows the same reading.
    const QImage before = window.copy();
    Magnifier().Repaint();
    EXPECT_TRUE(Magnifier().BackBuffer() == before);
}

} // namespace

// The magnifier window: its place and kind, its tips and readout label, and the picture that the
// ruler composes for it from the desktop and its own pixels.
#include "FontChecks.h"
#include "PointerFixture.h"

#include <QLabel>

namespace {

constexpr QRgb kGray = 0x808080u;

QRgb Rgb(QRgb pixel) {
    return pixel & 0xFFFFFFu;
}
// What the red not-XOR pen leaves on a pixel.
QRgb UnderRedPen(QRgb pixel) {
    return ~(0xFF0000u ^ pixel) & 0xFFFFFFu;
}

class MagnifierWindowTest : public PointerFixture {
protected:
    // The picture a feed at client point `feed` must give: the ruler's own pixels inside it, the
    // desktop around it, gray beyond the screen, and the centre line across the ruler's length.
    QImage ExpectedFeed(QPoint feed) {
        TScreenRuler& ruler = Ruler();
        const QImage& desktop = Desktop().Desktop;
        QImage expected(40, 40, QImage::Format_RGB32);
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < 40; ++c) {
                const QPoint client = feed + QPoint(c - 20, r - 20);
                const QPoint screen = client + QPoint(ruler.Left(), ruler.Top());
                QRgb p = kGray;
                if (ruler.rect().contains(client))
                    p = Rgb(ruler.BackBuffer().pixel(client));
                else if (desktop.rect().contains(screen))
                    p = Rgb(desktop.pixel(screen));
                const bool onLine =
                    State().FOrientation == Orientation::Horizontal ? c == 20 : r == 20;
                expected.setPixel(c, r, onLine ? UnderRedPen(p) : p);
            }
        return expected;
    }

    // Compares the magnifier's store with a picture, naming the first pixel that differs.
    static void ExpectPicture(const QImage& actual, const QImage& expected) {
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < 40; ++c)
                if (Rgb(actual.pixel(c, r)) != Rgb(expected.pixel(c, r))) {
                    ADD_FAILURE() << "pixel (" << c << ", " << r << ") is " << std::hex
                                  << Rgb(actual.pixel(c, r)) << ", expected "
                                  << Rgb(expected.pixel(c, r));
                    return;
                }
    }

    // Each stored pixel must be a 5 x 5 block of the window's picture area at (3, 3).
    void ExpectFiveFold() {
        const QImage& window = Magnifier().BackBuffer();
        const QImage& picture = Magnifier().MagnifierBitmap;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (Rgb(window.pixel(3 + x, 3 + y)) != Rgb(picture.pixel(x / 5, y / 5))) {
                    ADD_FAILURE() << "window pixel (" << 3 + x << ", " << 3 + y << ")";
                    return;
                }
    }
};

TEST_F(MagnifierWindowTest, IsASmallToolWindowOnTopAtTheScreensCornerThatStartsWithZeroPixels) {
    StartShown();
    const TfrmMagnifier& magnifier = Magnifier();
    EXPECT_EQ(magnifier.geometry(), QRect(0, 0, 206, 300));
    EXPECT_EQ(magnifier.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(magnifier.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(magnifier.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(magnifier.isVisible());
    EXPECT_EQ(MagnifierLabel(), "0 PX");
    // The readout is bold, 13 pixels high; the bitmap MS Sans Serif has no bold, so its bold text
    // takes an outline face that has.
    const QFont readout = magnifier.lblDistance->font();
    EXPECT_EQ(readout.pixelSize(), 13);
    EXPECT_TRUE(DrawsBold(readout, QStringLiteral("D=1234.5 px")));
}

TEST_F(MagnifierWindowTest, ShownByTheRulerItCarriesTheRulersTipsUntilItIsHiddenAgain) {
    StartShown();
    const std::string tip1 = "- Double click to set starting point here.";
    const std::string tip2 =
        "- Click and drag with left mouse button    to get distance between two ticks.";
    Ruler().FormMouseMove(false, 300, 5);
    ASSERT_TRUE(Magnifier().isVisible());
    EXPECT_EQ(Magnifier().lblTip1->text().toStdString(), tip1);
    EXPECT_EQ(Magnifier().lblTip2->text().toStdString(), tip2);

    // Showing it while it is up changes nothing.
    Magnifier().lblTip1->setText(QStringLiteral("kept"));
    Magnifier().show();
    Ruler().FormMouseMove(false, 310, 6);
    EXPECT_EQ(Magnifier().lblTip1->text().toStdString(), "kept");

    // Every change from hidden to shown sets them afresh.
    Ruler().FormMouseMove(false, 200, 50);
    ASSERT_FALSE(Magnifier().isVisible());
    Ruler().FormMouseMove(false, 300, 5);
    EXPECT_EQ(Magnifier().lblTip1->text().toStdString(), tip1);
}

TEST_F(MagnifierWindowTest, TheLabelTakesReadoutsOnlyWhileTheWindowIsUp) {
    StartShown();
    TScreenRuler& ruler = Ruler();
    ruler.ShowReadout(State().Templates.UnitTemplate, 123, false);
    EXPECT_EQ(MagnifierLabel(), "0 PX");
    Magnifier().show();
    ruler.ShowReadout(State().Templates.DistanceTemplate, 45, false);
    EXPECT_EQ(MagnifierLabel(), "D=45 px");
    ruler.ShowReadout(State().Templates.LengthTemplate, 500, true);
    EXPECT_EQ(MagnifierLabel(), "W=500 px");
    Magnifier().hide();
    ruler.ShowReadout(State().Templates.DistanceTemplate, 67, true);
    EXPECT_EQ(MagnifierLabel(), "W=500 px");
}

struct FeedCase {
    const char* name;
    bool vertical;
    QPoint rulerAt;
    QPoint feed;
};

TEST_F(MagnifierWindowTest, AFeedComposesTheDesktopTheRulerAndTheCentreLine) {
    const FeedCase cases[] = {
        {"top strip", false, {262, 134}, {100, -10}},
        {"bottom strip", false, {262, 134}, {100, 110}},
        {"top strip at the screen's top", false, {262, 5}, {100, -10}},
        {"left strip at the screen's left", true, {0, 200}, {-10, 150}},
        {"right strip near the screen's right", true, {900, 200}, {110, 150}},
    };
    StartShown();
    for (const FeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ruler().btnHorizontalClick(c.vertical ? 1 : 0);
        Ruler().move(c.rulerAt);
        Ruler().FeedMagnifier(c.feed.x(), c.feed.y());
        ExpectPicture(Magnifier().MagnifierBitmap, ExpectedFeed(c.feed));
    }
}

TEST_F(MagnifierWindowTest, AFeedFromTheTopStripShowsThirtyRowsOfDesktopAndTenOfRuler) {
    StartShown();
    TScreenRuler& ruler = Ruler();
    ruler.move(262, 134);
    // A white desktop pixel under the centre line, which crosses the ruler's black frame too.
    Desktop().Desktop.setPixel(362, 110, 0xFFFFFFFFu);
    ruler.FeedMagnifier(100, -10);
    const QImage& picture = Magnifier().MagnifierBitmap;
    for (int c = 0; c < 40; ++c) {
        if (c == 20) continue;
        EXPECT_EQ(picture.pixel(c, 0), SyntheticScreen::PatternAt(342 + c, 104));
        EXPECT_EQ(picture.pixel(c, 29), SyntheticScreen::PatternAt(342 + c, 133));
        EXPECT_EQ(Rgb(picture.pixel(c, 30)), Rgb(ruler.BackBuffer().pixel(80 + c, 0)));
        EXPECT_EQ(Rgb(picture.pixel(c, 39)), Rgb(ruler.BackBuffer().pixel(80 + c, 9)));
    }
    EXPECT_EQ(Rgb(picture.pixel(20, 6)), 0xFF0000u);  // red over white
    EXPECT_EQ(Rgb(picture.pixel(20, 30)), 0x00FFFFu); // cyan over the black frame
}

TEST_F(MagnifierWindowTest, BeyondTheScreenTheFeedIsGrayAndTheCentreLineCrossesIt) {
    StartShown();
    MakeVertical();
    Ruler().move(0, 200);
    Ruler().FeedMagnifier(-10, 150);
    const QImage& picture = Magnifier().MagnifierBitmap;
    for (int r = 0; r < 40; ++r) {
        SCOPED_TRACE(r);
        const QRgb gray = r == 20 ? UnderRedPen(kGray) : kGray;
        EXPECT_EQ(Rgb(picture.pixel(0, r)), gray);
        EXPECT_EQ(Rgb(picture.pixel(29, r)), gray);
        const QRgb ruler = Rgb(Ruler().BackBuffer().pixel(0, 130 + r));
        EXPECT_EQ(Rgb(picture.pixel(30, r)), r == 20 ? UnderRedPen(ruler) : ruler);
    }
    EXPECT_EQ(Rgb(picture.pixel(0, 20)), 0x807F7Fu);
}

TEST_F(MagnifierWindowTest, AFeedWhileHiddenIsWhatTheNextShowPaintsFiveFold) {
    StartShown();
    ASSERT_FALSE(Magnifier().isVisible());
    Ruler().FeedMagnifier(100, -10);
    ExpectPicture(Magnifier().MagnifierBitmap, ExpectedFeed({100, -10}));

    Magnifier().show();
    ExpectFiveFold();
    const QImage& window = Magnifier().BackBuffer();
    EXPECT_EQ(Rgb(window.pixel(2, 2)), 0u);     // frame
    EXPECT_EQ(Rgb(window.pixel(203, 100)), 0u); // frame, just right of the picture
    EXPECT_EQ(Rgb(window.pixel(100, 204)), 0u); // info box outline
    EXPECT_EQ(Rgb(window.pixel(100, 290)), 0xC0C0C0u);

    // A feed while the window is up goes straight onto it.
    Ruler().FeedMagnifier(250, 110);
    ExpectPicture(Magnifier().MagnifierBitmap, ExpectedFeed({250, 110}));
    ExpectFiveFold();
}

} // namespace

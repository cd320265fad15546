// The readout in the ruler's middle: where it goes, how a new one replaces the last, and the
// magnifier's copy of it.
#include "RulerDriver.h"

#include "Colors.h"

#include <QFontMetrics>
#include <QLabel>
#include <QToolButton>

namespace {

// The ruler's default body colour, used as the background that readout pixels are compared
// against.
constexpr QRgb White = qRgb(255, 255, 255);

class ReadoutTest : public ShownRulerFixture {
protected:
    QSize BoldExtent(const std::string& text) const {
        // The size the readout rectangle should have: the text's width in the readout font and the
        // font's line height.
        const QFontMetrics metrics(State().ReadoutFont);
        return {TextWidth(QString::fromStdString(text), State().ReadoutFont), metrics.height()};
    }
    // Whether any pixel of the area differs from the colour.
    bool AnyPixelOtherThan(const TRect& r, QRgb colour) const {
        // Scans the rectangle half-open, so Right and Bottom are excluded, and an empty rectangle
        // returns false.
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (Pixel(x, y) != colour) return true;
        return false;
    }
};

TEST_F(ReadoutTest, AHorizontalReadoutIsCentredButKeepsClearOfTheCloseButton) {
    struct Case {
        int width;
        bool raised;
    };
    // With the close button at x 120, widths 500 and 1000 keep the text centred at (width - text
    // width) / 2. Widths 300 and 200 move it to x 170, 50 past the button's x. Top is centred in
    // the 100-pixel height.
    const Case cases[] = {{500, false}, {1000, false}, {300, true}, {200, true}};
    StartShown(1920, 1080);
    TScreenRuler& ruler = Ruler();
    ASSERT_EQ(State().btnClose->x(), 120);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        ruler.SetClientWidth(c.width);
        ruler.ShowReadout(State().Templates.LengthTemplate, c.width, true);
        const QSize text = BoldExtent(Readout());
        const int left = c.raised ? 170 : (c.width - text.width()) / 2;
        const int top = (100 - text.height()) / 2;
        EXPECT_EQ(State().FReadoutRect,
                  (TRect{left, top, left + text.width(), top + text.height()}));
        EXPECT_TRUE(AnyPixelOtherThan(State().FReadoutRect, White));
        // The centred place, where the raised text would have started, stays clear.
        if (c.raised) EXPECT_FALSE(AnyPixelOtherThan({left - 30, top, left - 1, top + 10}, White));
    }
}

// On a vertical ruler the readout sits between two labels, which stand FLabelStep apart.
TEST_F(ReadoutTest, AVerticalReadoutSitsBetweenTwoLabelsBelowTheButtons) {
    struct Case {
        int height;
        int interval; // the k of the interval k * 50 to (k + 1) * 50 that holds it
    };
    // 350 high: the centre 167 is raised to 190 (close button at 120, 20 high, plus 50).
    const Case cases[] = {{350, 3}, {200, 3}, {600, 5}, {1001, 9}};
    StartShown(1920, 1080);
    TScreenRuler& ruler = Ruler();
    ruler.menuVerticalClick(1);
    // Label step and close button geometry are fixed first, because the expected places below are
    // worked from 50-pixel intervals and the button at y 120.
    ASSERT_EQ(State().FLabelStep, 50);
    ASSERT_EQ(State().btnClose->geometry(), QRect(40, 120, 20, 20));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        ruler.SetClientHeight(c.height);
        ruler.ShowReadout(State().Templates.LengthTemplate, c.height, true);
        const QSize text = BoldExtent(Readout());
        const int left = (100 - text.width()) / 2;
        // The text is centred across the 100-pixel width and within its 50-pixel interval. For
        // example, k = 3 puts it between y 150 and 200.
        const int top = (50 - text.height()) / 2 + c.interval * 50;
        EXPECT_EQ(State().FReadoutRect,
                  (TRect{left, top, left + text.width(), top + text.height()}));
        EXPECT_TRUE(AnyPixelOtherThan(State().FReadoutRect, White));
    }
}

TEST_F(ReadoutTest, AShorterReadoutLeavesNoTraceOfTheLongerOne) {
    StartShown(1920, 1080);
    TScreenRuler& ruler = Ruler();
    // A yellow body makes any pixel the old text left behind differ from the background.
    ruler.SetColor(clYellow);
    const QRgb yellow = qRgb(255, 255, 0);
    // "W=1000 px" is wider than "W=999 px", so part of its rectangle lies outside the shorter
    // text's rectangle.
    ruler.ShowReadout(State().Templates.LengthTemplate, 1000, true);
    const TRect longer = State().FReadoutRect;
    const TRect shorterAt = [&] {
        const QSize text = BoldExtent("W=999 px");
        const int left = (500 - text.width()) / 2, top = (100 - text.height()) / 2;
        return TRect{left, top, left + text.width(), top + text.height()};
    }();
    ASSERT_LT(shorterAt.Left, shorterAt.Right);
    // Where only the longer text reaches, it has drawn something.
    const TRect leftStrip{longer.Left, longer.Top, shorterAt.Left, longer.Bottom};
    ASSERT_TRUE(AnyPixelOtherThan(leftStrip, yellow));

    ruler.ShowReadout(State().Templates.LengthTemplate, 999, true);
    ASSERT_EQ(State().FReadoutRect, shorterAt);
    EXPECT_EQ(Readout(), "W=999 px");
    // Every pixel that only the longer text covered must be back to the body colour, so the old
    // rectangle was erased before the new text was drawn.
    for (int y = longer.Top; y < longer.Bottom; ++y)
        for (int x = longer.Left; x < longer.Right; ++x)
            if (!shorterAt.Contains(x, y)) EXPECT_EQ(Pixel(x, y), yellow) << x << "," << y;
}

TEST_F(ReadoutTest, DrawingOffOnlyFeedsTheMagnifier) {
    StartShown(1920, 1080);
    TScreenRuler& ruler = Ruler();
    Magnifier().show();
    const QImage before = ruler.BackBuffer().copy();
    const TRect rect = State().FReadoutRect;
    const std::string readoutTemplate = State().FReadoutTemplate;

    // With drawing off, only the magnifier's caption takes the new reading. The back buffer,
    // rectangle, template and stored value (still the 500 of the starting length) are untouched.
    ruler.ShowReadout(State().Templates.DistanceTemplate, 321, false);

    EXPECT_EQ(Magnifier().lblDistance->text(), QStringLiteral("D=321 px"));
    EXPECT_EQ(ruler.BackBuffer(), before);
    EXPECT_EQ(State().FReadoutRect, rect);
    EXPECT_EQ(State().FReadoutTemplate, readoutTemplate);
    EXPECT_EQ(State().FReadoutValue, 500);
}

TEST_F(ReadoutTest, AHiddenMagnifierKeepsItsCaption) {
    StartShown(1920, 1080);
    TScreenRuler& ruler = Ruler();
    Magnifier().show();
    ruler.ShowReadout(State().Templates.UnitTemplate, 77, true);
    ASSERT_EQ(Magnifier().lblDistance->text(), QStringLiteral("77 px"));
    Magnifier().hide();

    ruler.ShowReadout(State().Templates.UnitTemplate, 88, true);
    // The hidden magnifier keeps "77 px" while the ruler itself shows the new 88.
    EXPECT_EQ(Magnifier().lblDistance->text(), QStringLiteral("77 px"));
    EXPECT_EQ(Readout(), "88 px");
}

} // namespace

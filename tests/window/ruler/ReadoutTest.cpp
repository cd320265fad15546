// The readout in the ruler's middle: where it goes, how a new one replaces the last, and the
// magnifier's copy of it.
#include "RulerDriver.h"

#include "Colors.h"

#include <QFontMetrics>
#include <QLabel>
#include <QToolButton>

namespace {

constexpr QRgb White = qRgb(255, 255, 255);

class ReadoutTest : public ShownRulerFixture {
protected:
    QSize BoldExtent(const std::string& text) const {
        const QFontMetrics metrics(Ruler().ReadoutFont);
        return {TextWidth(QString::fromStdString(text), Ruler().ReadoutFont), metrics.height()};
    }
    // Whether any pixel of the area differs from the colour.
    bool AnyPixelOtherThan(const TRect& r, QRgb colour) const {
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
    const Case cases[] = {{500, false}, {1000, false}, {300, true}, {200, true}};
    StartShown();
    TScreenRuler& ruler = Ruler();
    ASSERT_EQ(ruler.btnClose->x(), 120);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        ruler.SetClientWidth(c.width);
        ruler.ShowReadout(ruler.Templates.LengthTemplate, c.width, true);
        const QSize text = BoldExtent(ReadoutText());
        const int left = c.raised ? 170 : (c.width - text.width()) / 2;
        const int top = (100 - text.height()) / 2;
        EXPECT_EQ(ruler.FReadoutRect, (TRect{left, top, left + text.width(), top + text.height()}));
        EXPECT_TRUE(AnyPixelOtherThan(ruler.FReadoutRect, White));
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
    StartShown();
    TScreenRuler& ruler = Ruler();
    ruler.menuVerticalClick(1);
    ASSERT_EQ(ruler.FLabelStep, 50);
    ASSERT_EQ(ruler.btnClose->geometry(), QRect(40, 120, 20, 20));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        ruler.SetClientHeight(c.height);
        ruler.ShowReadout(ruler.Templates.LengthTemplate, c.height, true);
        const QSize text = BoldExtent(ReadoutText());
        const int left = (100 - text.width()) / 2;
        const int top = (50 - text.height()) / 2 + c.interval * 50;
        EXPECT_EQ(ruler.FReadoutRect, (TRect{left, top, left + text.width(), top + text.height()}));
        EXPECT_TRUE(AnyPixelOtherThan(ruler.FReadoutRect, White));
    }
}

TEST_F(ReadoutTest, AShorterReadoutLeavesNoTraceOfTheLongerOne) {
    StartShown();
    TScreenRuler& ruler = Ruler();
    ruler.SetColor(clYellow);
    const QRgb yellow = qRgb(255, 255, 0);
    ruler.ShowReadout(ruler.Templates.LengthTemplate, 1000, true);
    const TRect longer = ruler.FReadoutRect;
    const TRect shorterAt = [&] {
        const QSize text = BoldExtent("W=999 px");
        const int left = (500 - text.width()) / 2, top = (100 - text.height()) / 2;
        return TRect{left, top, left + text.width(), top + text.height()};
    }();
    ASSERT_LT(shorterAt.Left, shorterAt.Right);
    // Where only the longer text reaches, it has drawn something.
    const TRect leftStrip{longer.Left, longer.Top, shorterAt.Left, longer.Bottom};
    ASSERT_TRUE(AnyPixelOtherThan(leftStrip, yellow));

    ruler.ShowReadout(ruler.Templates.LengthTemplate, 999, true);
    ASSERT_EQ(ruler.FReadoutRect, shorterAt);
    EXPECT_EQ(ReadoutText(), "W=999 px");
    for (int y = longer.Top; y < longer.Bottom; ++y)
        for (int x = longer.Left; x < longer.Right; ++x)
            if (!shorterAt.Contains(x, y)) EXPECT_EQ(Pixel(x, y), yellow) << x << "," << y;
}

TEST_F(ReadoutTest, DrawingOffOnlyFeedsTheMagnifier) {
    StartShown();
    TScreenRuler& ruler = Ruler();
    Magnifier().show();
    const QImage before = ruler.BackBuffer().copy();
    const TRect rect = ruler.FReadoutRect;
    const std::string readoutTemplate = ruler.FReadoutTemplate;

    ruler.ShowReadout(ruler.Templates.DistanceTemplate, 321, false);

    EXPECT_EQ(Magnifier().lblDistance->text(), QStringLiteral("D=321 px"));
    EXPECT_EQ(ruler.BackBuffer(), before);
    EXPECT_EQ(ruler.FReadoutRect, rect);
    EXPECT_EQ(ruler.FReadoutTemplate, readoutTemplate);
    EXPECT_EQ(ruler.FReadoutValue, 500);
}

TEST_F(ReadoutTest, AHiddenMagnifierKeepsItsCaption) {
    StartShown();
    TScreenRuler& ruler = Ruler();
    Magnifier().show();
    ruler.ShowReadout(ruler.Templates.UnitTemplate, 77, true);
    ASSERT_EQ(Magnifier().lblDistance->text(), QStringLiteral("77 px"));
    Magnifier().hide();

    ruler.ShowReadout(ruler.Templates.UnitTemplate, 88, true);
    EXPECT_EQ(Magnifier().lblDistance->text(), QStringLiteral("77 px"));
    EXPECT_EQ(ReadoutText(), "88 px");
}

} // namespace

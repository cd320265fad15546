// The ruler on scaled desktops: its chrome at the monitor's scale in whole device pixels, its
// scale's ticks on device pixels, readings in pixels and desktop pixels, and the scale of the
// monitor it stands on when monitors differ.
#include "ProgramFixture.h"

#include "DesktopScale.h"
#include "UnitAbout.h"
#include "Units.h"

#include <QAction>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

namespace {

constexpr int ScreenWidth = 3840;
constexpr int ScreenHeight = 2160;

std::vector<MonitorInfo> OneMonitorAt(double scale) {
    DisplayMetrics metrics{ScreenWidth, ScreenHeight, 600, 340, 96, 96};
    metrics.scale = scale;
    const QRect whole(0, 0, ScreenWidth, ScreenHeight);
    return {{QStringLiteral("DP-1"), whole, whole, metrics, true}};
}

bool IsBlack(const QImage& image, int x, int y) {
    return (image.pixel(x, y) & 0xFFFFFFu) == 0;
}

struct ScaleCase {
    double scale;
    int length; // first start, horizontal
    int thickness;
    int font;    // label and readout pixel height
    int strip;   // the measuring strip along each long edge
    int minimum; // least horizontal length
    int tall;    // first start, vertical
    QSize magnifier;
    int magnifierSide; // the square of screen it shows, five device pixels a pixel
    int aboutFont;     // the About box's labels
};

const ScaleCase Scales[] = {
    {1, 500, 100, 13, 16, 300, 350, {206, 300}, 40, 11},
    {1.25, 625, 125, 16, 20, 375, 438, {258, 375}, 50, 14},
    {1.5, 750, 150, 20, 24, 450, 525, {309, 450}, 60, 16},
    {2, 1000, 200, 26, 32, 600, 700, {412, 600}, 80, 22},
};

class ScaledChromeTest : public ProgramFixture {
protected:
    void StartAt(const ScaleCase& c, std::optional<std::string> options = std::nullopt) {
        Start(std::move(options), ScreenWidth, ScreenHeight, OneMonitorAt(c.scale));
        if (!HasFatalFailure()) ShowRuler();
    }
};

TEST_F(ScaledChromeTest, FirstStartIsTheUsualRulerAtTheDesktopsScale) {
    for (const ScaleCase& c : Scales) {
        SCOPED_TRACE(c.scale);
        StartAt(c);
        EXPECT_EQ(Ruler().ClientWidth(), c.length);
        EXPECT_EQ(Ruler().ClientHeight(), c.thickness);
        EXPECT_EQ(State().RulerFont.Font().pixelSize(), c.font);
        EXPECT_EQ(State().ReadoutFont.Font().pixelSize(), c.font);
        EXPECT_EQ(State().btnClose->width(), ScaledPixels(20, c.scale));
        EXPECT_EQ(State().btnClose->iconSize().width(), ScaledPixels(16, c.scale));
        // The buttons stand centred across the ruler's thickness.
        EXPECT_EQ(State().btnVertical->y(), (c.thickness - State().btnVertical->height()) / 2);
        EXPECT_EQ(Readout(), "W=" + std::to_string(c.length) + " px");
        // Edge strips and end zones.
        Ruler().FormMouseMove(false, c.length / 2, c.strip - 1);
        EXPECT_EQ(Ruler().CursorId(), crTopStick);
        Ruler().FormMouseMove(false, c.length / 2, c.strip);
        EXPECT_EQ(Ruler().CursorId(), crOpenHand);
        Ruler().FormMouseMove(false, c.length / 2, c.thickness - c.strip + 1);
        EXPECT_EQ(Ruler().CursorId(), crBottomStick);
        Ruler().FormMouseMove(false, ScaledPixels(10, c.scale) - 1, c.thickness / 2);
        EXPECT_EQ(Ruler().CursorId(), crSizeWE);
        Ruler().FormMouseMove(false, ScaledPixels(10, c.scale), c.thickness / 2);
        EXPECT_EQ(Ruler().CursorId(), crOpenHand);

        // Standing up takes the usual upright length and the same thickness.
        State().menuResetPosition->trigger();
        State().menuVertical->trigger();
        EXPECT_EQ(Ruler().ClientWidth(), c.thickness);
        Ruler().SetClientHeight(1);
        State().menuResetPosition->trigger();
        EXPECT_EQ(Ruler().ClientHeight(), c.tall);
        ProgramFixture::TearDown();
    }
}

TEST_F(ScaledChromeTest, ReadingsInPixelsCountDevicePixelsAndInDesktopPixelsDivideByTheScale) {
    for (const ScaleCase& c : Scales) {
        SCOPED_TRACE(c.scale);
        StartAt(c);
        EXPECT_EQ(Readout(), "W=" + std::to_string(c.length) + " px");
        State().menuDesktopPixels->trigger();
        EXPECT_EQ(Readout(), "W=500 dp");
        // A point on the top edge: 301 device pixels from the start.
        PointAtClient(301, 2);
        Ruler().FormMouseMove(false, 301, 2);
        const double desktop = 301 / c.scale;
        const std::string expected = desktop == int(desktop) ? std::to_string(int(desktop)) : [&] {
            char text[32];
            std::snprintf(text, sizeof text, "%.1f", desktop);
            return std::string(text);
        }();
        EXPECT_EQ(Readout(), expected + " dp");
        State().menuPixels->trigger();
        EXPECT_EQ(Readout(), "301 px");
        ProgramFixture::TearDown();
    }
}

TEST_F(ScaledChromeTest, DesktopPixelTicksFallOnWholeDevicePixelsWithTheirScaledLengths) {
    struct Tick {
        int desktopPixel;
        int lengthAt100;
    };
    const Tick ticks[] = {{2, 5}, {4, 5}, {10, 8}, {50, 12}, {100, 16}, {298, 5}, {300, 16}};
    for (const ScaleCase& c : Scales) {
        SCOPED_TRACE(c.scale);
        StartAt(c, "[Options]\r\nMeasurement=4\r\n");
        const QImage& picture = Ruler().BackBuffer();
        for (const Tick& t : ticks) {
            SCOPED_TRACE(t.desktopPixel);
            const int x = RoundHalfEven(t.desktopPixel * c.scale);
            const int length = ScaledPixels(t.lengthAt100, c.scale);
            for (int y = 1; y < length; ++y)
                EXPECT_TRUE(IsBlack(picture, x, y)) << "row " << y;
            // The tick is one device pixel wide and ends where its length does.
            EXPECT_FALSE(IsBlack(picture, x + 1, 1));
            if (t.lengthAt100 < 16) EXPECT_FALSE(IsBlack(picture, x, length));
            // The same on the bottom edge.
            EXPECT_TRUE(IsBlack(picture, x, c.thickness - length + 1));
            EXPECT_FALSE(IsBlack(picture, x + 1, c.thickness - 2));
        }
        ProgramFixture::TearDown();
    }
}

TEST_F(ScaledChromeTest, AStoredLengthBelowTheScaledMinimumIsRaisedAndSavedInDevicePixels) {
    for (const ScaleCase& c : Scales) {
        SCOPED_TRACE(c.scale);
        StartAt(c, "[Options]\r\nWidth=320\r\nLeft=100\r\nTop=100\r\n");
        EXPECT_EQ(Ruler().ClientWidth(), std::max(320, c.minimum));
        EXPECT_EQ(Ruler().ClientHeight(), c.thickness);
        Ruler().SaveOptions();
        EXPECT_NE(
            ReadOptionsFile().find("Width=" + std::to_string(std::max(320, c.minimum)) + "\r\n"),
            std::string::npos);
        ProgramFixture::TearDown();
        // A length the user made at another scale stays as many device pixels.
        StartAt(c, "[Options]\r\nWidth=1234\r\nLeft=100\r\nTop=100\r\n");
        EXPECT_EQ(Ruler().ClientWidth(), 1234);
        ProgramFixture::TearDown();
    }
}

// Whether each pixel of the magnifier's store fills a block of exactly Zoom x Zoom device pixels
// of its picture area: the screen's picture is enlarged, never resampled.
bool ShownFiveFold(TfrmMagnifier& magnifier) {
    const QImage& window = magnifier.BackBuffer();
    const QImage& store = magnifier.MagnifierBitmap;
    const TRect area = magnifier.Layout().pictureArea;
    constexpr int zoom = TfrmMagnifier::Zoom;
    if (area.Width() != store.width() * zoom || area.Height() != store.height() * zoom)
        return false;
    for (int y = 0; y < area.Height(); ++y)
        for (int x = 0; x < area.Width(); ++x)
            if ((window.pixel(area.Left + x, area.Top + y) & 0xFFFFFFu) !=
                (store.pixel(x / zoom, y / zoom) & 0xFFFFFFu))
                return false;
    return true;
}

TEST_F(ScaledChromeTest, TheMagnifierIsTheUsualWindowAtTheScaleAndEnlargesEachPixelFiveFold) {
    qreal tipWidthAt100 = 0;
    for (const ScaleCase& c : Scales) {
        SCOPED_TRACE(c.scale);
        StartAt(c);
        const int x = 301;
        PointAtClient(x, 2);
        Ruler().FormMouseMove(false, x, 2);
        HandleEvents();
        TfrmMagnifier& magnifier = Magnifier();
        ASSERT_TRUE(magnifier.isVisible());
        EXPECT_EQ(magnifier.size(), c.magnifier);
        EXPECT_EQ(magnifier.BackBuffer().size(), c.magnifier);
        EXPECT_EQ(magnifier.lblDistance->font().pixelSize(), c.font);
        // The tips' face has one size only; the face that scales in its place is about as wide
        // times the scale (another face: within a tenth), so the tips wrap as at 100 % and fit
        // their boxes.
        const QString tip = magnifier.lblTip1->text();
        const qreal tipWidth = QFontMetricsF(magnifier.lblTip1->font()).horizontalAdvance(tip);
        if (c.scale == 1) tipWidthAt100 = tipWidth;
        EXPECT_NEAR(tipWidth, tipWidthAt100 * c.scale, tipWidthAt100 * c.scale / 10);
        EXPECT_EQ(magnifier.lblTip2->font(), magnifier.lblTip1->font());
        for (const QLabel* label : {magnifier.lblTip1, magnifier.lblTip2})
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << "a tip cut off";
        EXPECT_EQ(magnifier.lblTip2->geometry(),
                  QRect(ScaledPixels(10, c.scale), ScaledPixels(257, c.scale),
                        ScaledPixels(195, c.scale) - ScaledPixels(10, c.scale),
                        ScaledPixels(283, c.scale) - ScaledPixels(257, c.scale)));
        EXPECT_EQ(magnifier.Layout().colourSwatch.Width(),
                  ScaledPixels(21, c.scale) - ScaledPixels(10, c.scale));

        // A square of the screen a quarter of its side beyond the top edge, one pixel of the
        // screen to one of the store: its top row is the desktop above the ruler.
        const int side = c.magnifierSide;
        const QImage& store = magnifier.MagnifierBitmap;
        ASSERT_EQ(store.size(), QSize(side, side));
        const QPoint corner(Ruler().Left() + x - side / 2, Ruler().Top() - side / 4 - side / 2);
        for (const int column : {0, 1, side / 2 - 1, side - 1})
            EXPECT_EQ(store.pixel(column, 0) & 0xFFFFFFu,
                      Desktop().Desktop.pixel(corner + QPoint(column, 0)) & 0xFFFFFFu)
                << "column " << column;
        EXPECT_TRUE(ShownFiveFold(magnifier));

        // It keeps out of the way of a pointer within 100 pixels at the scale of its corner.
        const QRect monitor = Desktop().Monitors().front().geometry;
        const int reach = c.magnifier.width() + ScaledPixels(100, c.scale);
        magnifier.move(monitor.topLeft());
        magnifier.KeepAwayFrom(monitor.topLeft() + QPoint(reach, 10), monitor);
        EXPECT_EQ(magnifier.x(), monitor.x());
        magnifier.KeepAwayFrom(monitor.topLeft() + QPoint(reach - 1, 10), monitor);
        EXPECT_EQ(magnifier.x(), monitor.right() + 1 - c.magnifier.width());
        ProgramFixture::TearDown();
    }
}

TEST_F(ScaledChromeTest, TheMenuAndTheDialogsTakeTheScaleInWholePixels) {
    int menuAt100 = 0, rowAt100 = 0;
    for (const ScaleCase& c : Scales) {
        SCOPED_TRACE(c.scale);
        StartAt(c);
        const auto at = [&c](int pixels) { return ScaledPixels(pixels, c.scale); };

        Ruler().btnOptionsClick();
        const int menu = QFontInfo(State().PopupMenu1->font()).pixelSize();
        const int submenu = QFontInfo(State().menuTransparency->font()).pixelSize();
        const int row =
            State().PopupMenu1->actionGeometry(State().PopupMenu1->actions().front()).height();
        State().PopupMenu1->hide();
        if (c.scale == 1) {
            menuAt100 = menu;
            rowAt100 = row;
        }
        EXPECT_EQ(menu, RoundHalfEven(menuAt100 * c.scale));
        EXPECT_EQ(submenu, menu);
        // A row's room above and below its text grows with the text.
        EXPECT_NEAR(row, rowAt100 * c.scale, 1.0);

        QSize aboutSize;
        int aboutFont = 0;
        QRect closeButton;
        QTimer::singleShot(0, [&] {
            ASSERT_NE(FrmAbout, nullptr);
            aboutSize = FrmAbout->size();
            aboutFont = QFontInfo(FrmAbout->Label1->font()).pixelSize();
            closeButton = FrmAbout->BntClose->geometry();
            FrmAbout->reject();
        });
        State().menuAbout->trigger();
        EXPECT_EQ(aboutSize, QSize(at(324), at(240)));
        EXPECT_EQ(aboutFont, c.aboutFont);
        EXPECT_EQ(closeButton, QRect(at(236), at(208), at(309) - at(236), at(232) - at(208)));

        double colourScale = 0, calibrateScale = 0;
        AnswerColorDialog([&](TColorDialog& dialog) {
            colourScale = dialog.Scale;
            return false;
        });
        State().menuCustomiseColor->trigger();
        AnswerCalibrate([&](const TCalibrationRequest& request, QPoint) {
            calibrateScale = request.scale;
            return TCalibrationAnswer{};
        });
        State().menuCalibrate->trigger();
        EXPECT_EQ(colourScale, c.scale);
        EXPECT_EQ(calibrateScale, c.scale);
        ProgramFixture::TearDown();
    }
}

// A Wayland compositor that draws X windows in desktop pixels and stretches them to its output's
// scale: each of the window's pixels is `scale` device pixels across.
std::vector<MonitorInfo> OneStretchedMonitorAt(double scale) {
    DisplayMetrics metrics{1280, 800, 300, 190, 96, 96, scale, scale};
    const QRect whole(0, 0, 1280, 800);
    return {{QStringLiteral("HEADLESS-1"), whole, whole, metrics, true}};
}

TEST_F(ScaledChromeTest, InAStretchedWindowPixelsCountTheDevicePixelsUnderTheRuler) {
    const struct {
        double scale;
        const char* length;
        const char* edge; // 301 window pixels from the start
        int tick100;      // the window column of the tick at device pixel 100
    } cases[] = {{2, "W=1000 px", "602 px", 50}, {1.5, "W=750 px", "452 px", 67}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        Start(std::nullopt, 1280, 800, OneStretchedMonitorAt(c.scale));
        ShowRuler();
        // The compositor shows the 100 % ruler at the output's scale.
        EXPECT_EQ(Ruler().ClientWidth(), 500);
        EXPECT_EQ(Ruler().ClientHeight(), 100);
        EXPECT_EQ(State().RulerFont.Font().pixelSize(), 13);
        EXPECT_EQ(Readout(), c.length);
        const QImage& picture = Ruler().BackBuffer();
        for (int y = 1; y < 16; ++y)
            EXPECT_TRUE(IsBlack(picture, c.tick100, y)) << "row " << y;
        EXPECT_FALSE(IsBlack(picture, c.tick100 + 1, 1));

        PointAtClient(301, 2);
        Ruler().FormMouseMove(false, 301, 2);
        EXPECT_EQ(Readout(), c.edge);
        // The magnifier too is the 100 % window, which the compositor stretches.
        HandleEvents();
        ASSERT_TRUE(Magnifier().isVisible());
        EXPECT_EQ(Magnifier().size(), QSize(206, 300));
        State().menuDesktopPixels->trigger();
        EXPECT_EQ(Readout(), "301 dp");
        ProgramFixture::TearDown();
    }
}

// Two monitors side by side: L at 100 % on the left, R at 200 % on the right (the primary).
class MixedScalesTest : public ProgramFixture {
protected:
    static std::vector<MonitorInfo> Layout() {
        DisplayMetrics left{1920, 1080, 508, 286, 96, 96};
        DisplayMetrics right{3840, 2160, 600, 340, 96, 96};
        right.scale = 2;
        const QRect l(0, 0, 1920, 1080), r(1920, 0, 3840, 2160);
        return {{QStringLiteral("L"), l, l, left, false}, {QStringLiteral("R"), r, r, right, true}};
    }
};

TEST_F(MixedScalesTest, TheRulerTakesTheScaleOfTheMonitorItStandsOnWhileItMoves) {
    Start(std::nullopt, 5760, 2160, Layout());
    ShowRuler();
    ASSERT_EQ(Ruler().ClientWidth(), 1000);
    ASSERT_EQ(Ruler().ClientHeight(), 200);
    State().menuDesktopPixels->trigger();
    EXPECT_EQ(Readout(), "W=500 dp");

    const struct {
        const char* name;
        int left;
        int thickness;
        int font;
        const char* readout;
    } steps[] = {
        {"mostly still on R", 1500, 200, 26, "W=500 dp"},
        {"mostly on L", 1000, 100, 13, "W=1000 dp"},
        {"wholly on L", 100, 100, 13, "W=1000 dp"},
        {"back on R", 3000, 200, 26, "W=500 dp"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        Ruler().SetLeft(s.left);
        HandleEvents();
        // The length stays as many device pixels; the chrome follows the monitor.
        EXPECT_EQ(Ruler().ClientWidth(), 1000);
        EXPECT_EQ(Ruler().ClientHeight(), s.thickness);
        EXPECT_EQ(State().RulerFont.Font().pixelSize(), s.font);
        EXPECT_EQ(State().btnClose->width(), s.thickness / 5);
        EXPECT_EQ(Readout(), s.readout);
    }
}

TEST_F(MixedScalesTest, TheMagnifierAndTheOverlayTakeTheScaleOfTheMonitorTheyAreOn) {
    Start(std::nullopt, 5760, 2160, Layout());
    ShowRuler();
    const struct {
        const char* name;
        int rulerLeft;
        QPoint frozen; // the pointer when Point to Point starts
        QSize magnifier;
        int side;
        int arm; // the crosshair's arm, in screen pixels
    } steps[] = {
        {"on L", 100, {500, 500}, {206, 300}, 40, 3},
        {"on R", 3000, {3000, 1500}, {412, 600}, 80, 6},
        {"back on L", 200, {700, 600}, {206, 300}, 40, 3},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        Ruler().SetLeft(s.rulerLeft);
        HandleEvents();
        PointAtClient(301, 2);
        Ruler().FormMouseMove(false, 301, 2);
        HandleEvents();
        ASSERT_TRUE(Magnifier().isVisible());
        EXPECT_EQ(Magnifier().size(), s.magnifier);
        EXPECT_EQ(Magnifier().PictureSide(), s.side);
        EXPECT_TRUE(ShownFiveFold(Magnifier()));

        Desktop().Pointer = s.frozen;
        Ruler().btnP2PClick();
        HandleEvents();
        const QRect monitor = Overlay().geometry();
        ASSERT_TRUE(monitor.contains(s.frozen));
        EXPECT_EQ(Magnifier().size(), s.magnifier);
        EXPECT_EQ(Magnifier().pos(), monitor.topLeft());
        // The crosshair keeps the centre pixel and reaches `arm` pixels each way.
        const QPoint at = s.frozen - monitor.topLeft();
        Overlay().FormMouseMove(false, false, at.x(), at.y());
        const QImage& store = Magnifier().MagnifierBitmap;
        const int half = s.side / 2;
        const auto frozen = [&](int dx, int dy) {
            return Overlay().Image1.pixel(at + QPoint(dx, dy)) & 0xFFFFFFu;
        };
        const auto red = [](QRgb pixel) { return ~(0xFF0000u ^ pixel) & 0xFFFFFFu; };
        EXPECT_EQ(store.pixel(half, half) & 0xFFFFFFu, frozen(0, 0));
        EXPECT_EQ(store.pixel(half - s.arm, half) & 0xFFFFFFu, red(frozen(-s.arm, 0)));
        EXPECT_EQ(store.pixel(half + s.arm, half) & 0xFFFFFFu, red(frozen(s.arm, 0)));
        EXPECT_EQ(store.pixel(half - s.arm - 1, half) & 0xFFFFFFu, frozen(-s.arm - 1, 0));
        EXPECT_EQ(store.pixel(half, half + s.arm + 1) & 0xFFFFFFu, frozen(0, s.arm + 1));
        EXPECT_TRUE(ShownFiveFold(Magnifier()));
        Overlay().LeaveMeasurement();
        HandleEvents();
    }
}

// The white inside of the label that the bench draws for a line from (100, 100) to (300, 100) on
// a black desktop: its top-left corner and height.
QRect BenchLineLabel(TfrmMeasureBench& bench) {
    bench.FormMouseDown(100, 100, false);
    bench.FormMouseMove(false, false, 300, 100);
    bench.FormMouseUp(300, 100, false);
    const QImage picture = bench.SharedPicture();
    QRect inside;
    for (int y = 100; y < 200; ++y)
        for (int x = 300; x < 600; ++x)
            if ((picture.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu) inside |= QRect(x, y, 1, 1);
    return inside;
}

TEST_F(MixedScalesTest, TheBenchLabelsItsMeasurementsAtTheScaleOfTheMonitorItCovers) {
    Start(std::nullopt, 5760, 2160, Layout());
    Desktop().Desktop.fill(Qt::black);
    ShowRuler();
    const struct {
        const char* name;
        QPoint pointer;
        double scale;
    } monitors[] = {{"L", {500, 500}, 1}, {"R", {3000, 1500}, 2}};
    int heightAt100 = 0;
    for (const auto& m : monitors) {
        SCOPED_TRACE(m.name);
        Desktop().Pointer = m.pointer;
        State().menuFreezeAndMeasure->trigger();
        HandleEvents();
        ASSERT_TRUE(Bench().isVisible());
        ASSERT_TRUE(Bench().geometry().contains(m.pointer));
        EXPECT_EQ(Magnifier().PictureSide(), ScaledPixels(40, m.scale));
        const QRect inside = BenchLineLabel(Bench());
        ASSERT_FALSE(inside.isEmpty());
        // Beside the line's end, past the red frame.
        const int beside = ScaledPixels(8, m.scale) + 1;
        EXPECT_EQ(inside.topLeft(), QPoint(300 + beside, 100 + beside));
        if (m.scale == 1) heightAt100 = inside.height();
        // The text twice as high with its margins; the frame stays one pixel.
        EXPECT_NEAR(inside.height(), heightAt100 * m.scale, 3);
        Bench().LeaveMeasurement();
        HandleEvents();
    }
}

} // namespace

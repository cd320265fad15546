// The mapping between the compositor's pictures of the monitors and X coordinates: one picture
// pixel per X pixel, on plain and on scaled monitors, side by side, and nothing beyond them.
#include "ScreenPictures.h"

#include <gtest/gtest.h>
#include <limits>
#include <tuple>

namespace {

// A colour of its own for every picture pixel.
QRgb PictureColour(int monitor, int px, int py) {
    // The monitor index shifts the red channel by 100, so the same pixel of two pictures differs;
    // for example, monitor 1 at (20, 40) gives red (140 + 100) & 0xFF = 240, green 520 & 0xFF = 8
    // and blue 20 + 120 = 140.
    return qRgb((px * 7 + monitor * 100) & 0xFF, (py * 13) & 0xFF, (px + py * 3) & 0xFF);
}

// Builds pictures in Format_RGB32; the test below shows that a picture in another format is left
// out of the copy.
QImage Picture(int monitor, int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, PictureColour(monitor, x, y));
    return picture;
}

// The target is filled with this before each copy, so a pixel that still holds it was not written.
constexpr QRgb Untouched = 0xFF808080;

// The area is in X pixels and the picture size in picture pixels; their ratio is the monitor's
// scale, e.g. a 640 x 400 area with a 1280 x 800 picture is scale 2.
struct Monitor {
    QRect area;
    QSize picture;
};

struct Case {
    const char* name;
    std::vector<Monitor> monitors;
    QRect area;
    // An X pixel of the area and the monitor and picture pixel it must show (-1: untouched).
    QPoint x;
    int monitor;
    QPoint picturePixel;
};

// Worked cases: at 1.5, X pixel (3, 5) gives 4.5 and 7.5, so picture pixel (4, 7); on the second
// monitor, (1290, 20) is (10, 20) into its area, doubled to (20, 40); away from the origin, (-40,
// 310) minus (-1024, 200) is (984, 110); at (1310, 780) the short monitor ends at row 767, so the
// pixel stays untouched.
const Case Cases[] = {
    {"plain monitor", {{{0, 0, 1280, 800}, {1280, 800}}}, {100, 50, 40, 40}, {120, 70}, 0,
     {120, 70}},
    {"scale 2: twice the pixels each way", {{{0, 0, 640, 400}, {1280, 800}}}, {100, 50, 40, 40},
     {120, 70}, 0, {240, 140}},
    {"scale 2, last X pixel", {{{0, 0, 640, 400}, {1280, 800}}}, {600, 360, 40, 40}, {639, 399},
     0, {1278, 798}},
    {"scale 1.5 rounds down to the block's first pixel", {{{0, 0, 800, 600}, {1200, 900}}},
     {0, 0, 40, 40}, {3, 5}, 0, {4, 7}},
    {"second monitor right of the first, at scale 2",
     {{{0, 0, 1280, 800}, {1280, 800}}, {{1280, 0, 640, 400}, {1280, 800}}},
     {1260, 10, 40, 40}, {1290, 20}, 1, {20, 40}},
    {"first monitor's side of the same area",
     {{{0, 0, 1280, 800}, {1280, 800}}, {{1280, 0, 640, 400}, {1280, 800}}},
     {1260, 10, 40, 40}, {1279, 20}, 0, {1279, 20}},
    {"monitor away from the origin", {{{-1024, 200, 1024, 768}, {1024, 768}}},
     {-50, 300, 40, 40}, {-40, 310}, 0, {984, 110}},
    {"left of every monitor", {{{0, 0, 1280, 800}, {1280, 800}}}, {-20, 10, 40, 40}, {-1, 20},
     -1, {}},
    {"below a short monitor beside a tall one",
     {{{0, 0, 1280, 1024}, {1280, 1024}}, {{1280, 0, 1024, 768}, {2048, 1536}}},
     {1300, 760, 40, 40}, {1310, 780}, -1, {}},
};

class ScreenPicturesTest : public ::testing::TestWithParam<Case> {};

TEST_P(ScreenPicturesTest, EachXPixelShowsItsPicturePixel) {
    const Case& c = GetParam();
    // Each picture gets its vector index as its monitor number, so the expected colour can be
    // rebuilt from Case::monitor.
    std::vector<MonitorPicture> monitors;
    for (size_t i = 0; i < c.monitors.size(); ++i)
        monitors.push_back({c.monitors[i].area,
                            Picture(int(i), c.monitors[i].picture.width(),
                                    c.monitors[i].picture.height())});
    // The target is exactly the area's size and is written at offset (0, 0), so a target pixel is
    // the X pixel minus the area's top-left corner.
    QImage target(c.area.size(), QImage::Format_RGB32);
    target.fill(Untouched);

    CopyFromPictures(monitors, c.area, target, {0, 0});

    const QPoint inTarget = c.x - c.area.topLeft();
    // A monitor of -1 means no picture covers the pixel, so the fill colour is expected.
    const QRgb wanted = c.monitor < 0 ? Untouched
                                      : PictureColour(c.monitor, c.picturePixel.x(),
                                                      c.picturePixel.y());
    EXPECT_EQ(target.pixel(inTarget), wanted);
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_';
// the cast to unsigned char keeps isalnum defined for negative char values.
INSTANTIATE_TEST_SUITE_P(Mapping, ScreenPicturesTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum((unsigned char)ch)) ch = '_';
                             return name;
                         });

// Target pixel (x, y) with x, y ≥ 5 shows X pixel (195 + x, 95 + y), whose picture pixel is twice
// that; for example, (5, 5) shows X (200, 100), picture (400, 200). ASSERT stops at the first
// mismatch instead of reporting thousands.
TEST(ScreenPicturesCopy, AScaledPictureGivesEveryOtherPixelIntoTheTargetAtItsOffset) {
    const std::vector<MonitorPicture> monitors{{{0, 0, 640, 400}, Picture(0, 1280, 800)}};
    QImage target(50, 50, QImage::Format_RGB32);
    target.fill(Untouched);

    // 40 x 40 at (5, 5) of the target; its last 5 columns and rows fall off the target.
    CopyFromPictures(monitors, {200, 100, 50, 50}, target, {5, 5});

    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            const QRgb wanted = (x < 5 || y < 5)
                                    ? Untouched
                                    : PictureColour(0, 2 * (200 + x - 5), 2 * (100 + y - 5));
            ASSERT_EQ(target.pixel(x, y), wanted) << "at " << x << "," << y;
        }
}

// One monitor has an RGB888 picture and the other a null image; one probe in each half checks that
// neither was copied.
TEST(ScreenPicturesCopy, APictureOfAnotherFormatOrNoneIsLeftOut) {
    QImage other = Picture(0, 100, 100).convertToFormat(QImage::Format_RGB888);
    const std::vector<MonitorPicture> monitors{{{0, 0, 100, 100}, other},
                                               {{100, 0, 100, 100}, QImage()}};
    QImage target(200, 100, QImage::Format_RGB32);
    target.fill(Untouched);

    CopyFromPictures(monitors, {0, 0, 200, 100}, target, {0, 0});

    EXPECT_EQ(target.pixel(50, 50), Untouched);
    EXPECT_EQ(target.pixel(150, 50), Untouched);
}

// Areas that a portal or compositor claimed and no monitor can have: nothing is copied from them,
// and no arithmetic on them overflows.
TEST(ScreenPicturesCopy, AnAreaNoMonitorCanHaveIsLeftOut) {
    // The third area starts one place beyond MaxMonitorPlace, the fourth is one pixel wider than
    // MaxMonitorSide, and the last spans the whole int range.
    constexpr int Min = std::numeric_limits<int>::min(), Max = std::numeric_limits<int>::max();
    // From corners: a place and a size so far out would overflow in QRect itself.
    const QRect areas[] = {
        {QPoint(Min, Min), QPoint(Min + 99, Min + 99)},
        {QPoint(Max - 50, Max - 50), QPoint(Max, Max)},
        {QPoint(-(MaxMonitorPlace + 1), 0), QPoint(-MaxMonitorPlace + 98, 99)},
        {QPoint(0, 0), QPoint(MaxMonitorSide, 99)},
        {QPoint(Min, Min), QPoint(Max, Max)},
    };
    for (const QRect& area : areas) {
        SCOPED_TRACE(::testing::Message() << area.left() << "," << area.top() << " to "
                                          << area.right() << "," << area.bottom());
        EXPECT_FALSE(PlausibleMonitorArea(area));
        const std::vector<MonitorPicture> monitors{{area, Picture(0, 100, 100)}};
        QImage target(300, 300, QImage::Format_RGB32);
        target.fill(Untouched);
        CopyFromPictures(monitors, {0, 0, 300, 300}, target, {0, 0});
        EXPECT_EQ(target.pixel(0, 0), Untouched);
        EXPECT_EQ(target.pixel(299, 299), Untouched);
    }
    // The limits themselves are accepted: a place at ±MaxMonitorPlace with a side of
    // MaxMonitorSide.
    EXPECT_TRUE(PlausibleMonitorArea({-MaxMonitorPlace, MaxMonitorPlace, 1, MaxMonitorSide}));
}

// What a compositor or portal reports becomes an area only when a monitor can have it.
TEST(ScreenPicturesCopy, AReportedPlaceAndSizeMakeAnAreaOnlyWhenAMonitorCanHaveThem) {
    constexpr int Min = std::numeric_limits<int>::min(), Max = std::numeric_limits<int>::max();
    // Each tuple holds a reported place, a reported size and the expected area, where an empty
    // QRect means rejected; Max - 50 plus a width of 100 would pass the int range, and zero or
    // negative widths give no area.
    const std::tuple<QPoint, QSize, QRect> cases[] = {
        {{-1920, 56}, {1280, 1024}, {-1920, 56, 1280, 1024}},
        {{Min, Min}, {100, 100}, {}},
        {{Max - 50, 0}, {100, 100}, {}},
        {{0, 0}, {Max, Max}, {}},
        {{0, 0}, {0, 100}, {}},
        {{0, 0}, {-5, 100}, {}},
        {{MaxMonitorPlace, -MaxMonitorPlace}, {MaxMonitorSide, 1},
         {MaxMonitorPlace, -MaxMonitorPlace, MaxMonitorSide, 1}},
    };
    for (const auto& [place, size, area] : cases) {
        SCOPED_TRACE(::testing::Message() << place.x() << "," << place.y() << " " << size.width()
                                          << "x" << size.height());
        EXPECT_EQ(ReportedMonitorArea(place, size), area);
    }
}

} // namespace

/*
 * Checks three helpers with case tables, each run under SCOPED_TRACE so that a failure names its
 * case. The helpers are the angle of a line in tenths of a degree, the edge-bounded space around a
 * point in a picture, and the text that a list of measurements reads as in a given unit and
 * decimal separator.
 */
#include "BenchMeasures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kGrey = 0xFF808080u;

TEST(LineAngleTenths, CountsCounterClockwiseFromRightAsSeenInTenthsFromMinus180To180) {
    struct Case {
        int dx, dy, tenths;
    };
    // Screen y grows downwards, so a negative dy points up. (240, -180) reads atan(180/240) =
    // 36.87°, rounded to 369. (-1000, 1) lies 179.94° below the rightward axis and reads -1799. A
    // level leftward line reads +1800, and a zero-length line reads 0.
    const Case cases[] = {
        {10, 0, 0},      {0, -10, 900},    {-10, 0, 1800},  {0, 10, -900},
        {240, -180, 369}, {240, 180, -369}, {-240, -180, 1431}, {-240, 180, -1431},
        {1, -1, 450},    {-1000, 1, -1799}, {-1000, -1, 1799}, {0, 0, 0},
        {3, -1, 184},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        EXPECT_EQ(LineAngleTenths(c.dx, c.dy), c.tenths);
    }
}

// A small picture in which areas are drawn.
class Picture {
public:
    // Pixels are stored row after row, width pixels each, and View hands out a pointer into them
    // rather than a copy.
    Picture(int width, int height, std::uint32_t colour)
        : width_(width), height_(height), pixels_(std::size_t(width) * height, colour) {}
    // Fills the half-open area [left, right) x [top, bottom).
    void Fill(int left, int top, int right, int bottom, std::uint32_t colour) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                pixels_[y * width_ + x] = colour;
    }
    void Set(int x, int y, std::uint32_t colour) { pixels_[y * width_ + x] = colour; }
    PixelView View() const { return {pixels_.data(), width_, height_, width_}; }

private:
    int width_, height_;
    std::vector<std::uint32_t> pixels_;
};

TEST(SpaceAround, IsBoundedByTheFirstEdgeInEachDirectionOrThePicturesBorder) {
    // A 300 x 200 white rectangle framed by grey on a white 400 x 300 picture.
    Picture framed(400, 300, kWhite);
    // Filling the whole area grey and then its inside white leaves a one-pixel grey ring at x = 49
    // and 350 and at y = 49 and 250.
    framed.Fill(49, 49, 351, 251, kGrey);
    framed.Fill(50, 50, 350, 250, kWhite);
    // The same with soft (anti-aliased) borders: a half-tone step, then the grey frame.
    Picture soft(400, 300, kWhite);
    // The ring here is two pixels wide: 0xC0 grey next to the white, then the darker grey outside
    // it.
    soft.Fill(48, 48, 352, 252, kGrey);
    soft.Fill(49, 49, 351, 251, 0xFFC0C0C0u);
    soft.Fill(50, 50, 350, 250, kWhite);
    // A gradient with steps of 2 in each channel: no edge anywhere, the border bounds it; a grey
    // line across at y = 60.
    Picture gradient(200, 100, kWhite);
    // Neighbouring columns differ by only one level per channel, too little to count as an edge.
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 100; ++y) {
            const std::uint32_t v = std::uint32_t(x) & 0xFFu;
            gradient.Set(x, y, 0xFF000000u | v << 16 | v << 8 | v);
        }
    // The red row differs sharply from the grey beneath it, so it bounds the space both above and
    // below.
    gradient.Fill(0, 60, 200, 61, 0xFFFF0000u);
    struct Case {
        const char* name;
        const Picture& picture;
        TPoint point;
        TRect space;
    };
    // Right and bottom are exclusive and stop on the first differing pixel. Beside the frame at x
    // = 20, nothing lies up or down the column, so the picture's border gives top 0 and bottom
    // 300. Soft borders give the same space as hard ones, and a point at x = 400, one past the
    // width, gives an empty rectangle.
    const Case cases[] = {
        {"inside the rectangle", framed, {60, 70}, {50, 50, 350, 250}},
        {"anywhere inside it", framed, {349, 249}, {50, 50, 350, 250}},
        {"beside it, up to the frame and the border", framed, {20, 100}, {0, 0, 49, 300}},
        {"soft borders", soft, {200, 100}, {50, 50, 350, 250}},
        {"a gradient", gradient, {100, 20}, {0, 0, 200, 60}},
        {"below the line", gradient, {100, 80}, {0, 61, 200, 100}},
        {"outside the picture", framed, {400, 10}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SpaceAround(c.picture.View(), c.point), c.space);
    }
}

TEST(MeasurementsReading, GivesEachMeasurementInOrderSeparatedByAnEmptyLine) {
    // Exactly 4 pixels per millimetre, 96 pixels per inch.
    const ScreenCalibration calibration = CalibrateScreen({2000, 1200, 500, 300, 96, 96});
    const ReadingFormat pixels{"%d px", MeasurementUnit::Pixels, calibration, "."};
    const ReadingFormat centimetres{"%s cm", MeasurementUnit::Centimeters, calibration, ","};
    const BenchMeasurement slanted{BenchTool::Line, {100, 100}, {340, 280}};
    const BenchMeasurement flat{BenchTool::Line, {500, 10}, {100, 10}};
    const BenchMeasurement box{BenchTool::Box, {400, 300}, {100, 100}};
    const BenchMeasurement spacing{BenchTool::Spacing, {50, 50}, {350, 250}};
    struct Case {
        const char* name;
        std::vector<BenchMeasurement> measurements;
        const ReadingFormat& format;
        std::string text;
    };
    // The slanted line is 240 by 180, so its length is 300. It goes down the screen, so θ is
    // negative. The level line gives its length alone. A backwards box still reads a positive W
    // and H. In centimetres, 300 px is 75 mm, shown as 7,5, and the separator also applies to the
    // angle.
    const Case cases[] = {
        {"nothing", {}, pixels, ""},
        {"a slanted line", {slanted}, pixels,
         "300 px\n\u0394x=240 px, \u0394y=180 px, \u03b8=-36.9\u00b0"},
        {"a level line", {flat}, pixels, "400 px"},
        {"a box dragged backwards", {box}, pixels, "W=300 px, H=200 px"},
        {"all of them", {slanted, flat, box, spacing}, pixels,
         "300 px\n\u0394x=240 px, \u0394y=180 px, \u03b8=-36.9\u00b0\n\n400 px\n\n"
         "W=300 px, H=200 px\n\nW=300 px, H=200 px"},
        {"in centimetres with a comma", {slanted, spacing}, centimetres,
         "7,5 cm\n\u0394x=6,0 cm, \u0394y=4,5 cm, \u03b8=-36,9\u00b0\n\nW=7,5 cm, H=5,0 cm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MeasurementsReading(c.measurements, c.format), c.text);
    }
}

} // namespace

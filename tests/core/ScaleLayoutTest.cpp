/*
 * Tests LayoutScale, which turns a ruler's orientation, unit, client size and screen calibration
 * into a flat list of drawing items: ticks and labels on both long edges, then six grip lines.
 * Text is measured through a supplied TextMeasure, here a fixed 7 pixels a character and 16 high,
 * so label positions can be worked out by hand. Helpers pick items by kind, edge and position. The
 * tests check tick spacing and lengths per unit, the rounding of positions, label text and
 * placement, item order, and the degenerate inputs that leave only the grips.
 */
#include "ScaleLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

constexpr int kCharWidth = 7;
constexpr int kTextHeight = 16;

// Width grows with the byte count, so a three-character label is 21 wide and halves to 10.
TextExtent FakeMeasure(std::string_view text) {
    return {kCharWidth * static_cast<int>(text.size()), kTextHeight};
}

const TextMeasure kMeasure = FakeMeasure;

constexpr auto kH = Orientation::Horizontal;
constexpr auto kV = Orientation::Vertical;
// These four units are looped over in the general tests; DesktopPixels is checked only where a
// display scale matters.
constexpr MeasurementUnit kUnits[] = {MeasurementUnit::Pixels, MeasurementUnit::Centimeters,
                                      MeasurementUnit::Inches, MeasurementUnit::Picas};

// 96 pixels per inch, 1920 pixels over 508 mm on both axes.
ScreenCalibration Standard96() {
    // 1920 / 508 gives about 3.78 pixels a millimetre, the figure behind the centimetre cases.
    return CalibrateScreen({1920, 1080, 508, 285.75, 96, 96});
}

// Overrides only the metric densities, keeping a centimetre at ten millimetres; the inch and pica
// values stay at 96 dpi.
ScreenCalibration WithMM(double mm) {
    ScreenCalibration c = Standard96();
    c.PixelsPerMMX = c.PixelsPerMMY = mm;
    c.PixelsPerCMX = c.PixelsPerCMY = mm * 10;
    return c;
}

// Overrides only the inch and pica densities, a pica being a sixth of an inch, so 96 dpi gives 16
// pixels a pica.
ScreenCalibration WithDpi(double dpi) {
    ScreenCalibration c = Standard96();
    c.PixelsPerInchX = c.PixelsPerInchY = dpi;
    c.PixelsPerPicaX = c.PixelsPerPicaY = dpi / 6;
    return c;
}

// Uses FakeMeasure and a point separator unless a test passes its own.
std::vector<ScaleItem> Layout(Orientation o, MeasurementUnit unit, int width, int height,
                              const ScreenCalibration& cal, std::string_view separator = ".") {
    return LayoutScale(o, unit, width, height, cal, kMeasure, separator);
}

// Grip lines match on kind alone, whatever their edge, so one call returns all six.
std::vector<const ScaleItem*> Select(const std::vector<ScaleItem>& items, ScaleItemKind kind,
                                     ScaleEdge edge = ScaleEdge::First) {
    std::vector<const ScaleItem*> out;
    for (const ScaleItem& item : items) {
        if (item.kind == kind && (kind == ScaleItemKind::GripLine || item.edge == edge)) {
            out.push_back(&item);
        }
    }
    return out;
}

// Returns the first match or nullptr, so tests can assert that an item is absent.
const ScaleItem* FindAt(const std::vector<ScaleItem>& items, ScaleItemKind kind, ScaleEdge edge,
                        int position) {
    for (const ScaleItem& item : items) {
        if (item.kind == kind && item.edge == edge && item.position == position) return &item;
    }
    return nullptr;
}

std::vector<int> Positions(const std::vector<const ScaleItem*>& items) {
    std::vector<int> out;
    for (const ScaleItem* item : items)
        out.push_back(item->position);
    return out;
}

// A tick (and label, if `text` is set) expected at a position on both edges.
struct TickCase {
    int position;
    int length;
    const char* text; // nullptr: no label
};

// Each case is checked on both edges: a missing tick fails, and a label must exist exactly when
// text is given.
void ExpectTicks(const std::vector<ScaleItem>& items, const std::vector<TickCase>& cases) {
    for (const TickCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position);
        for (ScaleEdge edge : {ScaleEdge::First, ScaleEdge::Second}) {
            const ScaleItem* tick = FindAt(items, ScaleItemKind::Tick, edge, c.position);
            ASSERT_NE(tick, nullptr);
            EXPECT_EQ(tick->length, c.length);
            const ScaleItem* label = FindAt(items, ScaleItemKind::Label, edge, c.position);
            if (c.text == nullptr) {
                EXPECT_EQ(label, nullptr);
            } else {
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->text, c.text);
            }
        }
    }
}

TEST(LayoutScale, PixelsTickEveryEvenPositionUpToTheEnd) {
    const auto items = Layout(kH, MeasurementUnit::Pixels, 500, 100, Standard96());
    std::vector<int> expected;
    for (int p = 0; p <= 500; p += 2)
        expected.push_back(p);
    EXPECT_EQ(Positions(Select(items, ScaleItemKind::Tick, ScaleEdge::First)), expected);
    EXPECT_EQ(Positions(Select(items, ScaleItemKind::Tick, ScaleEdge::Second)), expected);

    // Lengths follow the pixel count: 16 at 0 and at multiples of 100, 12 at other multiples of
    // 50, 8 at other multiples of 10, and 5 elsewhere. Labels come at multiples of 50 except 0.
    ExpectTicks(items, {{0, 16, nullptr},
                        {2, 5, nullptr},
                        {10, 8, nullptr},
                        {48, 5, nullptr},
                        {50, 12, "50"},
                        {100, 16, "100"},
                        {150, 12, "150"},
                        {250, 12, "250"},
                        {490, 8, nullptr},
                        {498, 5, nullptr},
                        {500, 16, "500"}});
    const auto labels = Positions(Select(items, ScaleItemKind::Label, ScaleEdge::First));
    std::vector<int> labelled;
    for (int p = 50; p <= 500; p += 50)
        labelled.push_back(p);
    EXPECT_EQ(labels, labelled);
}

// Only the scale differs from Standard96, so any change in the layout comes from it.
ScreenCalibration ScaledBy(double scale) {
    DisplayMetrics metrics{1920, 1080, 508, 285.75, 96, 96};
    metrics.scale = scale;
    return CalibrateScreen(metrics);
}

TEST(LayoutScale, DesktopPixelsAtOneHundredPercentAreThePixelScale) {
    for (Orientation o : {kH, kV}) {
        SCOPED_TRACE(static_cast<int>(o));
        const auto pixels = Layout(o, MeasurementUnit::Pixels, 500, 100, Standard96());
        const auto desktop = Layout(o, MeasurementUnit::DesktopPixels, 500, 100, Standard96());
        // At scale 1 every item, not only the ticks, must match the pixel layout in order.
        ASSERT_EQ(desktop.size(), pixels.size());
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            EXPECT_EQ(desktop[i].position, pixels[i].position);
            EXPECT_EQ(desktop[i].from, pixels[i].from);
            EXPECT_EQ(desktop[i].to, pixels[i].to);
            EXPECT_EQ(desktop[i].text, pixels[i].text);
        }
    }
}

TEST(LayoutScale, DesktopPixelsTickOnRoundedDevicePixels) {
    struct Case {
        double scale;
        int length;
        std::vector<TickCase> ticks;
        int lastTick; // device pixel of the last tick
    };
    // Desktop-pixel ticks keep the 2-pixel step but sit at the scale times the count in device
    // pixels: at 1.5, desktop pixels 2 and 4 are device pixels 3 and 6, and label 50 lies at 75.
    // At 1.75 the length 100 ends the scale at 56 desktop pixels, device pixel 98, since 58 would
    // reach 101.5.
    const Case cases[] = {
        {2, 1000, {{0, 16, nullptr}, {4, 5, nullptr}, {20, 8, nullptr}, {100, 12, "50"},
                   {200, 16, "100"}, {1000, 16, "500"}}, 1000},
        {1.5, 750, {{3, 5, nullptr}, {6, 5, nullptr}, {15, 8, nullptr}, {75, 12, "50"},
                    {150, 16, "100"}, {750, 16, "500"}}, 750},
        // 2.5 rounds to the even 2, 7.5 to 8, 62.5 to 62.
        {1.25, 626, {{2, 5, nullptr}, {5, 5, nullptr}, {8, 5, nullptr}, {62, 12, "50"},
                     {125, 16, "100"}, {625, 16, "500"}}, 625},
        {1.75, 100, {{4, 5, nullptr}, {7, 5, nullptr}, {18, 8, nullptr}, {88, 12, "50"}}, 98},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        const auto items = Layout(kH, MeasurementUnit::DesktopPixels, c.length, 100, ScaledBy(c.scale));
        ExpectTicks(items, c.ticks);
        const auto ticks = Positions(Select(items, ScaleItemKind::Tick, ScaleEdge::First));
        ASSERT_FALSE(ticks.empty());
        // For desktop pixels the last tick stays within the length: 625 in 626, and 98 in 100.
        EXPECT_EQ(ticks.back(), c.lastTick);
        // Rounding must neither reorder two ticks nor land two on the same device pixel.
        EXPECT_TRUE(std::is_sorted(ticks.begin(), ticks.end()));
        EXPECT_EQ(std::set<int>(ticks.begin(), ticks.end()).size(), ticks.size());
    }
}

// In a window that the compositor stretches, a window pixel is several device pixels: the pixel
// scale counts device pixels at their rounded window places, ticks every ten and labels every
// hundred; desktop pixels are the window's own.
TEST(LayoutScale, PixelsInAStretchedWindowCountDevicePixels) {
    struct Case {
        double factor;
        std::vector<TickCase> ticks;
        std::vector<int> labels; // window positions of the first labels
    };
    // At factor 2 a window pixel is two device pixels. A tick every 10 device pixels falls at
    // window 5, and device 50 is window 25 with an unlabelled 12-long tick. Labels show device
    // counts, so window 50 reads 100 and window 200 reads 400.
    const Case cases[] = {
        {2, {{0, 16, nullptr}, {5, 5, nullptr}, {25, 12, nullptr}, {50, 16, "100"},
             {200, 16, "400"}}, {50, 100, 150}},
        // 10 / 1.5 = 6.67 rounds to 7, 50 / 1.5 = 33.3 to 33.
        {1.5, {{7, 5, nullptr}, {33, 12, nullptr}, {67, 16, "100"}, {200, 16, "300"}},
         {67, 133, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        DisplayMetrics metrics{1920, 1080, 508, 285.75, 96, 96, c.factor, c.factor};
        const ScreenCalibration cal = CalibrateScreen(metrics);
        const auto items = Layout(kH, MeasurementUnit::Pixels, 200, 100, cal);
        ExpectTicks(items, c.ticks);
        const auto labels = Positions(Select(items, ScaleItemKind::Label, ScaleEdge::First));
        ASSERT_GE(labels.size(), c.labels.size());
        EXPECT_EQ(std::vector<int>(labels.begin(), labels.begin() + c.labels.size()), c.labels);
        const auto ticks = Positions(Select(items, ScaleItemKind::Tick, ScaleEdge::First));
        // Both factors put a tick on window pixel 200, the last one.
        EXPECT_EQ(ticks.back(), 200);
        EXPECT_EQ(std::set<int>(ticks.begin(), ticks.end()).size(), ticks.size());

        // Desktop pixels in the stretched window read the same as plain pixels in an unstretched
        // one, so here a desktop pixel is a window pixel.
        const auto desktop = Layout(kH, MeasurementUnit::DesktopPixels, 200, 100, cal);
        const auto plain = Layout(kH, MeasurementUnit::Pixels, 200, 100, Standard96());
        ASSERT_EQ(desktop.size(), plain.size());
        for (std::size_t i = 0; i < plain.size(); ++i)
            EXPECT_EQ(desktop[i].text, plain[i].text);
    }
}

TEST(LayoutScale, HorizontalGeometry) {
    const auto items = Layout(kH, MeasurementUnit::Pixels, 500, 100, Standard96());
    struct Case {
        ScaleItemKind kind;
        ScaleEdge edge;
        int position;
        ScalePoint from;
        ScalePoint to; // ticks only
    };
    // First-edge ticks grow down from y 0 and second-edge ticks grow up from the height, 100.
    // Labels start 16 below the edge, the longest tick's length, and centre on their tick by half
    // the text width, so "50", 14 wide, starts at 43.
    const Case cases[] = {
        {ScaleItemKind::Tick, ScaleEdge::First, 250, {250, 0}, {250, 12}},
        {ScaleItemKind::Tick, ScaleEdge::Second, 250, {250, 100}, {250, 88}},
        {ScaleItemKind::Tick, ScaleEdge::First, 2, {2, 0}, {2, 5}},
        {ScaleItemKind::Tick, ScaleEdge::Second, 2, {2, 100}, {2, 95}},
        // "250" is 21 wide: centred at 250 - 10; top 16 below the top edge, bottom at 84.
        {ScaleItemKind::Label, ScaleEdge::First, 250, {240, 16}, {}},
        {ScaleItemKind::Label, ScaleEdge::Second, 250, {240, 100 - kTextHeight - 16}, {}},
        // "500" is centred on the last tick, so its right half is outside the window.
        {ScaleItemKind::Label, ScaleEdge::First, 500, {490, 16}, {}},
        {ScaleItemKind::Label, ScaleEdge::First, 50, {43, 16}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "position " << c.position << " edge " << static_cast<int>(c.edge));
        const ScaleItem* item = FindAt(items, c.kind, c.edge, c.position);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->from, c.from);
        if (c.kind == ScaleItemKind::Tick) EXPECT_EQ(item->to, c.to);
    }
    for (const ScaleItem* label : Select(items, ScaleItemKind::Label, ScaleEdge::Second)) {
        // Every second-edge label ends at 100 - 16 = 84, the longest tick's inner end, whatever
        // its text.
        EXPECT_EQ(label->from.y + kTextHeight, 84);
    }
}

TEST(LayoutScale, VerticalGeometry) {
    // Client width 100 is the depth; the scale runs down 500 pixels.
    const auto items = Layout(kV, MeasurementUnit::Pixels, 100, 500, Standard96());
    // Vertically the ticks run across x: the first edge starts at x 0 and the second at the depth,
    // 100. Position 200 is a multiple of 100, so its tick is 16 long.
    const ScaleItem* first = FindAt(items, ScaleItemKind::Tick, ScaleEdge::First, 200);
    const ScaleItem* second = FindAt(items, ScaleItemKind::Tick, ScaleEdge::Second, 200);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->from, (ScalePoint{0, 200}));
    EXPECT_EQ(first->to, (ScalePoint{16, 200}));
    EXPECT_EQ(second->from, (ScalePoint{100, 200}));
    EXPECT_EQ(second->to, (ScalePoint{84, 200}));

    const auto left = Select(items, ScaleItemKind::Label, ScaleEdge::First);
    const auto right = Select(items, ScaleItemKind::Label, ScaleEdge::Second);
    // Labels at 50, 100, ..., 500 give ten per edge.
    ASSERT_EQ(left.size(), 10u);
    ASSERT_EQ(right.size(), 10u);
    for (std::size_t i = 0; i < left.size(); ++i) {
        SCOPED_TRACE(left[i]->text);
        const int width = FakeMeasure(left[i]->text).width;
        // First-edge labels start at x 16 and second-edge labels end at x 84, so each side stays
        // clear of the longest tick.
        EXPECT_EQ(left[i]->from.x, 16);
        EXPECT_EQ(right[i]->from.x + width, 84);
        // Height 16 centres the text 8 above its tick: the label at y = 200 has its top at 192.
        EXPECT_EQ(left[i]->from.y, left[i]->position - 8);
        EXPECT_EQ(right[i]->from.y, right[i]->position - 8);
    }
    EXPECT_EQ(FindAt(items, ScaleItemKind::Label, ScaleEdge::First, 200)->from.y, 192);
}

TEST(LayoutScale, OddTextSizesHalveTowardZero) {
    // A 3-character label is 21 wide and, with an odd height, 15 high: both halve to 10 and 7.
    const TextMeasure measure = [](std::string_view text) {
        return TextExtent{7 * static_cast<int>(text.size()), 15};
    };
    const auto h = LayoutScale(kH, MeasurementUnit::Pixels, 300, 100, Standard96(), measure);
    const auto v = LayoutScale(kV, MeasurementUnit::Pixels, 100, 300, Standard96(), measure);
    // Horizontal: 200 - 21 / 2 = 190 and 100 - 15 - 16 = 69. Vertical: 200 - 15 / 2 = 193 and 84 -
    // 21 = 63.
    EXPECT_EQ(FindAt(h, ScaleItemKind::Label, ScaleEdge::First, 200)->from, (ScalePoint{190, 16}));
    EXPECT_EQ(FindAt(h, ScaleItemKind::Label, ScaleEdge::Second, 200)->from, (ScalePoint{190, 69}));
    EXPECT_EQ(FindAt(v, ScaleItemKind::Label, ScaleEdge::First, 200)->from, (ScalePoint{16, 193}));
    EXPECT_EQ(FindAt(v, ScaleItemKind::Label, ScaleEdge::Second, 200)->from, (ScalePoint{63, 193}));
}

TEST(LayoutScale, IndexZeroHasTwoLongTicksAndNoLabel) {
    for (Orientation o : {kH, kV}) {
        for (MeasurementUnit unit : kUnits) {
            SCOPED_TRACE(testing::Message() << "orientation " << static_cast<int>(o) << " unit "
                                            << static_cast<int>(unit));
            const auto items = Layout(o, unit, 500, 500, Standard96());
            ASSERT_GE(items.size(), 3u);
            // For every orientation and unit here, the first two items are the zero ticks on both
            // edges at the full length 16. The third item is already at another position, so index
            // 0 gets no label.
            EXPECT_EQ(items[0].kind, ScaleItemKind::Tick);
            EXPECT_EQ(items[0].edge, ScaleEdge::First);
            EXPECT_EQ(items[0].position, 0);
            EXPECT_EQ(items[0].length, 16);
            EXPECT_EQ(items[1].kind, ScaleItemKind::Tick);
            EXPECT_EQ(items[1].edge, ScaleEdge::Second);
            EXPECT_EQ(items[1].position, 0);
            EXPECT_EQ(items[1].length, 16);
            EXPECT_NE(items[2].position, 0);
        }
    }
}

TEST(LayoutScale, InchesAt96Dpi) {
    const auto items = Layout(kH, MeasurementUnit::Inches, 500, 100, WithDpi(96));
    // Ticks come every eighth inch, 96 / 8 = 12 pixels. The count is rounded rather than
    // truncated, so the last tick, at 42 * 12 = 504, lies four pixels past the 500-pixel length.
    const auto ticks = Positions(Select(items, ScaleItemKind::Tick));
    ASSERT_EQ(ticks.size(), 43u); // n = 41.67 rounded = 42
    for (std::size_t i = 0; i < ticks.size(); ++i)
        EXPECT_EQ(ticks[i], 12 * static_cast<int>(i));
    EXPECT_EQ(ticks.back(), 504);
    // Eighths get 8, half inches 12 with a label, and whole inches 16 with a one-decimal label.
    // 504 is 5.25 inches, hence 8 and no label.
    ExpectTicks(items, {{12, 8, nullptr},
                        {36, 8, nullptr},
                        {48, 12, "0.5"},
                        {96, 16, "1.0"},
                        {144, 12, "1.5"},
                        {480, 16, "5.0"},
                        {504, 8, nullptr}});
    // Ten labels: 0.5 through 5.0 on both edges together count as ten per edge call with the
    // default First filter.
    EXPECT_EQ(Select(items, ScaleItemKind::Label).size(), 10u);
}

TEST(LayoutScale, InchPositionsTruncate) {
    // 110 dpi: an eighth is 13.75 pixels.
    const auto items = Layout(kH, MeasurementUnit::Inches, 500, 100, WithDpi(110));
    const auto ticks = Positions(Select(items, ScaleItemKind::Tick));
    ASSERT_GT(ticks.size(), 8u);
    // 13.75 truncates to 13 where rounding would give 14.
    EXPECT_EQ(ticks[1], 13);
    EXPECT_EQ(ticks[3], 41); // 41.25
    ExpectTicks(items, {{55, 12, "0.5"}, {110, 16, "1.0"}, {165, 12, "1.5"}});
}

TEST(LayoutScale, InchLabelsShowTheTruncatedPosition) {
    // 97 dpi: index 4 lies at 48 (48.5 truncated), which is 0.495 inch and still reads 0.5;
    // index 36 lies at 436 (436.5 truncated), 4.495 inch, reading 4.5.
    const auto items = Layout(kH, MeasurementUnit::Inches, 500, 100, WithDpi(97));
    // Labels therefore read the rounded inch value of the truncated pixel, not of the nominal
    // index.
    ExpectTicks(items, {{48, 12, "0.5"}, {97, 16, "1.0"}, {436, 12, "4.5"}});
}

TEST(LayoutScale, CentimetrePositionsRoundHalfEven) {
    const auto items = Layout(kH, MeasurementUnit::Centimeters, 100, 100, WithMM(3.5));
    const auto ticks = Positions(Select(items, ScaleItemKind::Tick));
    ASSERT_GE(ticks.size(), 6u);
    // Index 1 is 3.5 and rounds to 4, index 3 is 10.5 and rounds to 10, and index 5 is 17.5 and
    // rounds to 18: ties go to the even pixel.
    EXPECT_EQ(std::vector<int>(ticks.begin(), ticks.begin() + 6),
              (std::vector<int>{0, 4, 7, 10, 14, 18}));
    // Millimetres get 5, five millimetres 8, and whole centimetres 16 with the centimetre count as
    // label.
    ExpectTicks(items, {{4, 5, nullptr}, {18, 8, nullptr}, {35, 16, "1"}, {70, 16, "2"}});
}

TEST(LayoutScale, CentimetresOverReportedSize) {
    // 1920 px over 508 mm, width 500: n = 132.29 rounded = 132.
    const auto items = Layout(kH, MeasurementUnit::Centimeters, 500, 100, Standard96());
    const auto ticks = Select(items, ScaleItemKind::Tick);
    ASSERT_EQ(ticks.size(), 133u);
    // 132 mm at 3.78 px/mm is 498.9, which rounds to 499: a plain millimetre tick with no label.
    EXPECT_EQ(ticks.back()->position, 499);
    EXPECT_EQ(ticks.back()->length, 5);
    EXPECT_EQ(FindAt(items, ScaleItemKind::Label, ScaleEdge::First, 499), nullptr);

    std::vector<std::string> texts;
    for (const ScaleItem* label : Select(items, ScaleItemKind::Label))
        texts.push_back(label->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
                                               "11", "12", "13"}));
    // 19, 38 and 491 are 5, 10 and 130 mm at 1920 / 508 pixels a millimetre (18.9, 37.8 and
    // 491.3), rounded.
    ExpectTicks(items, {{19, 8, nullptr}, {38, 16, "1"}, {57, 8, nullptr}, {491, 16, "13"}});
}

TEST(LayoutScale, PicasAt96Dpi) {
    const auto items = Layout(kH, MeasurementUnit::Picas, 500, 100, WithDpi(96));
    // Ticks come every pica, 16 pixels. Plain picas are 8 long, every fifth is 12 with a label,
    // and every tenth is 16 with a label; 496 is pica 31, the last.
    ExpectTicks(
        items,
        {{16, 8, nullptr}, {80, 12, "5"}, {160, 16, "10"}, {240, 12, "15"}, {496, 8, nullptr}});
    EXPECT_EQ(Select(items, ScaleItemKind::Tick).size(), 32u); // 31.25 rounded = 31
}

TEST(LayoutScale, EachOrientationUsesItsOwnAxis) {
    // X and Y differ in every unit; the vertical scale must equal a horizontal one laid out
    // with the Y values put in X.
    ScreenCalibration cal;
    // Every X value differs from its Y value, so a layout that reads the wrong axis shows up.
    cal.PixelsPerMMX = 4;
    cal.PixelsPerMMY = 3.5;
    cal.PixelsPerCMX = 40;
    cal.PixelsPerCMY = 35;
    cal.PixelsPerInchX = 120;
    cal.PixelsPerInchY = 96;
    cal.PixelsPerPicaX = 20;
    cal.PixelsPerPicaY = 16;
    ScreenCalibration swapped = cal;
    std::swap(swapped.PixelsPerMMX, swapped.PixelsPerMMY);
    std::swap(swapped.PixelsPerCMX, swapped.PixelsPerCMY);
    std::swap(swapped.PixelsPerInchX, swapped.PixelsPerInchY);
    std::swap(swapped.PixelsPerPicaX, swapped.PixelsPerPicaY);

    for (MeasurementUnit unit :
         {MeasurementUnit::Centimeters, MeasurementUnit::Inches, MeasurementUnit::Picas}) {
        SCOPED_TRACE(static_cast<int>(unit));
        const auto vertical = Layout(kV, unit, 100, 600, cal);
        const auto horizontal = Layout(kH, unit, 600, 100, cal);
        const auto horizontalFromY = Layout(kH, unit, 600, 100, swapped);
        const auto verticalPositions = Positions(Select(vertical, ScaleItemKind::Tick));
        // For each of the three calibrated units, the vertical scale must match the horizontal one
        // built from the swapped values and differ from the unswapped one.
        EXPECT_EQ(verticalPositions, Positions(Select(horizontalFromY, ScaleItemKind::Tick)));
        EXPECT_NE(verticalPositions, Positions(Select(horizontal, ScaleItemKind::Tick)));
    }
    // Index 3 at 3.5 px/mm is 10.5, rounded to 10; at 4 px/mm it is 12.
    EXPECT_EQ(Positions(Select(Layout(kV, MeasurementUnit::Centimeters, 100, 600, cal),
                               ScaleItemKind::Tick))[3],
              10);
    EXPECT_EQ(Positions(Select(Layout(kH, MeasurementUnit::Centimeters, 600, 100, cal),
                               ScaleItemKind::Tick))[3],
              12);
}

TEST(LayoutScale, GripLines) {
    struct Case {
        const char* name;
        Orientation orientation;
        int width;
        int height;
        ScalePoint from[6];
        ScalePoint to[6];
    };
    // M is half the depth, divided toward zero. Three short lines stand 6, 8 and 10 pixels in from
    // each end, running from M + 2, M + 3 and M + 4 to M - 2, M - 3 and M - 4, so the innermost
    // line is the longest. The far end mirrors the near one at the length minus 6, 8 and 10.
    const Case cases[] = {
        {"horizontal 500 x 100: M = 50",
         kH,
         500,
         100,
         {{6, 52}, {8, 53}, {10, 54}, {494, 52}, {492, 53}, {490, 54}},
         {{6, 48}, {8, 47}, {10, 46}, {494, 48}, {492, 47}, {490, 46}}},
        {"horizontal 300 x 101: M = 50",
         kH,
         300,
         101,
         {{6, 52}, {8, 53}, {10, 54}, {294, 52}, {292, 53}, {290, 54}},
         {{6, 48}, {8, 47}, {10, 46}, {294, 48}, {292, 47}, {290, 46}}},
        {"vertical 100 x 300",
         kV,
         100,
         300,
         {{52, 6}, {53, 8}, {54, 10}, {52, 294}, {53, 292}, {54, 290}},
         {{48, 6}, {47, 8}, {46, 10}, {48, 294}, {47, 292}, {46, 290}}},
        {"vertical with negative odd depth: M = -50 (toward zero)",
         kV,
         -101,
         300,
         {{-48, 6}, {-47, 8}, {-46, 10}, {-48, 294}, {-47, 292}, {-46, 290}},
         {{-52, 6}, {-53, 8}, {-54, 10}, {-52, 294}, {-53, 292}, {-54, 290}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto items =
            Layout(c.orientation, MeasurementUnit::Pixels, c.width, c.height, Standard96());
        const auto grips = Select(items, ScaleItemKind::GripLine);
        // There are exactly six grips, the near-end three first.
        ASSERT_EQ(grips.size(), 6u);
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(grips[k]->from, c.from[k]);
            EXPECT_EQ(grips[k]->to, c.to[k]);
        }
    }
}

TEST(LayoutScale, ItemOrder) {
    // For each index: first-edge tick, its label, second-edge tick, its label; then six grips.
    for (Orientation o : {kH, kV}) {
        for (MeasurementUnit unit : kUnits) {
            SCOPED_TRACE(testing::Message() << "orientation " << static_cast<int>(o) << " unit "
                                            << static_cast<int>(unit));
            // A length of 700 gives every unit at least one label, so the label branches below are
            // exercised.
            const auto items = Layout(o, unit, 700, 700, Standard96());
            ASSERT_GT(items.size(), 6u);
            std::size_t i = 0;
            int previous = -1;
            std::size_t labelled = 0;
            while (i < items.size() && items[i].kind == ScaleItemKind::Tick) {
                const ScaleItem& firstTick = items[i++];
                EXPECT_EQ(firstTick.edge, ScaleEdge::First);
                // Positions never decrease from one index to the next.
                EXPECT_GE(firstTick.position, previous);
                previous = firstTick.position;
                ASSERT_LT(i, items.size());
                const bool hasLabel = items[i].kind == ScaleItemKind::Label;
                if (hasLabel) {
                    EXPECT_EQ(items[i].edge, ScaleEdge::First);
                    EXPECT_EQ(items[i].position, firstTick.position);
                    ++i;
                    ++labelled;
                }
                ASSERT_LT(i, items.size());
                EXPECT_EQ(items[i].kind, ScaleItemKind::Tick);
                EXPECT_EQ(items[i].edge, ScaleEdge::Second);
                EXPECT_EQ(items[i].position, firstTick.position);
                // Both edges of one index share the same tick length.
                EXPECT_EQ(items[i].length, firstTick.length);
                ++i;
                if (hasLabel) {
                    ASSERT_LT(i, items.size());
                    EXPECT_EQ(items[i].kind, ScaleItemKind::Label);
                    EXPECT_EQ(items[i].edge, ScaleEdge::Second);
                    EXPECT_EQ(items[i].position, firstTick.position);
                    ++i;
                }
            }
            EXPECT_GT(labelled, 0u);
            // All tick and label groups come before the grips, and exactly six grips close the
            // list.
            ASSERT_EQ(items.size() - i, 6u);
            for (; i < items.size(); ++i)
                EXPECT_EQ(items[i].kind, ScaleItemKind::GripLine);
        }
    }
}

TEST(LayoutScale, LengthZeroHasOnlyIndexZero) {
    for (Orientation o : {kH, kV}) {
        for (MeasurementUnit unit : kUnits) {
            SCOPED_TRACE(testing::Message() << "orientation " << static_cast<int>(o) << " unit "
                                            << static_cast<int>(unit));
            const auto items = o == kH ? Layout(o, unit, 0, 100, Standard96())
                                       : Layout(o, unit, 100, 0, Standard96());
            // A zero length still lays out index 0 on both edges plus the six grips, eight items
            // in all.
            ASSERT_EQ(items.size(), 8u);
            EXPECT_EQ(Select(items, ScaleItemKind::Tick, ScaleEdge::First).size(), 1u);
            EXPECT_EQ(Select(items, ScaleItemKind::Tick, ScaleEdge::Second).size(), 1u);
            EXPECT_EQ(items[0].position, 0);
            EXPECT_EQ(items[1].position, 0);
            EXPECT_EQ(Select(items, ScaleItemKind::GripLine).size(), 6u);
        }
    }
}

TEST(LayoutScale, DegenerateInputsGiveOnlyGrips) {
    struct Case {
        const char* name;
        Orientation orientation;
        MeasurementUnit unit;
        int width;
        int height;
        ScreenCalibration calibration;
    };
    // Out-of-range units, negative lengths down to INT_MIN, and zero or negative calibration all
    // drop every tick and label but keep the six grips.
    const Case cases[] = {
        {"unit 5", kH, static_cast<MeasurementUnit>(5), 500, 100, Standard96()},
        {"unit 255 vertical", kV, static_cast<MeasurementUnit>(255), 100, 500, Standard96()},
        {"negative length, pixels", kH, MeasurementUnit::Pixels, -10, 100, Standard96()},
        {"negative length, cm", kH, MeasurementUnit::Centimeters, -10, 100, Standard96()},
        {"negative length, inches", kV, MeasurementUnit::Inches, 100, -10, Standard96()},
        {"negative length, picas", kV, MeasurementUnit::Picas, 100, -10, Standard96()},
        {"negative length, desktop pixels", kH, MeasurementUnit::DesktopPixels, -10, 100,
         ScaledBy(2)},
        {"most negative length", kH, MeasurementUnit::Centimeters, INT_MIN, 100, Standard96()},
        {"uncalibrated cm", kH, MeasurementUnit::Centimeters, 500, 100, ScreenCalibration{}},
        {"uncalibrated inches", kV, MeasurementUnit::Inches, 100, 500, ScreenCalibration{}},
        {"uncalibrated picas", kH, MeasurementUnit::Picas, 500, 100, ScreenCalibration{}},
        {"negative calibration", kH, MeasurementUnit::Centimeters, 500, 100, WithMM(-3.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto items = Layout(c.orientation, c.unit, c.width, c.height, c.calibration);
        EXPECT_EQ(items.size(), 6u);
        EXPECT_EQ(Select(items, ScaleItemKind::GripLine).size(), 6u);
    }
}

TEST(LayoutScale, StrayOrientationLaysOutNothing) {
    // The vector starts with three items to show that the output overload clears it. An
    // orientation outside the two known values then adds nothing, not even grips.
    std::vector<ScaleItem> items(3);
    LayoutScale(static_cast<Orientation>(2), MeasurementUnit::Pixels, 500, 100, Standard96(),
                kMeasure, items);
    EXPECT_TRUE(items.empty());
}

TEST(LayoutScale, ExtremeSizesStayInRange) {
    // A huge depth with a tall text must not overflow into positive coordinates.
    const TextMeasure tall = [](std::string_view) { return TextExtent{INT_MAX, INT_MAX}; };
    const auto items = LayoutScale(kH, MeasurementUnit::Pixels, 100, INT_MIN, Standard96(), tall);
    const ScaleItem* label = FindAt(items, ScaleItemKind::Label, ScaleEdge::Second, 100);
    ASSERT_NE(label, nullptr);
    // The second-edge label top and tick end both land exactly on INT_MIN after the tick length
    // and text height are taken away, instead of wrapping to a large positive value.
    EXPECT_EQ(label->from.y, INT_MIN);
    const ScaleItem* tick = FindAt(items, ScaleItemKind::Tick, ScaleEdge::Second, 100);
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->to.y, INT_MIN);
}

TEST(LayoutScale, DecimalSeparatorInInchLabels) {
    const auto items = Layout(kH, MeasurementUnit::Inches, 300, 100, WithDpi(96), ",");
    // Half and whole inches carry the given separator in place of the point.
    ExpectTicks(items, {{48, 12, "0,5"}, {96, 16, "1,0"}, {144, 12, "1,5"}, {288, 16, "3,0"}});
    // Whole numbers of the other units carry no separator.
    const auto cm = Layout(kH, MeasurementUnit::Centimeters, 300, 100, Standard96(), ",");
    ExpectTicks(cm, {{38, 16, "1"}});
}

TEST(LayoutScale, OnlyLabelsAreMeasured) {
    for (MeasurementUnit unit : kUnits) {
        SCOPED_TRACE(static_cast<int>(unit));
        std::set<std::string> measured;
        // Records every text passed to the measure function.
        const TextMeasure recording = [&measured](std::string_view text) {
            measured.emplace(text);
            return FakeMeasure(text);
        };
        const auto items = LayoutScale(kH, unit, 1000, 100, Standard96(), recording);
        std::set<std::string> labels;
        for (const ScaleItem* label : Select(items, ScaleItemKind::Label)) {
            labels.insert(label->text);
        }
        EXPECT_FALSE(labels.empty());
        // The recorded set equals the label texts, so ticks and grips never trigger a measurement
        // and every label is measured.
        EXPECT_EQ(measured, labels);
    }
}

TEST(LayoutScale, ReusedVectorHoldsOnlyTheNewLayout) {
    std::vector<ScaleItem> items;
    // The long horizontal pixel layout first fills the vector with many more items than the short
    // vertical inch layout that follows.
    LayoutScale(kH, MeasurementUnit::Pixels, 1000, 100, Standard96(), kMeasure, items);
    LayoutScale(kV, MeasurementUnit::Inches, 100, 300, Standard96(), kMeasure, items);
    const auto fresh = Layout(kV, MeasurementUnit::Inches, 100, 300, Standard96());
    // The second call must leave the same items as a fresh call, with nothing left over from the
    // first.
    ASSERT_EQ(items.size(), fresh.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].kind, fresh[i].kind);
        EXPECT_EQ(items[i].edge, fresh[i].edge);
        EXPECT_EQ(items[i].position, fresh[i].position);
        EXPECT_EQ(items[i].length, fresh[i].length);
        EXPECT_EQ(items[i].from, fresh[i].from);
        EXPECT_EQ(items[i].to, fresh[i].to);
        EXPECT_EQ(items[i].text, fresh[i].text);
    }
}

} // namespace

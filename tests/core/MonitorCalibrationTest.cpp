/*
 * Tests the monitor-calibration helpers. These cover the settings key built from a connector name
 * and pixel size, the text form of a physical size in millimetres and its strict parser, and the
 * physical size worked out from a bar of known pixel length matched to an object of known
 * millimetre length.
 */
#include "MonitorCalibration.h"

#include <gtest/gtest.h>

namespace {

TEST(MonitorCalibrationKey, IsTheNameAndSizeWithAnyCharacterAnOptionsKeyCannotHoldReplaced) {
    EXPECT_EQ(MonitorCalibrationKey("DP-1", 1920, 1080), "DP-1@1920x1080");
    EXPECT_EQ(MonitorCalibrationKey("HDMI-A-0", 3840, 2160), "HDMI-A-0@3840x2160");
    EXPECT_EQ(MonitorCalibrationKey("", 1280, 1024), "@1280x1024");
    // Each byte outside the kept set becomes its own underscore, so the two trailing high bytes
    // give two. The nine characters [, =, ], space, semicolon, CR, LF and those two bytes make the
    // nine underscores around a, b and c.
    EXPECT_EQ(MonitorCalibrationKey("[a=b] c;\r\n\xC3\xA9", 800, 600), "_a_b__c_____@800x600");
}

TEST(PhysicalSize, IsWrittenWithThreeDecimalsAndReadBack) {
    const PhysicalSize size{483.3878, 271.90625};
    // Both values round to three places: 483.3878 gives 483.388 and 271.90625 gives 271.906.
    EXPECT_EQ(FormatPhysicalSize(size), "483.388x271.906");
    const auto back = ParsePhysicalSize(FormatPhysicalSize(size));
    ASSERT_TRUE(back);
    EXPECT_DOUBLE_EQ(back->widthMM, 483.388);
    EXPECT_DOUBLE_EQ(back->heightMM, 271.906);
}

TEST(PhysicalSize, DamagedTextGivesNoneSoTheReportedSizeHolds) {
    // The parser refuses any stray space, exponent, hexadecimal float, comma, third field, zero,
    // negative, non-finite or oversized value. The last good case shows that a fraction is
    // accepted.
    const char* const damaged[] = {
        "",          "x",       "508",      "508x",     "x286",      "508x286x1",
        "508,0x286", "0x286",   "508x-286", "nanx286",  "infx286",   " 508x286",
        "508x286 ",  "1e3x286", "0x0",      "200000x1", "508 x 286", "0x1p3x2",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParsePhysicalSize(text));
    }
    EXPECT_EQ(ParsePhysicalSize("508x285.75"), (PhysicalSize{508, 285.75}));
}

TEST(CalibratedSize, MakesTheBarAsLongAsTheObjectWithSquarePixels) {
    struct Case {
        int width, height, bar;
        double length;
        std::optional<PhysicalSize> size;
    };
    // The first case is 85.60 mm over 428 px, 0.2 mm a pixel, so 1920 x 1080 becomes 384 x 216 mm.
    // A zero bar, a zero or negative length, a zero width, or a result as large as 1000 x 100000
    // mm gives nothing.
    const Case cases[] = {
        {1920, 1080, 428, 85.60, PhysicalSize{384, 216}}, // 0.2 mm a pixel
        {1000, 500, 400, 100, PhysicalSize{250, 125}},
        {1000, 500, 0, 100, std::nullopt},
        {1000, 500, 400, 0, std::nullopt},
        {1000, 500, 400, -5, std::nullopt},
        {1000, 500, 1, 100000, std::nullopt},
        {0, 500, 400, 100, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bar << " px = " << c.length << " mm");
        const auto size = CalibratedSize(c.width, c.height, c.bar, c.length);
        ASSERT_EQ(size.has_value(), c.size.has_value());
        if (!size) continue;
        EXPECT_NEAR(size->widthMM, c.size->widthMM, 1e-9);
        EXPECT_NEAR(size->heightMM, c.size->heightMM, 1e-9);
    }
}

} // namespace

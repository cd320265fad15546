// A window's picture put on a cover at the monitor's own pixels: blocks of the window's pixels,
// and the fine picture wherever the window still shows its base picture.
#include "DeviceMirror.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// A picture from rows of letters, each letter one colour.
QImage Picture(std::initializer_list<const char*> rows) {
    const int width = int(std::strlen(*rows.begin()));
    QImage picture(width, int(rows.size()), QImage::Format_RGB32);
    int y = 0;
    for (const char* row : rows) {
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, 0xFF000000u | QRgb(row[x]));
        ++y;
    }
    return picture;
}

std::string Letters(const QImage& picture) {
    std::string text;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) text += char(picture.pixel(x, y) & 0xFF);
        text += '\n';
    }
    return text;
}

struct MirrorCase {
    const char* name;
    QImage window, base, fine;
    QRect rect;
    const char* cover;
};

TEST(DeviceMirrorTest, BlocksOfTheWindowAndTheFinePictureWhereTheBaseShows) {
    // At 1.5 the window's pixels alternate between blocks of one and two monitor pixels.
    const QImage window = Picture({"aBcD", "eFgH"});
    const QImage base = Picture({"axcy", "exgy"});
    const QImage fine = Picture({"123456", "789012", "345678"});
    const MirrorCase cases[] = {
        {"whole, with a base", window, base, fine, QRect(0, 0, 4, 2),
         "1BB4DD\n"
         "7FF0HH\n"
         "3FF6HH\n"},
        {"whole, without a base", window, {}, {}, QRect(0, 0, 4, 2),
         "aBBcDD\n"
         "eFFgHH\n"
         "eFFgHH\n"},
        {"one pixel, clipped to the window", window, base, fine, QRect(3, 1, 5, 5),
         "......\n"
         "....HH\n"
         "....HH\n"},
        {"a base of another size counts for nothing", window, Picture({"aB", "eF"}), fine,
         QRect(0, 0, 2, 1),
         "aBB...\n"
         "......\n"
         "......\n"},
    };
    for (const MirrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        QImage cover(6, 3, QImage::Format_RGB32);
        cover.fill(0xFF000000u | QRgb('.'));
        MirrorAtDevicePixels(c.window, c.base, c.fine, c.rect, cover);
        EXPECT_EQ(Letters(cover), c.cover);
    }
}

} // namespace

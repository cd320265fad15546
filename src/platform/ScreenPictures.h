// Pictures of the monitors taken by the compositor, and the one mapping between their pixels and
// the X screen's coordinates. A monitor at scale 2 gives a picture with twice the pixels of its
// area each way; the program measures in X pixels, so each X pixel reads one picture pixel.
#pragma once

#include <QImage>
#include <QRect>
#include <vector>

struct MonitorPicture {
    // Where the monitor stands, in X screen coordinates.
    QRect Area;
    // What it showed, in the compositor's pixels (Format_RGB32).
    QImage Picture;
};

// Bounds that no monitor goes beyond: X's coordinates are 16 bits, and no compositor places an
// output a million pixels away. Inside them, sums and differences of places and sides cannot
// overflow, whatever a compositor or portal claimed.
inline constexpr int MaxMonitorPlace = 1 << 20;
inline constexpr int MaxMonitorSide = 1 << 16;

// Whether `area` can be a monitor's: not empty, its place and size within the bounds above.
bool PlausibleMonitorArea(const QRect& area);
// A monitor's area from the place and size a compositor or portal reported, or an empty
// rectangle when no monitor can have them; nothing is added up before that is known.
QRect ReportedMonitorArea(QPoint place, QSize size);

// The picture pixel that shows the X pixel `x` of a monitor `areaSide` pixels long whose picture
// is `pictureSide` pixels long: the first of the block of picture pixels that the X pixel covers.
inline int PicturePixel(int x, int areaSide, int pictureSide) {
    return int((long long)x * pictureSide / areaSide);
}

// The block of picture pixels that shows `part` (coordinates within the monitor) of a monitor
// `areaSize` X pixels large whose picture is `pictureSize` pixels large.
inline QRect PicturePixels(const QRect& part, QSize areaSize, QSize pictureSize) {
    const QPoint from(PicturePixel(part.left(), areaSize.width(), pictureSize.width()),
                      PicturePixel(part.top(), areaSize.height(), pictureSize.height()));
    const QPoint to(PicturePixel(part.right() + 1, areaSize.width(), pictureSize.width()),
                    PicturePixel(part.bottom() + 1, areaSize.height(), pictureSize.height()));
    return QRect(from, QSize(to.x() - from.x(), to.y() - from.y()));
}

// Where `monitor` holds all of `area` (X screen coordinates) with more pixels than X has: the
// block of its picture's pixels that shows the area, and those pixels. Empty and null otherwise.
QRect FinerPixels(const MonitorPicture& monitor, const QRect& area);
QImage FinerPicture(const MonitorPicture& monitor, const QRect& area);

// Copies `area` (X screen coordinates) from the monitors' pictures into `target` with the area's
// top-left at `at`. Pixels that no picture shows leave the target as it was, and so does a monitor
// whose area no monitor can have.
void CopyFromPictures(const std::vector<MonitorPicture>& monitors, const QRect& area,
                      QImage& target, const QPoint& at);

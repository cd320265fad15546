// The picture file that a screenshot reply names. The reply comes from another program: its
// name is read without trusting what it leads to, and only the portal's own new picture is
// removed afterwards.
#pragma once

#include <QImage>
#include <QString>
#include <ctime>

// Now, on the clock that the kernel stamps files with: taken before the screenshot is asked for.
timespec ScreenshotAskedAt();

// The picture in the file at `path`, or a null image. Only a regular file is read (never a link,
// FIFO, device or folder, and nothing that could make the read wait). The file is removed when it
// is the screenshot a portal left for this request: it held a picture, it came into being after
// `askedAt`, and it lies where portals put screenshots (the pictures folder, the temporary or
// runtime folder, or the home folder itself).
QImage TakeScreenshotFile(const QString& path, const timespec& askedAt);

// The program's pictures (cursors, button glyphs, icon) are compiled in as XPM resources.
#pragma once

#include <QPixmap>
#include <QString>

// Reads an XPM picture; a null pixmap when it is missing or damaged. Its text is decoded as the
// code it is, not read as an image file: that would make Qt look through every image plugin at
// start-up before the first picture.
QPixmap LoadXpm(const QString& resource);

// The program's pictures (cursors, button glyphs, icon) are compiled in as XPM resources.
#pragma once

#include <QPixmap>
#include <QString>

// Reads an XPM picture; a null pixmap when it is missing or damaged. The format is named and not
// guessed: guessing makes Qt load every image plugin (and libjpeg) at start-up to ask each one.
QPixmap LoadXpm(const QString& resource);

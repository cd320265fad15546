// What the desktop's installed applications say they open.
#pragma once

#include <QStringList>

// Whether any desktop entry in the applications folders of the freedesktop base directories
// ($XDG_DATA_HOME, $XDG_DATA_DIRS) lists one of `mimeTypes` among the types it opens.
bool DesktopHasApplicationFor(const QStringList& mimeTypes);

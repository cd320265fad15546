// The faces the windows name (Tahoma, MS Sans Serif), found where the system has them.
#pragma once

#include <QFont>
#include <QString>

// A font of the family at the pixel height. Faces that fontconfig does not know are looked for
// among the TrueType files of the Windows-compatible font package; failing that, the closest sans
// face of the same pixel height is used.
QFont FindFont(const QString& family, int pixelHeight, bool bold = false);

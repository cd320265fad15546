// The faces the windows name (Tahoma, MS Sans Serif), found where the system has them.
#pragma once

#include <QFont>
#include <QString>
#include <optional>

// A font of the family at the pixel height. Faces that fontconfig does not know are looked for
// among the TrueType files of the Windows-compatible font package; failing that, the closest sans
// face of the same pixel height is used.
QFont FindFont(const QString& family, int pixelHeight, bool bold = false);

// A font looked for on its first use rather than when it is named: looking for a face starts
// fontconfig (it parses its whole configuration), which a window pays after it first shows, as
// any window that draws text does, not before.
class FoundFont {
public:
    FoundFont(QString family, int pixelHeight, bool bold = false);
    operator const QFont&() const { return Font(); }
    const QFont& Font() const;

private:
    QString family_;
    int pixelHeight_;
    bool bold_;
    mutable std::optional<QFont> font_;
};

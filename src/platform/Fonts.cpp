#include "Fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QHash>

namespace {

// Debian's fonts-wine keeps these outside fontconfig's paths.
const char* const WineFontDir = "/usr/share/wine/fonts";

void RegisterWineFonts() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    const QDir dir(QString::fromLatin1(WineFontDir));
    for (const QString& file : dir.entryList({"*.ttf"}, QDir::Files))
        QFontDatabase::addApplicationFont(dir.filePath(file));
}

bool EnsureFamily(const QString& family) {
    static QHash<QString, bool> known;
    if (auto it = known.constFind(family); it != known.constEnd()) return it.value();
    bool found = QFontDatabase::families().contains(family, Qt::CaseInsensitive);
    if (!found) {
        RegisterWineFonts();
        found = QFontDatabase::families().contains(family, Qt::CaseInsensitive);
    }
    known.insert(family, found);
    return found;
}

}  // namespace

QFont FindFont(const QString& family, int pixelHeight, bool bold) {
    QFont font(EnsureFamily(family) ? family : QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

#include "Fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QHash>
#include <QSet>

namespace {

// Debian's fonts-wine keeps these outside fontconfig's paths.
const char* const WineFontDir = "/usr/share/wine/fonts";

// Registers the package's files whose names start with `stem` ("" for all of them), each file
// once. Every registration makes fontconfig parse the whole file, a cost paid before the first
// window maps, so a face is looked for in its own files before all thirteen are registered.
void RegisterWineFonts(const QString& stem) {
    static QSet<QString> registered;
    const QDir dir(QString::fromLatin1(WineFontDir));
    for (const QString& file : dir.entryList({stem + QStringLiteral("*.ttf")}, QDir::Files)) {
        if (registered.contains(file)) continue;
        registered.insert(file);
        QFontDatabase::addApplicationFont(dir.filePath(file));
    }
}

bool HasFamily(const QString& family) {
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

bool EnsureFamily(const QString& family) {
    static QHash<QString, bool> known;
    if (auto it = known.constFind(family); it != known.constEnd()) return it.value();
    bool found = HasFamily(family);
    if (!found) {
        // "MS Sans Serif" lives in ms_sans_serif.ttf, "Tahoma" in tahoma.ttf and tahomabd.ttf.
        RegisterWineFonts(family.toLower().replace(QLatin1Char(' '), QLatin1Char('_')));
        found = HasFamily(family);
    }
    if (!found) {
        RegisterWineFonts(QString());
        found = HasFamily(family);
    }
    known.insert(family, found);
    return found;
}

} // namespace

QFont FindFont(const QString& family, int pixelHeight, bool bold) {
    QFont font(EnsureFamily(family) ? family : QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

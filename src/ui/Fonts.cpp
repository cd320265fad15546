#include "Fonts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QSet>
#include <fontconfig/fontconfig.h>
// After fontconfig.h, which it builds on.
#include <fontconfig/fcfreetype.h>

namespace {

// Debian's fonts-wine keeps these outside fontconfig's paths.
const char* const WineFontDir = "/usr/share/wine/fonts";

// Whether a font file holds a bold face. The package's bold files draw no heavier than its
// regular ones (tahomabd.ttf is a wider face of regular weight), so they are left out and Qt
// emboldens the regular face for bold text instead.
bool IsBoldFace(const QByteArray& data, const QByteArray& fileName) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return false;
    FT_Face face = nullptr;
    int weight = FC_WEIGHT_REGULAR;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data.constData()),
                           FT_Long(data.size()), 0, &face) == 0) {
        if (FcPattern* pattern = FcFreeTypeQueryFace(
                face, reinterpret_cast<const FcChar8*>(fileName.constData()), 0, nullptr)) {
            FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight);
            FcPatternDestroy(pattern);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return weight >= FC_WEIGHT_DEMIBOLD;
}

// Registers the package's files whose names start with `stem` ("" for all of them), each file
// once. A file is read once, into memory: its weight is checked there and Qt draws from that copy,
// so nothing reads it from disk again. A face is looked for in its own files before all thirteen
// are registered, as each registration makes fontconfig parse the whole face.
void RegisterWineFonts(const QString& stem) {
    static QSet<QString> registered;
    const QDir dir(QString::fromLatin1(WineFontDir));
    for (const QString& file : dir.entryList({stem + QStringLiteral("*.ttf")}, QDir::Files)) {
        if (registered.contains(file)) continue;
        registered.insert(file);
        QFile font(dir.filePath(file));
        if (!font.open(QIODevice::ReadOnly)) continue;
        const QByteArray data = font.readAll();
        if (!IsBoldFace(data, QFile::encodeName(font.fileName())))
            QFontDatabase::addApplicationFontFromData(data);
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
    QString face = EnsureFamily(family) ? family : QStringLiteral("DejaVu Sans");
    // A bitmap face with no bold style (MS Sans Serif) cannot be emboldened; its bold text takes
    // the closest outline face, Tahoma, which can.
    if (bold && !QFontDatabase::isSmoothlyScalable(face) &&
        !QFontDatabase::styles(face).contains(QStringLiteral("Bold")))
        face = EnsureFamily(QStringLiteral("Tahoma")) ? QStringLiteral("Tahoma")
                                                      : QStringLiteral("DejaVu Sans");
    QFont font(face);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

FoundFont::FoundFont(QString family, int pixelHeight, bool bold)
    : family_(std::move(family)), pixelHeight_(pixelHeight), bold_(bold) {}

const QFont& FoundFont::Font() const {
    if (!font_) font_ = FindFont(family_, pixelHeight_, bold_);
    return *font_;
}

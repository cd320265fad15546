#include "BenchPictureFile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

QString PicturesFolder() {
    // Qt reads the user's directories file; without an entry it answers ~/Pictures.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return folder.isEmpty() ? QDir::homePath() + QStringLiteral("/Pictures") : folder;
}

QString SaveNewPicture(const QImage& picture, const QString& folder, const QDateTime& when) {
    if (picture.isNull() || !QDir().mkpath(folder)) return {};
    // The name is ours alone: a fixed word, the date and time, and a number when taken.
    const QString stem =
        QStringLiteral("Measurements ") + when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    for (int n = 1; n < 1000; ++n) {
        const QString name =
            n == 1 ? stem + QStringLiteral(".png") : QStringLiteral("%1 (%2).png").arg(stem).arg(n);
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        // NewOnly fails when the name is taken, even by a file made a moment ago.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists()) continue;
            return {};
        }
        if (picture.save(&file, "PNG") && file.flush()) return path;
        file.remove();
        return {};
    }
    return {};
}

bool SavePictureAs(const QImage& picture, const QString& path) {
    // An existing file is never replaced.
    QFile file(path);
    if (picture.isNull() || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
    if (picture.save(&file, "PNG") && file.flush()) return true;
    file.remove();
    return false;
}

/*
 * Answers whether some installed application declares one of the given MIME types. It walks every
 * .desktop file under the applications folders and reads the MimeType key of each file's [Desktop
 * Entry] group. The search stops at the first match.
 */
#include "DesktopHandlers.h"

#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>

namespace {

// The MimeType list of a desktop entry's main group.
QStringList MimeTypesOf(const QString& desktopFile) {
    QFile file(desktopFile);
    if (!file.open(QIODevice::ReadOnly)) return {};
    bool mainGroup = false;
    while (!file.atEnd()) {
        // Each line is read up to 64 KiB and trimmed, so indented keys and group headers are still
        // recognised.
        const QByteArray line = file.readLine(64 * 1024).trimmed();
        if (line.startsWith('[')) {
            mainGroup = line == "[Desktop Entry]";
        } else if (mainGroup && line.startsWith("MimeType")) {
            const int equals = line.indexOf('=');
            // Keys that only begin with MimeType, or lines with no '=', are passed over; the first
            // real MimeType line of the group is the answer.
            if (equals < 0 || line.left(equals).trimmed() != "MimeType") continue;
            return QString::fromUtf8(line.mid(equals + 1)).split(u';', Qt::SkipEmptyParts);
        }
    }
    return {};
}

} // namespace

bool DesktopHasApplicationFor(const QStringList& mimeTypes) {
    const QStringList folders =
        QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (const QString& folder : folders) {
        QDirIterator entries(folder, {QStringLiteral("*.desktop")}, QDir::Files,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QStringList types = MimeTypesOf(entries.next());
            for (const QString& type : mimeTypes)
                if (types.contains(type)) return true;
        }
    }
    return false;
}

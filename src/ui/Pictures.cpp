#include "Pictures.h"

#include <QFile>
#include <QImage>
#include <vector>

namespace {

// The quoted strings of an XPM file, in order: the values line, the colours and the rows.
std::vector<QByteArray> XpmStrings(const QByteArray& text) {
    std::vector<QByteArray> strings;
    qsizetype at = 0;
    while ((at = text.indexOf('"', at)) >= 0) {
        const qsizetype end = text.indexOf('"', at + 1);
        if (end < 0) break;
        strings.push_back(text.mid(at + 1, end - at - 1));
        at = end + 1;
    }
    return strings;
}

// Whether there are as many strings as the values line names colours and rows: the toolkit's
// decoder takes that line's word for it.
bool Complete(const std::vector<QByteArray>& strings) {
    if (strings.empty()) return false;
    const QList<QByteArray> values = strings.front().simplified().split(' ');
    if (values.size() < 4) return false;
    bool heightRead = false, coloursRead = false;
    const qint64 height = values[1].toInt(&heightRead);
    const qint64 colours = values[2].toInt(&coloursRead);
    return heightRead && coloursRead && height > 0 && colours > 0 &&
           qint64(strings.size()) >= 1 + colours + height;
}

} // namespace

QPixmap LoadXpm(const QString& resource) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const std::vector<QByteArray> strings = XpmStrings(file.readAll());
    if (!Complete(strings)) return {};
    std::vector<const char*> lines;
    for (const QByteArray& string : strings)
        lines.push_back(string.constData());
    lines.push_back(nullptr);
    return QPixmap::fromImage(QImage(lines.data()));
}

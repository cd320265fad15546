#include "Pictures.h"

#include <QImageReader>

QPixmap LoadXpm(const QString& resource) {
    QImageReader reader(resource, QByteArrayLiteral("xpm"));
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

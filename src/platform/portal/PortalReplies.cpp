#include "PortalReplies.h"

#include "ScreenPictures.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QUrl>
#include <optional>

namespace {

constexpr uint MonitorSource = 1;
constexpr uint HiddenCursor = 1;

// A pair of integers, (ii) on the bus; nothing when the value is anything else.
std::optional<QPoint> IntPair(const QVariant& value) {
    if (value.userType() != qMetaTypeId<QDBusArgument>()) return std::nullopt;
    const QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("(ii)")) return std::nullopt;
    int a = 0, b = 0;
    argument.beginStructure();
    argument >> a >> b;
    argument.endStructure();
    return QPoint(a, b);
}

// A stream's place in X coordinates, or nothing when no monitor can stand there with that size.
std::optional<QRect> StreamArea(const QVariantMap& properties) {
    const QPoint position =
        IntPair(properties.value(QStringLiteral("position"))).value_or(QPoint());
    const std::optional<QPoint> size = IntPair(properties.value(QStringLiteral("size")));
    // Without a size, the frames' own size stands at the position.
    const bool sized = size && size->x() > 0 && size->y() > 0;
    const QRect area =
        ReportedMonitorArea(position, sized ? QSize(size->x(), size->y()) : QSize(1, 1));
    if (area.isEmpty()) return std::nullopt;
    return sized ? area : QRect(position, QSize());
}

} // namespace

QString ScreenshotPath(const QVariantMap& results) {
    const QVariant uri = results.value(QStringLiteral("uri"));
    if (uri.userType() != QMetaType::QString) return {};
    QUrl url(uri.toString());
    // A file of this machine only: another host's name would read as a folder of ours.
    if (url.host() == QLatin1String("localhost")) url.setHost(QString());
    const QString path =
        url.isValid() && url.isLocalFile() && url.host().isEmpty() ? url.toLocalFile() : QString();
    // "file:name" is a local file too, relative to wherever the program runs: not a reply's.
    return path.startsWith(u'/') ? path : QString();
}

QString SessionHandle(const QVariantMap& results) {
    // A string on the bus, though it names an object; some portals send an object path.
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    QString path;
    if (handle.userType() == qMetaTypeId<QDBusObjectPath>())
        path = handle.value<QDBusObjectPath>().path();
    else if (handle.userType() == QMetaType::QString)
        path = handle.toString();
    // QDBusObjectPath keeps only a valid path.
    return QDBusObjectPath(path).path().startsWith(u'/') ? path : QString();
}

QString RestoreToken(const QVariantMap& results) {
    const QVariant token = results.value(QStringLiteral("restore_token"));
    return token.userType() == QMetaType::QString ? token.toString() : QString();
}

std::vector<PipeWireStreams::Source> CastStreams(const QVariantMap& results) {
    std::vector<PipeWireStreams::Source> sources;
    const QVariant value = results.value(QStringLiteral("streams"));
    if (value.userType() != qMetaTypeId<QDBusArgument>()) return sources;
    const QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("a(ua{sv})")) return sources;
    argument.beginArray();
    while (!argument.atEnd()) {
        uint node = 0;
        QVariantMap properties;
        argument.beginStructure();
        argument >> node >> properties;
        argument.endStructure();
        if (const std::optional<QRect> area = StreamArea(properties))
            sources.push_back({node, *area});
    }
    argument.endArray();
    return sources;
}

CastOffer ReadCastOffer(const QVariantMap& properties) {
    CastOffer offer;
    offer.version = properties.value(QStringLiteral("version")).toUInt();
    const uint sources = properties.value(QStringLiteral("AvailableSourceTypes")).toUInt();
    offer.monitors = sources & MonitorSource;
    offer.hiddenCursor =
        properties.value(QStringLiteral("AvailableCursorModes")).toUInt() & HiddenCursor;
    return offer;
}

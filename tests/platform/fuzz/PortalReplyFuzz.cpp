// The desktop portal's replies as they come over the bus: a message of any signature and body
// (libdbus checks that it is well formed, as the bus does), read by Qt as the program's own
// connection reads it, then given to every reader of portal replies, whole and as each field.
// Input: one byte n, a signature of n bytes, then the body.
#include "PortalReplies.h"
#include "ScreenPictures.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServer>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QMutex>
#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>
#include <dbus/dbus.h>
#include <string>

namespace {

void Check(bool holds) {
    if (!holds) __builtin_trap();
}

void ReadAll(const QVariantMap& results) {
    const QString path = ScreenshotPath(results);
    Check(path.isEmpty() || path.startsWith(u'/'));
    const QString session = SessionHandle(results);
    Check(session.isEmpty() || session.startsWith(u'/'));
    (void)RestoreToken(results);
    for (const auto& source : CastStreams(results))
        // An area no monitor can have never gets through; an empty one stands at a sound place.
        Check(PlausibleMonitorArea(source.area) ||
              (source.area.isEmpty() &&
               PlausibleMonitorArea(QRect(source.area.topLeft(), QSize(1, 1)))));
    (void)ReadCastOffer(results);
}

const char* const Fields[] = {"uri",     "session_handle",       "restore_token",       "streams",
                              "version", "AvailableSourceTypes", "AvailableCursorModes"};

class Portal final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        for (const QVariant& argument : message.arguments()) {
            if (argument.userType() == qMetaTypeId<QDBusArgument>()) {
                const auto value = argument.value<QDBusArgument>();
                if (value.currentSignature() == QLatin1String("a{sv}"))
                    ReadAll(qdbus_cast<QVariantMap>(value));
            }
            QVariantMap each;
            for (const char* field : Fields)
                each.insert(QLatin1String(field), argument);
            ReadAll(each);
        }
        ++handled;
        return true;
    }
    std::atomic<int> handled{0};
};

void Align(std::string& out, size_t to) {
    while (out.size() % to)
        out += '\0';
}
void Uint32(std::string& out, uint32_t value) {
    Align(out, 4);
    out.append(reinterpret_cast<const char*>(&value), 4);
}
// A header field: its code, then a variant of one string-like value.
void Field(std::string& out, char code, char type, const std::string& value) {
    Align(out, 8);
    out += code;
    out += '\1';
    out += type;
    out += '\0';
    if (type == 'g') {
        out += char(value.size());
    } else {
        Uint32(out, uint32_t(value.size()));
    }
    out += value;
    out += '\0';
}

// A method call to /f with the given signature and body, expecting no reply.
std::string Message(const std::string& signature, const std::string& body) {
    std::string fields;
    // The fields start at offset 16 of the message: pad as they would be there.
    fields.assign(16, '\0');
    Field(fields, 1, 'o', "/f");
    Field(fields, 2, 's', "f.F");
    Field(fields, 3, 's', "R");
    if (!signature.empty()) Field(fields, 8, 'g', signature);
    const uint32_t length = uint32_t(fields.size() - 16);
    std::string message = "l\1\1\1";
    Uint32(message, uint32_t(body.size()));
    Uint32(message, 1);
    Uint32(message, length);
    message += fields.substr(16);
    Align(message, 8);
    return message + body;
}

struct Peer {
    QCoreApplication* app = nullptr;
    QDBusServer* server = nullptr;
    Portal portal;
    DBusConnection* client = nullptr;
    bool ready = false;
};

Peer& Connected() {
    static Peer* peer = [] {
        static int argc = 1;
        static char name[] = "portal_reply_fuzz";
        static char* argv[] = {name, nullptr};
        auto* p = new Peer;
        p->app = new QCoreApplication(argc, argv);
        static QTemporaryDir dir;
        p->server = new QDBusServer(QStringLiteral("unix:dir=") + dir.path());
        p->server->setAnonymousAuthenticationAllowed(true);
        QObject::connect(p->server, &QDBusServer::newConnection, [p](const QDBusConnection& c) {
            QDBusConnection connection(c);
            connection.registerVirtualObject(QStringLiteral("/f"), &p->portal);
            p->ready = true;
        });
        p->client =
            dbus_connection_open_private(p->server->address().toUtf8().constData(), nullptr);
        if (!p->client) std::abort();
        QElapsedTimer clock;
        clock.start();
        while (!p->ready && clock.elapsed() < 10000) {
            dbus_connection_read_write(p->client, 1);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        if (!p->ready) std::abort();
        return p;
    }();
    return *peer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Peer& peer = Connected();
    if (size < 1 || size_t(data[0]) + 1 > size) return 0;
    const std::string signature(reinterpret_cast<const char*>(data) + 1, data[0]);
    const std::string body(reinterpret_cast<const char*>(data) + 1 + data[0], size - 1 - data[0]);
    const std::string bytes = Message(signature, body);
    DBusMessage* message = dbus_message_demarshal(bytes.data(), int(bytes.size()), nullptr);
    if (!message) return 0;
    const int before = peer.portal.handled;
    dbus_connection_send(peer.client, message, nullptr);
    dbus_connection_flush(peer.client);
    dbus_message_unref(message);
    QElapsedTimer clock;
    clock.start();
    while (peer.portal.handled == before && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return 0;
}

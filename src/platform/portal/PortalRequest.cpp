/*
 * Sends calls to the desktop portal and delivers each answer once. Send makes a self-deleting
 * request object that listens for Response at the path the portal is expected to use, then makes
 * the call; if the reply names another path, it listens there instead. Finish stops listening,
 * schedules deletion and runs the callback. Call wraps Send in a local event loop with a timeout.
 * Offers and ParentWindow are blocking or plain lookups used when building calls.
 */
#include "PortalRequest.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <memory>

namespace {

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");
// A portal that does not answer a plain call in this time is taken to be absent.
constexpr int CallTimeoutMs = 5000;

// Each call counts up, so tokens differ within one run: the first ends in 1, the next in 2.
QString NextHandleToken() {
    static unsigned counter = 0;
    return QStringLiteral("tessery%1").arg(++counter);
}

// The request object's path, as the portal makes it from our unique name and the token.
QString RequestPath(const QDBusConnection& bus, const QString& token) {
    // A unique name such as ":1.42" loses its colon and has its dots replaced, giving
    // ".../request/1_42/" followed by the token.
    QString sender = bus.baseService();
    sender.remove(0, sender.startsWith(u':') ? 1 : 0).replace(u'.', u'_');
    return PortalPath + QStringLiteral("/request/") + sender + u'/' + token;
}

} // namespace

void PortalRequest::Send(const QString& interface, const QString& method, QVariantList arguments,
                         QVariantMap options, Answered answered) {
    // The request deletes itself in Finish; nothing else owns it.
    auto* request = new PortalRequest(std::move(answered));
    QDBusConnection bus = QDBusConnection::sessionBus();
    // With no bus the answer (response 2) runs before Send returns, which Call relies on by
    // checking done before starting its loop.
    if (!bus.isConnected()) return request->Finish({});
    const QString token = NextHandleToken();
    request->ListenAt(RequestPath(bus, token));
    options.insert(QStringLiteral("handle_token"), token);
    QDBusMessage call =
        QDBusMessage::createMethodCall(PortalService, PortalPath, interface, method);
    arguments.append(options);
    call.setArguments(arguments);
    // Parented to the request, the watcher goes with it if Finish runs first.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, CallTimeoutMs), request);
    connect(watcher, &QDBusPendingCallWatcher::finished, request, [request, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        // A refused or timed-out call never gets a Response, so it finishes here with response 2.
        if (reply.isError()) return request->Finish({});
        // An older portal makes its own path; its answer comes there.
        const QString path = reply.value().path();
        if (path != request->path_) request->ListenAt(path);
    });
}

void PortalRequest::ListenAt(const QString& path) {
    StopListening();
    path_ = path;
    // Only the portal's own signals count: the service name limits the sender to its owner.
    QDBusConnection::sessionBus().connect(PortalService, path_, RequestInterface,
                                          QStringLiteral("Response"), this,
                                          SLOT(Respond(uint, QVariantMap)));
}

void PortalRequest::StopListening() {
    if (path_.isEmpty()) return;
    QDBusConnection::sessionBus().disconnect(PortalService, path_, RequestInterface,
                                             QStringLiteral("Response"), this,
                                             SLOT(Respond(uint, QVariantMap)));
    path_.clear();
}

PortalAnswer PortalRequest::Call(const QString& interface, const QString& method,
                                 QVariantList arguments, QVariantMap options, int timeoutMs) {
    // Shared with the answer, which may come after the wait has given up.
    struct Wait {
        PortalAnswer answer;
        bool done = false;
        QEventLoop* loop = nullptr;
    };
    // The answer callback holds its own reference, so a late answer after Call returned still
    // finds valid memory.
    auto wait = std::make_shared<Wait>();
    Send(interface, method, std::move(arguments), std::move(options),
         [wait](const PortalAnswer& given) {
             // After a timeout done is already true, so a late answer is dropped.
             if (wait->done) return;
             wait->answer = given;
             wait->done = true;
             if (wait->loop) wait->loop->quit();
         });
    if (!wait->done) {
        QEventLoop loop;
        wait->loop = &loop;
        // The timer is parented to the loop, so it cannot fire into a loop that has gone.
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        wait->loop = nullptr;
    }
    // Too late counts as no answer.
    const PortalAnswer answer = wait->done ? wait->answer : PortalAnswer{};
    // Set even on timeout, so that the callback never writes a result nobody reads.
    wait->done = true;
    return answer;
}

void PortalRequest::Respond(uint response, const QVariantMap& results) {
    Finish({response, results});
}

void PortalRequest::Finish(const PortalAnswer& answer) {
    StopListening();
    // The caller may have stopped waiting; the answer still reaches whatever it set up.
    Answered answered = std::move(answered_);
    answered_ = nullptr;
    deleteLater();
    if (answered) answered(answer);
}

bool PortalRequest::Offers(const QString& interface) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        PortalService, PortalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get.setArguments({interface, QStringLiteral("version")});
    // Asking for a property starts the portal service if needed; any reply with a value counts as
    // offered.
    const QDBusMessage reply = bus.call(get, QDBus::Block, CallTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
}

QString PortalRequest::ParentWindow() {
    // Only X11 windows can be named this way.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return {};
    QWindow* window = QGuiApplication::focusWindow();
    if (!window)
        for (QWindow* shown : QGuiApplication::topLevelWindows())
            if (shown->isVisible() && shown->type() == Qt::Window) {
                window = shown;
                break;
            }
    // The id is written in hex: window 255 becomes "x11:ff".
    return window ? QStringLiteral("x11:%1").arg(window->winId(), 0, 16) : QString();
}

// Calls to the desktop portal (org.freedesktop.portal.Desktop on the session bus). A portal
// method answers later, with the Response signal of a request object whose path the caller can
// work out beforehand; the signal is subscribed before the call so that no answer is missed.
#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

// What a request ended with: 0 success, 1 the user said no, 2 anything else (no portal, an
// error, no answer in time).
struct PortalAnswer {
    uint response = 2;
    QVariantMap results;
};

class PortalRequest : public QObject {
    Q_OBJECT

public:
    using Answered = std::function<void(const PortalAnswer&)>;

    // Calls `method` of the portal's `interface` with `arguments` followed by `options`, to which
    // the request's handle_token is added. `answered` runs once, later, on this thread.
    static void Send(const QString& interface, const QString& method, QVariantList arguments,
                     QVariantMap options, Answered answered);
    // The same, waiting for the answer (at most `timeoutMs`) with user input held back.
    static PortalAnswer Call(const QString& interface, const QString& method,
                             QVariantList arguments, QVariantMap options, int timeoutMs);

    // The window a portal's dialog belongs to, as portals name windows: the active one, or else
    // the first one shown ("x11:" and its id in hex); empty off X11. A dialog with a parent
    // stands above it, where the user sees it even under an always-on-top ruler.
    static QString ParentWindow();

    // True when the session bus has a portal that offers `interface`, as the portal's own
    // version property says; starts the portal if it is not running yet.
    static bool Offers(const QString& interface);

private:
    explicit PortalRequest(Answered answered) : answered_(std::move(answered)) {}
    void Finish(const PortalAnswer& answer);
    // Hears the Response of the request at `path`, and no other.
    void ListenAt(const QString& path);
    void StopListening();
    Q_SLOT void Respond(uint response, const QVariantMap& results);

    Answered answered_;
    QString path_;
};

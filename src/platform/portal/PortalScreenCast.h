// A live picture of every monitor through the desktop portal's screen cast (KDE, GNOME and other
// desktops whose compositor keeps its pixels from X clients), for the magnifier. The portal may
// ask the user first; nothing here waits for that: Copy shows what has arrived so far.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <memory>

class PipeWireStreams;

class PortalScreenCast : public QObject {
    Q_OBJECT
public:
    enum class State {
        Idle,
        // Waiting for the portal, or for the user to choose.
        Asking,
        Running,
        // The user said no.
        Refused,
        // No portal or no screen cast on this desktop, an error, or the cast ended.
        Unavailable,
    };

    // `token`: what an earlier cast gave, so that the portal need not ask again.
    explicit PortalScreenCast(QString token, QObject* parent = nullptr);
    ~PortalScreenCast() override;

    // Asks the portal for a cast of every monitor. Does nothing while asking or running.
    void Start();
    State CurrentState() const { return state_; }
    // Running for a while without a single frame: nothing linked the cast to its monitors (no
    // session manager), or the desktop sends nothing. A frame arriving later ends it.
    bool ShowsNothing() const;

    // Whether the desktop is likely asking the user now: the cast is being asked for without a
    // token, or with one the desktop has not answered at once.
    bool AskingUser() const;
    // Keeps the streams running while a freeze is likely soon, so that the compositor's next
    // picture comes without a resume first; a cast ended for want of reads that the desktop
    // gives back unasked starts again.
    void KeepActive(bool keep);
    // Waits at most `timeoutMs` until the streams that show part of `area` hold a frame that
    // arrived after `since`; false when none came in time or the cast is not running.
    bool WaitForFrames(const QRect& area, std::chrono::steady_clock::time_point since,
                       int timeoutMs);

    // Copies `area` (X screen coordinates) from the newest frames into `target` at `at`; pixels
    // no frame shows leave the target as it was. Never waits.
    void Copy(const QRect& area, QImage& target, const QPoint& at);
    // The newest frames' pixels of `area` where they are finer than X's; null otherwise.
    QImage DevicePicture(const QRect& area) const;

    // The token for the next start; it changes when the portal gives a new one.
    QString ScreenCastToken() const { return token_; }
    std::function<void(const QString&)> ScreenCastTokenChanged;
    std::function<void(State)> StateChanged;

private slots:
    void OnSessionClosed(const QVariantMap& details);

private:
    void ReadProperties(const QVariantMap& properties);
    // One step of the start: calls `method`, and `next` with the portal's results once granted.
    void Ask(const QString& method, QVariantList arguments, QVariantMap options,
             void (PortalScreenCast::*next)(const QVariantMap&));
    void SessionCreated(const QVariantMap& results);
    void SelectSources();
    void SourcesSelected(const QVariantMap& results);
    void Started(const QVariantMap& results);
    void Finish(State state);
    void SetState(State state);
    void CloseSession();
    void CheckIdle();
    // The portal gives this cast back without a question (it kept the user's choice).
    bool ResumesUnasked() const;

    QString token_;
    State state_ = State::Idle;
    // Every start counts up, so that answers to an abandoned one are ignored.
    unsigned generation_ = 0;
    QString sessionPath_;
    unsigned portalVersion_ = 0;
    bool hiddenCursor_ = false;
    std::unique_ptr<PipeWireStreams> streams_;
    QElapsedTimer running_;
    QElapsedTimer asking_;
    bool keepActive_ = false;
    // A second without a read pauses the streams; the next read resumes them.
    QElapsedTimer lastRead_;
    QTimer idleCheck_;
};

// One running ruler per user and display: a later start hands its command over a local socket
// that only this user can reach to the ruler that runs, and exits without touching the settings.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// What a start asks of the ruler: to come to the front, or to open the measuring bench.
enum class InstanceCommand { Raise, Measure };

// The line that carries a command, without its newline; the command a line names, none for any
// other text.
QByteArray InstanceCommandText(InstanceCommand command);
std::optional<InstanceCommand> ParseInstanceCommand(const QByteArray& line);

// The display this process shows its windows on, as a file name: DISPLAY without its screen
// number, else WAYLAND_DISPLAY, else "default".
QString DisplayNameForInstance();

// Where the ruler of this user on `display` listens: in $XDG_RUNTIME_DIR when that is a folder
// of this user's that nobody else may enter, else in such a folder of its own under the
// temporary folder (made when missing). Empty when neither can be had.
QString InstanceSocketPath(const QString& display);

class ProgramInstance : public QObject {
    Q_OBJECT

public:
    // Longest command line accepted, and how long a caller has to send it.
    static constexpr int MaxCommandLength = 32;
    static constexpr int ReadTimeoutMs = 1000;

    explicit ProgramInstance(QString socketPath);
    ~ProgramInstance() override;

    enum class Outcome {
        // No ruler runs for this user and display: this one listens now.
        First,
        // The running ruler took the command.
        HandedOver,
        // A ruler runs but did not take the command in time.
        NoAnswer,
        // Nowhere to listen (no private folder, a path too long): this one runs alone.
        Alone,
    };
    // Hands `command` to the ruler that runs, or becomes the one that runs and listens.
    Outcome HandOverOrListen(InstanceCommand command);

    // Runs for each command a later start hands over, from the event loop.
    std::function<void(InstanceCommand)> OnCommand;

    const QString& SocketPath() const { return socketPath_; }

private:
    bool HandOver(QLocalSocket& socket, InstanceCommand command);
    bool Listen();
    void AcceptConnections();
    void ReadCommand(QLocalSocket* socket);

    QString socketPath_;
    QLocalServer* server_ = nullptr;
    int openConnections_ = 0;
};

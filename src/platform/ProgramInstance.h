// One running ruler per user and display: the ruler holds a lock for as long as it runs, and a
// later start hands its command over a local socket that only this user can reach to the ruler
// that runs, and exits without touching the settings.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QSocketNotifier;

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
    // How long a start waits for a ruler that is itself starting to listen.
    static constexpr int StartingRulerWaitMs = 3000;

    explicit ProgramInstance(QString socketPath);
    // Stops listening and lets the next start be the ruler.
    ~ProgramInstance() override;

    enum class Outcome {
        // No ruler runs for this user and display: this one is the ruler now, and later starts
        // wait until it listens.
        First,
        // The running ruler took the command.
        HandedOver,
        // A ruler runs but did not take the command in time.
        NoAnswer,
        // Nowhere to listen (no private folder, a path too long): this one runs alone.
        Alone,
    };
    // Hands `command` to the ruler that runs, or becomes the one that runs.
    Outcome HandOverOrClaim(InstanceCommand command);

    // Answers later starts from now on; for the start that came out First. False when the
    // socket cannot be made.
    bool Listen();

    // Runs for each command a later start hands over, from the event loop.
    std::function<void(InstanceCommand)> OnCommand;

    const QString& SocketPath() const { return socketPath_; }

private:
    void AcceptConnections();
    void CommandReceived(InstanceCommand command);

    QString socketPath_;
    int lockFd_ = -1;
    bool claimed_ = false;
    int serverFd_ = -1;
    QSocketNotifier* serverNotifier_ = nullptr;
    int openConnections_ = 0;
};

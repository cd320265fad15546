// How the program meets the rest of a Linux system as a process: its command line, a missing
// display, and the signals that ask it to stop.
#pragma once

#include "ProgramInstance.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

// Answers --help and --version on stdout; the exit status then, or nothing to run normally.
// Other arguments are left to the toolkit (-display, -platform ...).
std::optional<int> AnswerCommandLine(int argc, char** argv);

// What the command line asks of the ruler: --measure opens the measuring bench, else the ruler
// comes to the front.
InstanceCommand RequestedCommand(int argc, char** argv);

// Hands `command` to the ruler already running for this user and display, if any: the exit
// status then (this start goes without touching the settings), or nothing when this start is
// the ruler that runs (later starts then wait until it listens).
std::optional<int> HandOverToRunningRuler(ProgramInstance& instance, InstanceCommand command);

// Answers later starts from now on, for the ruler that runs; one line on stderr when it cannot.
void ListenForLaterStarts(ProgramInstance& instance);

// Whether an X display is named for the program to use. When not, one line on stderr says so.
// Platforms other than X11 chosen through QT_QPA_PLATFORM, and a Wayland session without a
// platform chosen, are not checked here.
bool DisplaySet();

// While it lives, the toolkit's start (the application object, which connects to the display)
// is watched: when it gives up, as on a display that cannot be reached, one line on stderr says
// why and the process ends with status 1 instead of aborting. What the toolkit says meanwhile is
// held back, and passed on when this ends.
class ToolkitStartWatch {
public:
    ToolkitStartWatch();
    ~ToolkitStartWatch();
    ToolkitStartWatch(const ToolkitStartWatch&) = delete;
    ToolkitStartWatch& operator=(const ToolkitStartWatch&) = delete;

private:
    static void HoldOrEnd(QtMsgType type, const QMessageLogContext& context,
                          const QString& message);
};

// From now on SIGTERM, SIGINT and SIGHUP run `stop` from the event loop (not from the signal
// handler), so a logout or Ctrl+C closes the program as its Close button does. Needs the
// application object.
void StopOnSignals(std::function<void()> stop);

// Tells of a failure when nobody may be there to answer a message box, as when a signal stops
// the program at logout: one line on stderr, and a notification where the desktop shows them.
void ReportUnattended(const QString& message);

/*
 * Handles what happens around the toolkit's start and event loop: answering --help and --version,
 * choosing the command for a running ruler, checking that a display is named, watching the
 * application object's start, turning stop signals into event-loop calls, and reporting failures
 * nobody may see. ToolkitStartWatch and its handler HoldOrEnd share the file-level list of held
 * messages and the handler installed before the watch, so messages are held only between the
 * watch's construction and destruction. Signals reach the event loop through a non-blocking pipe:
 * the signal handler writes one byte, and a socket notifier on the read end drains it and calls
 * the stop function.
 */
#include "ProgramStart.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QSocketNotifier>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#ifndef TESSERY_VERSION
// Builds that do not define the version still compile; --version then prints "unknown".
#define TESSERY_VERSION "unknown"
#endif

namespace {

const char* const HelpText =
    "Usage: tessery-ruler [OPTION]...\n"
    "Show a ruler on the screen to measure anything on it in pixels, centimetres,\n"
    "inches or picas.\n"
    "\n"
    "      --measure     open the measuring bench on the monitor under the pointer, in\n"
    "                    the ruler already running on this display if there is one\n"
    "      --help        display this help and exit\n"
    "      --version     output version information and exit\n"
    "\n"
    "The ruler keeps its settings in Options.ini beside the program when that file\n"
    "exists or the program's folder is writable, and otherwise in\n"
    "$XDG_CONFIG_HOME/tessery-ruler/Options.ini (~/.config when the variable is unset).\n"
    "\n"
    "One ruler runs per user and display: a second start brings it to the front, or\n"
    "with --measure opens its measuring bench, and exits.\n"
    "\n"
    "To measure at a key press, bind the command \"tessery-ruler --measure\" to a key:\n"
    "  GNOME  Settings > Keyboard > View and Customise Shortcuts > Custom Shortcuts,\n"
    "         or gsettings (see tessery-ruler(1) for the commands)\n"
    "  KDE    System Settings > Shortcuts > Add New > Command or Script (older\n"
    "         Plasma 5: Custom Shortcuts, khotkeys)\n"
    "  sway   bindsym $mod+Shift+m exec tessery-ruler --measure\n"
    "\n"
    "Press F1 on the ruler for its user guide; see also tessery-ruler(1).\n";

const char* const VersionText = "tessery-ruler (Tessery Screen Ruler) " TESSERY_VERSION "\n"
                                "Made by the Tessery team. Free to use and share.\n"
                                "There is NO WARRANTY, to the extent permitted by law.\n";

// Both ends stay -1 until StopOnSignals makes the pipe; the signal handler writes to end 1 and the
// notifier reads end 0.
int signalPipe[2] = {-1, -1};

// What the toolkit says while it starts.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
// Filled while a ToolkitStartWatch lives; HoldOrEnd searches it for the cause of a fatal message,
// and the destructor passes each entry on in order and empties it.
std::vector<HeldMessage> heldMessages;
// The handler in place when the watch began; restored at its end and given the held messages, or
// null, when qt_message_output takes them instead.
QtMessageHandler previousHandler = nullptr;

// Runs inside the signal handler, so it only writes one byte and puts errno back, since write may
// change errno under the interrupted code.
void OnStopSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a request to stop.
    (void)!::write(signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

// The first of --help or --version before a lone "--" wins, so "--version --help" prints the
// version; the status is 1 when stdout cannot be flushed, as on a closed pipe.
std::optional<int> AnswerCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) break;
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(HelpText, stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs(VersionText, stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
    }
    return std::nullopt;
}

// --measure anywhere before "--" selects Measure; anything else, including no arguments, gives
// Raise.
InstanceCommand RequestedCommand(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) break;
        if (std::strcmp(argv[i], "--measure") == 0) return InstanceCommand::Measure;
    }
    return InstanceCommand::Raise;
}

std::optional<int> HandOverToRunningRuler(ProgramInstance& instance, InstanceCommand command) {
    // HandedOver ends this start with 0 and NoAnswer with 1; Alone and First fall through to
    // nullopt, and this process goes on as the ruler.
    switch (instance.HandOverOrClaim(command)) {
    case ProgramInstance::Outcome::HandedOver:
        return 0;
    case ProgramInstance::Outcome::NoAnswer:
        // Starting anyway would mix two rulers' settings.
        std::fputs("tessery-ruler: a ruler already runs on this display but does not answer\n",
                   stderr);
        return 1;
    case ProgramInstance::Outcome::Alone:
        // Told when it would listen.
    case ProgramInstance::Outcome::First:
        break;
    }
    return std::nullopt;
}

void ListenForLaterStarts(ProgramInstance& instance) {
    if (!instance.Listen())
        std::fputs("tessery-ruler: no private folder for the socket that later starts would "
                   "reach this ruler through; running without it\n",
                   stderr);
}

bool DisplaySet() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // Any named platform that does not begin with "xcb" passes at once: QT_QPA_PLATFORM=wayland
    // returns true, while "xcb" falls through to the DISPLAY check.
    if (platform && *platform && std::strncmp(platform, "xcb", 3) != 0) return true;
    // In a Wayland session the toolkit chooses how to reach it; that is not decided here.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Only when no platform is named, so an explicit xcb still needs DISPLAY even in a Wayland
    // session.
    if ((!platform || !*platform) && wayland && *wayland) return true;
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return true;
    std::fputs("tessery-ruler: no display to show the ruler on (DISPLAY is not set)\n", stderr);
    return false;
}

ToolkitStartWatch::ToolkitStartWatch() {
    // Leftovers from an earlier watch are dropped before the handler that fills the list is
    // installed.
    heldMessages.clear();
    previousHandler = qInstallMessageHandler(HoldOrEnd);
}

ToolkitStartWatch::~ToolkitStartWatch() {
    // The old handler is restored first, so passing the held messages on cannot land back in
    // HoldOrEnd.
    qInstallMessageHandler(previousHandler);
    // The toolkit started: what it said on the way is for whoever reads its messages.
    for (const HeldMessage& held : heldMessages) {
        // Only the category is kept with each message; file, line and function are not, so the
        // context carries null for them.
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
        if (previousHandler)
            previousHandler(held.type, context, held.text);
        else
            qt_message_output(held.type, context, held.text);
    }
    heldMessages.clear();
}

void ToolkitStartWatch::HoldOrEnd(QtMsgType type, const QMessageLogContext& context,
                                  const QString& message) {
    if (type != QtFatalMsg) {
        // The category is copied into a QByteArray so the entry does not keep the context's
        // pointer beyond this call.
        heldMessages.push_back({type, QByteArray(context.category), message});
        return;
    }
    // The toolkit gives up, with a page of advice on plugins: one line says what is wrong.
    static const struct {
        const char* said;
        const char* display;
    } unreachable[] = {{"could not connect to display", "DISPLAY"},
                       {"Failed to create wl_display", "WAYLAND_DISPLAY"}};
    // The cause is sought among the earlier, held messages, not the fatal one: a held "could not
    // connect to display" prints the value of DISPLAY, which may be empty.
    for (const auto& kind : unreachable) {
        const bool said = std::any_of(heldMessages.begin(), heldMessages.end(), [&](auto& held) {
            return held.text.contains(QLatin1String(kind.said));
        });
        if (said) {
            std::fprintf(stderr, "tessery-ruler: cannot open display %s\n",
                         qPrintable(qEnvironmentVariable(kind.display)));
            std::fflush(stderr);
            // _Exit ends the process at once with status 1, without returning to the toolkit's
            // fatal handling and without destructors or atexit handlers, which is why stderr is
            // flushed by hand just before.
            std::_Exit(1);
        }
    }
    // With no known cause, section keeps the fatal message up to its first newline, or the whole
    // message when it has none.
    std::fprintf(stderr, "tessery-ruler: %s\n",
                 qPrintable(message.section(QLatin1Char('\n'), 0, 0)));
    std::fflush(stderr);
    std::_Exit(1);
}

void StopOnSignals(std::function<void()> stop) {
    // When the pipe cannot be made no signal handler is installed, so the signals keep their
    // default action and nothing writes to -1; O_NONBLOCK keeps the handler's write from blocking
    // on a full pipe.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    // Parented to qApp, so the application object must exist and the notifier lives as long as it.
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [stop = std::move(stop)] {
        char bytes[16];
        // Drains every pending byte, so several signals in a row lead to one stop call; the
        // non-blocking read ends the loop once the pipe is empty.
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        stop();
    });
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by one of these signals resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

void ReportUnattended(const QString& message) {
    // Written before the bus is tried, so the message is kept even without a session bus or
    // notification server.
    std::fprintf(stderr, "tessery-ruler: %s\n", qPrintable(message));
    std::fflush(stderr);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Notify's arguments in order: application name, 0 to ask for a new notification rather than
    // replace one, icon, summary, body, no actions, no hints, and -1 for the server's default
    // timeout.
    notify.setArguments({QStringLiteral("Tessery Screen Ruler"), 0u, QStringLiteral("dialog-error"),
                         QStringLiteral("Tessery Screen Ruler"), message, QStringList(),
                         QVariantMap(), -1});
    // A moment at most: the session may be ending, and its notifications with it.
    bus.call(notify, QDBus::Block, 1000);
}

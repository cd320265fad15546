// Tessery Screen Ruler: a ruler laid over anything on the screen.
#include "ProgramDirectory.h"
#include "ProgramStart.h"
#include "PublishedScale.h"
#include "ScreenServices.h"
#include "UnitMain.h"
#include "WindowSystem.h"

#include <QApplication>
#include <QTimer>
#include <memory>

int main(int argc, char** argv) {
    if (const auto status = AnswerCommandLine(argc, argv)) return *status;
    // Every length is a count of device pixels: no automatic scaling, whatever the desktop says.
    // The desktop's scale is kept for the chrome, which the windows scale themselves.
    RememberDesktopScaleVariables();
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    for (const char* name :
         {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR"})
        qunsetenv(name);
    if (!DisplaySet()) return 1;
    // Found before the toolkit starts, for any path the program may have been started from.
    const char* argv0 = argc > 0 ? argv[0] : nullptr;
    const std::string programDir = FindProgramDirectory(argv0);
    // Without a directory the program has no path; its options then live in the user's folder.
    const QString programPath = programDir.empty()
                                    ? QString()
                                    : QString::fromStdString(programDir + ProgramFileName(argv0));
    const WindowSystemChoice windowSystem = ChooseWindowSystem();
    auto watch = std::make_unique<ToolkitStartWatch>();
    QApplication app(argc, argv);
    watch.reset();
    ProgramInstance instance(InstanceSocketPath(DisplayNameForInstance()));
    const InstanceCommand command = RequestedCommand(argc, argv);
    if (const auto status = HandOverToRunningRuler(instance, command)) return *status;
    TellAboutWindowSystem(windowSystem);
    DesktopScreen screen;
    // The ruler alone first: the other windows are built once it has painted.
    CreateRulerWindow(screen, programPath);
    StopOnSignals([] {
        if (ScreenRuler) ScreenRuler->CloseUnattended(ReportUnattended);
    });
    instance.OnCommand = [](InstanceCommand handed) {
        if (ScreenRuler) ScreenRuler->AnswerLaterStart(handed);
    };
    // Measuring at once: the ruler comes when the bench is left.
    if (command == InstanceCommand::Measure)
        QTimer::singleShot(0, ScreenRuler,
                           [] { ScreenRuler->AnswerLaterStart(InstanceCommand::Measure); });
    else
        ScreenRuler->show();
    // Later starts wait for this while the window is on its way.
    QTimer::singleShot(0, &app, [&instance] { ListenForLaterStarts(instance); });
    const int result = app.exec();
    DestroyProgramWindows();
    return result;
}

// Tessery Screen Ruler: a ruler laid over anything on the screen.
#include "ScreenServices.h"
#include "UnitMain.h"
#include "WindowSystem.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Every length is a count of device pixels: no automatic scaling, whatever the desktop says.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    for (const char* name :
         {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR"})
        qunsetenv(name);
    const WindowSystemChoice windowSystem = ChooseWindowSystem();
    QApplication app(argc, argv);
    TellAboutWindowSystem(windowSystem);
    DesktopScreen screen;
    CreateProgramWindows(screen, QCoreApplication::applicationFilePath());
    ScreenRuler->show();
    const int result = app.exec();
    DestroyProgramWindows();
    return result;
}

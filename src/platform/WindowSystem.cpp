/*
 * Chooses the Qt platform plugin from the session's environment and warns a native Wayland user
 * about what will not work. ChooseWindowSystem writes QT_QPA_PLATFORM, so it must run before the
 * application object is built. Its result is then handed to TellAboutWindowSystem, which needs
 * that object to show a dialog.
 */
#include "WindowSystem.h"

#include <QMessageBox>

WindowSystemChoice ChooseWindowSystem() {
    // A set QT_QPA_PLATFORM wins even in a Wayland session, so a platform the user named is never
    // overwritten.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return WindowSystemChoice::AsGiven;
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        return WindowSystemChoice::XWayland;
    }
    qputenv("QT_QPA_PLATFORM", "wayland");
    return WindowSystemChoice::NativeWayland;
}

QString NativeWaylandNotice() {
    return QStringLiteral(
        "This Wayland session has no X server (XWayland), so the ruler runs as a Wayland "
        "window. The desktop decides where it stands: its saved place, moving it by dragging "
        "its body or with the arrow keys, Reset Position and Always on Top do not work, and the "
        "magnifier and point to point cannot see the screen. Install XWayland (or enable it in "
        "the desktop's settings) to use every feature.");
}

void TellAboutWindowSystem(WindowSystemChoice choice) {
    if (choice != WindowSystemChoice::NativeWayland) return;
    QMessageBox::information(nullptr, QStringLiteral("Tessery Screen Ruler"),
                             NativeWaylandNotice());
}

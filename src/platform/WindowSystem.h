// Which window system the program's windows go through: in a Wayland session the ruler needs
// X11 (XWayland) to place itself, be dragged, stay on top and read the screen where it stands.
#pragma once

#include <QString>

enum class WindowSystemChoice {
    AsGiven,      // no Wayland session, or the user chose a platform with QT_QPA_PLATFORM
    XWayland,     // a Wayland session with an X server: the windows go through it
    NativeWayland // a Wayland session without an X server
};

// Decides from WAYLAND_DISPLAY, DISPLAY and QT_QPA_PLATFORM, before the application object
// exists, and sets QT_QPA_PLATFORM to match.
WindowSystemChoice ChooseWindowSystem();

// The one message that tells a user of a native Wayland session what will not work.
QString NativeWaylandNotice();

// Shows that message once the application object exists, when the choice calls for it.
void TellAboutWindowSystem(WindowSystemChoice choice);

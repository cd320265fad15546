// How the program's windows meet the conventions of the window manager or compositor: hints for
// its first look at a window, layers, placing where the desktop places windows itself, and
// waiting until a hidden window is off the screen. One implementation per kind of desktop (x11/,
// sway/), chosen once in Backends.cpp; the plain one here does what needs no desktop at all.
#pragma once

#include <QRect>
#include <memory>

class QWidget;

class WindowPlacement {
public:
    virtual ~WindowPlacement() = default;

    // True where the desktop puts a floating window where it likes whenever the window asks to
    // move (sway centres it): the program's own placing then goes through Place, and a drag is
    // the desktop's own interactive move or resize.
    virtual bool PlacesFloatingWindows() const { return false; }
    // Asks the desktop to give the floating `window` exactly `bounds`; false when it could not be
    // asked, and the window then places itself.
    virtual bool Place(QWidget& window, const QRect& bounds);
    // Whether the window manager's first move of a newly shown floating window, made on its own,
    // is answered once with the place the program gave it (i3 moves the client where its title
    // bar would be). A Wayland compositor that places X windows by its own rule never answers a
    // request to move, and asking again would leave the toolkit believing in a place the window
    // does not have.
    virtual bool KeepsFirstPlace() const { return true; }
    // Asks that the desktop draws no shadow beside the window, where the screen is read next to
    // it; called once, when the window is first shown.
    virtual void RequestNoShadow(QWidget& window) { (void)window; }
    // Asks for no decorations at all; called when a floating window is shown and again once it is
    // on the screen, since the toolkit writes its own hints while mapping.
    virtual void RequestNoDecorations(QWidget& window) { (void)window; }
    // Asks that a window that was always on top goes back into the normal layer.
    virtual void RequestNormalLayer(QWidget& window) { (void)window; }
    // After hide(): returns once the window is off the screen (at most `timeoutMs`), so that what
    // it covered is shown again.
    virtual void WaitUntilUnmapped(QWidget& window, int timeoutMs = 500);
};

// The placement that fits the session; never null. TESSERY_PLACEMENT (x11, sway or plain)
// overrides the choice, for tests.
std::unique_ptr<WindowPlacement> ChooseWindowPlacement();

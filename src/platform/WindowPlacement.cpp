/*
 * The plain placement: Place never asks the desktop, and waiting for unmapping only processes
 * pending events once.
 */
#include "WindowPlacement.h"

#include <QCoreApplication>
#include <QWidget>

bool WindowPlacement::Place(QWidget& window, const QRect& bounds) {
    (void)window;
    (void)bounds;
    return false;
}

void WindowPlacement::WaitUntilUnmapped(QWidget& window, int timeoutMs) {
    (void)window;
    (void)timeoutMs;
    QCoreApplication::processEvents();
}

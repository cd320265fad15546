/*
 * Hands a placement to sway as an IPC command naming the window's X id.
 */
#include "SwayPlacement.h"

#include "SwayIpc.h"

#include <QWidget>

bool SwayPlacement::Place(QWidget& window, const QRect& bounds) {
    return SwayIpc::PlaceWindow(window.internalWinId(), bounds);
}

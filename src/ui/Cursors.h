// The program's cursor table (ids 1 to 7 for its own shapes, negative ids for the desktop's) and
// the program-wide cursor that, while set, shows over every window of the program.
#pragma once

#include <QCursor>
#include <QPoint>
#include <QString>

namespace Cursors {

// Loads a monochrome cursor picture and registers it under `id`. A picture that fails to load
// leaves the id registered with no shape of its own: it then shows the arrow. Returns whether it
// loaded.
bool Register(int id, const QString& resource, QPoint hotSpot);

// The shape of an id: a registered one, a desktop shape, or the arrow.
QCursor ForId(int id);

// The program-wide cursor; crDefault gives the windows their own cursors back.
void SetProgramCursor(int id);
int ProgramCursor();

} // namespace Cursors

/*
 * Keeps a process-wide table of cursors by id, and a single program-wide override. ForId answers
 * three ids with desktop shapes before consulting the table. SetProgramCursor keeps at most one
 * entry of its own on Qt's override-cursor stack.
 */
#include "Cursors.h"

#include "Pictures.h"
#include "RulerRules.h"

#include <QGuiApplication>
#include <QHash>
#include <QPixmap>

namespace Cursors {
namespace {

QHash<int, QCursor>& Table() {
    static QHash<int, QCursor> table;
    return table;
}

int programCursor = crDefault;

} // namespace

bool Register(int id, const QString& resource, QPoint hotSpot) {
    const QPixmap picture = LoadXpm(resource);
    // Inserting replaces any earlier registration of the same id.
    Table().insert(id, picture.isNull() ? QCursor(Qt::ArrowCursor)
                                        : QCursor(picture, hotSpot.x(), hotSpot.y()));
    return !picture.isNull();
}

QCursor ForId(int id) {
    switch (id) {
    case crSizeWE:
        return Qt::SizeHorCursor;
    case crSizeNS:
        return Qt::SizeVerCursor;
    case crCross:
        return Qt::CrossCursor;
    default:
        break;
    }
    return Table().value(id, QCursor(Qt::ArrowCursor));
}

void SetProgramCursor(int id) {
    if (id == programCursor) return;
    // Popping the previous override first keeps only one pushed at a time.
    if (programCursor != crDefault) QGuiApplication::restoreOverrideCursor();
    if (id != crDefault) QGuiApplication::setOverrideCursor(ForId(id));
    programCursor = id;
}

int ProgramCursor() {
    return programCursor;
}

} // namespace Cursors

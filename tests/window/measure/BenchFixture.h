// The program started over a drawn desktop with the measuring bench open on it.
#pragma once

#include "ProgramFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QTest>

// Tests call OpenBench first; Key, Drag and Click then act on the open bench.
class BenchFixture : public ProgramFixture {
protected:
    // A white desktop with a 300 x 200 white rectangle at (100, 100) framed by a grey line
    // outside it.
    static constexpr QRect Framed{100, 100, 300, 200};

    // The desktop is drawn after Start but before the freeze is triggered, so the frozen picture
    // holds the frame. Grey fills (99,99)-(400,300), then white covers the inside, leaving a
    // one-pixel grey border. The pointer is set before the trigger. A fatal failure in Start stops
    // here.
    void OpenBench(QPoint pointer = {200, 200}, std::optional<std::string> options = std::nullopt) {
        Start(std::move(options));
        if (HasFatalFailure()) return;
        QImage& desktop = Desktop().Desktop;
        desktop.fill(Qt::white);
        QPainter painter(&desktop);
        painter.fillRect(Framed.adjusted(-1, -1, 1, 1), QColor(0x80, 0x80, 0x80));
        painter.fillRect(Framed, Qt::white);
        painter.end();
        Desktop().Pointer = pointer;
        Ruler().show();
        QApplication::processEvents();
        State().menuFreezeAndMeasure->trigger();
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&Bench(), Qt::Key(key), modifiers);
    }
    // One move carries the pointer straight from the press to the release point, with ctrl and
    // shift passed through.
    void Drag(QPoint from, QPoint to, bool shift = false, bool ctrl = false) {
        Bench().FormMouseDown(from.x(), from.y(), shift);
        Bench().FormMouseMove(ctrl, shift, to.x(), to.y());
        Bench().FormMouseUp(to.x(), to.y(), shift);
    }
    // The move comes first, so the press happens with the pointer already at the point.
    void Click(QPoint at) {
        Bench().FormMouseMove(false, false, at.x(), at.y());
        Bench().FormMouseDown(at.x(), at.y(), false);
        Bench().FormMouseUp(at.x(), at.y(), false);
    }
    // The clipboard is seeded with "before", so a copy that writes nothing returns "before" and
    // not a leftover reading.
    std::string Copied() {
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        State().menuCopyReading->trigger();
        return QGuiApplication::clipboard()->text().toStdString();
    }
    // True only when the ruler shows and both the bench and the magnifier are hidden.
    bool RulerBack() const {
        return Ruler().isVisible() && !Bench().isVisible() && !Magnifier().isVisible();
    }
};

// After any sequence of unit and orientation commands the ruler shows exactly what a fresh start
// in the same state paints: a repaint never erases over the scale it has just drawn.
#include "RulerDriver.h"

#include <QAction>
#include <QFile>
#include <vector>

namespace {

class RepaintAfterCommandsTest : public ShownRulerFixture {};

TEST_F(RepaintAfterCommandsTest, PixelsEqualAFreshStartInTheSameState) {
    using Item = QAction* TScreenRulerState::*;
    struct Case {
        const char* name;
        double pixelsPerInch;
        std::vector<Item> commands;
        const char* sameStateFile;
    };
    const Case cases[] = {
        // Picas move the readout to another label step; back in pixels the old rectangle was
        // erased over both "200" labels and the ticks at 200.
        {"vertical, picas, pixels",
         96,
         {&TScreenRulerState::menuVertical, &TScreenRulerState::menuPicas,
          &TScreenRulerState::menuPixels},
         "[Options]\r\nOrientation=1\r\nMeasurement=0\r\n"},
        {"vertical, centimetres, inches at 144 dpi",
         144,
         {&TScreenRulerState::menuVertical, &TScreenRulerState::menuCentimeters,
          &TScreenRulerState::menuInches},
         "[Options]\r\nOrientation=1\r\nMeasurement=2\r\n"},
        {"horizontal through every unit",
         96,
         {&TScreenRulerState::menuCentimeters, &TScreenRulerState::menuInches,
          &TScreenRulerState::menuPicas, &TScreenRulerState::menuPixels},
         "[Options]\r\nMeasurement=0\r\n"},
        {"vertical, horizontal, vertical in centimetres",
         96,
         {&TScreenRulerState::menuCentimeters, &TScreenRulerState::menuVertical,
          &TScreenRulerState::menuHorizontal, &TScreenRulerState::menuVertical},
         "[Options]\r\nOrientation=1\r\nMeasurement=1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelsPerInch = c.pixelsPerInch;
        QFile::remove(ProgramDir() + QStringLiteral("Options.ini"));
        StartShown(1920, 1080);
        for (Item item : c.commands)
            (State().*item)->trigger();
        const QImage afterCommands = Ruler().BackBuffer().copy();
        StopProgram();

        Start(c.sameStateFile, 1920, 1080);
        ShowRuler();
        ASSERT_EQ(Ruler().BackBuffer().size(), afterCommands.size());
        EXPECT_TRUE(Ruler().BackBuffer() == afterCommands);
        StopProgram();
    }
}

} // namespace

// Options-file tests: a program started on a file given as its lines, restartable inside a test so
// that one table can try many files.
#pragma once

#include "ProgramFixture.h"

#include <QAction>
#include <initializer_list>
#include <string>
#include <string_view>

// "[Options]" and the given lines, each ended by CR LF.
inline std::string OptionsFile(std::initializer_list<std::string_view> lines) {
    std::string text = "[Options]\r\n";
    for (std::string_view line : lines)
        (text += line) += "\r\n";
    return text;
}

class OptionsFixture : public ProgramFixture {
protected:
    // Ends the running program (without its close, so nothing is saved) and starts it on `file`.
    void Restart(const std::string& file) {
        ProgramFixture::TearDown();
        Start(file);
    }

    // The checked item of a radio group, or nullptr; fails when more than one is checked.
    template <std::size_t N> static QAction* CheckedItem(QAction* const (&items)[N]) {
        QAction* checked = nullptr;
        for (QAction* item : items) {
            if (!item->isChecked()) continue;
            EXPECT_EQ(checked, nullptr) << "two items checked";
            checked = item;
        }
        return checked;
    }
    QAction* CheckedUnit() const {
        QAction* const units[] = {State().menuPixels, State().menuCentimeters, State().menuInches,
                                  State().menuPicas, State().menuDesktopPixels};
        return CheckedItem(units);
    }
    QAction* CheckedLevel() const { return CheckedItem(State().menuTransparencyLevels); }
};

// The options file: read once while the ruler is created, written once when it closes.
#include "UnitMain.h"

#include "IniFile.h"
#include "UnitCommon.h"

#include <QAction>
#include <algorithm>

namespace {
constexpr std::string_view Section = "Options";
// Calibrated monitor sizes, one key per monitor: older copies of the program never read it.
constexpr std::string_view CalibrationSection = "Calibration";
} // namespace

void TScreenRuler::LoadOptions() {
    const IniFile ini(OptionsPath().toStdString());

    // A unit or orientation this ruler does not know (a hand-edited file) is read as the first
    // one, so that the menu, the scale and the readout agree.
    int unit = ini.ReadInteger(Section, "Measurement", 0) & 0xFF;
    if (unit > 3) unit = 0;
    FUnit = static_cast<MeasurementUnit>(unit);
    QAction* const units[] = {menuPixels, menuCentimeters, menuInches, menuPicas};
    units[unit]->setChecked(true);

    int orientation = ini.ReadInteger(Section, "Orientation", 0) & 0xFF;
    if (orientation > 1) orientation = 0;
    SetOrientation(static_cast<Orientation>(orientation));

    if (FOrientation == Orientation::Horizontal) {
        SetClientWidth(BoundedSide(ini.ReadInteger(Section, "Width", 500)));
        ShowReadout(Templates.LengthTemplate, ClientWidth(), true);
        SetClientHeight(100);
    } else {
        SetClientHeight(BoundedSide(ini.ReadInteger(Section, "Height", 350)));
        SetClientWidth(100);
        ShowReadout(Templates.LengthTemplate, ClientHeight(), true);
    }

    const QSize screen = Screen().PrimarySize();
    SetLeft(ini.ReadInteger(Section, "Left", (screen.width() - ClientWidth()) / 2));
    SetTop(ini.ReadInteger(Section, "Top", (screen.height() - ClientHeight()) / 2 - 200));
    FPreviousWidth = std::max(ini.ReadInteger(Section, "PreviousWidth", 500), 500);
    FPreviousHeight = std::max(ini.ReadInteger(Section, "PreviousHeight", 350), 350);

    if (ini.ReadBool(Section, "AlwaysOnTop", true)) {
        SetStayOnTop(this, true);
        menuAlwaysontop->setChecked(true);
    }
    FShowMagnifier = ini.ReadBool(Section, "ShowMagnifier", true);
    menuShowMagnifier->setChecked(FShowMagnifier);

    // A colour that is neither a name nor a number leaves the ruler white.
    SetColor(StringToColor(ini.ReadString(Section, "Color", "clWhite")).value_or(clWhite));

    const int transparency = ini.ReadInteger(Section, "Transparency", 0);
    for (QAction* level : menuTransparencyLevels) {
        if (level->data().toInt() != transparency) continue;
        level->setChecked(true);
        TransparentByNum(level);
        break;
    }

    // The monitors there now; a damaged value keeps the reported size, and stays in the file.
    for (const MonitorInfo& monitor : Screen().Monitors()) {
        const std::string key = MonitorCalibrationKey(
            monitor.name.toStdString(), monitor.metrics.widthPixels, monitor.metrics.heightPixels);
        if (auto size = ParsePhysicalSize(ini.ReadString(CalibrationSection, key, "")))
            FMonitorSizes[key] = size;
    }
}

bool TScreenRuler::SaveOptions() {
    try {
        IniFile ini(OptionsPath().toStdString());
        ini.WriteInteger(Section, "Orientation", static_cast<int>(FOrientation));
        ini.WriteInteger(Section, "Left", Left());
        ini.WriteInteger(Section, "Top", Top());
        ini.WriteInteger(Section, "Width", ClientWidth());
        ini.WriteInteger(Section, "Height", ClientHeight());
        ini.WriteInteger(Section, "PreviousWidth", FPreviousWidth);
        ini.WriteInteger(Section, "PreviousHeight", FPreviousHeight);
        ini.WriteInteger(Section, "Measurement", static_cast<int>(FUnit));
        ini.WriteBool(Section, "AlwaysOnTop", menuAlwaysontop->isChecked());
        ini.WriteBool(Section, "ShowMagnifier", menuShowMagnifier->isChecked());
        ini.WriteString(Section, "Color", ColorToString(Color()));
        int transparency = 0;
        for (QAction* level : menuTransparencyLevels)
            if (level->isChecked()) {
                transparency = level->data().toInt();
                break;
            }
        ini.WriteInteger(Section, "Transparency", transparency);
        // An empty value is a reset: the monitor's reported size holds.
        for (const auto& [key, size] : FMonitorSizes)
            ini.WriteString(CalibrationSection, key, size ? FormatPhysicalSize(*size) : "");
    } catch (const IniWriteError& error) {
        if (ReportError) ReportError(QString::fromStdString(error.what()));
        return false;
    }
    return true;
}

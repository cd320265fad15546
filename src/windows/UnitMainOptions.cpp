// The options file: read once while the ruler is created, written once when it closes.
#include "UnitMain.h"

#include "IniFile.h"
#include "SettingsLocation.h"
#include "TextForms.h"
#include "UnitCommon.h"

#include <QAction>
#include <algorithm>
#include <vector>

namespace {
constexpr std::string_view Section = "Options";
// Calibrated monitor sizes, one key per monitor: older copies of the program never read it.
constexpr std::string_view CalibrationSection = "Calibration";
// The desktop's leave to read the screen without asking again (a screen cast's restore token).
constexpr std::string_view ScreenCastTokenKey = "ScreenCastToken";
} // namespace

QString TScreenRuler::OptionsPath() const {
    return QString::fromStdString(OptionsPathFor(AppDir.toStdString()));
}

void TScreenRuler::LoadOptions() {
    const IniFile ini(OptionsPath().toStdString());

    // A unit or orientation this ruler does not know (a hand-edited file) is read as the first
    // one, so that the menu, the scale and the readout agree.
    int unit = ini.ReadInteger(Section, "Measurement", 0) & 0xFF;
    QAction* const units[] = {menuPixels, menuCentimeters, menuInches, menuPicas,
                              menuDesktopPixels};
    if (unit >= int(std::size(units))) unit = 0;
    FUnit = static_cast<MeasurementUnit>(unit);
    units[unit]->setChecked(true);

    int orientation = ini.ReadInteger(Section, "Orientation", 0) & 0xFF;
    if (orientation > 1) orientation = 0;
    SetOrientation(static_cast<Orientation>(orientation));

    // A length below the sizing minimum (a damaged file) would hide the buttons; it is raised.
    if (FOrientation == Orientation::Horizontal) {
        SetClientWidth(std::clamp(ini.ReadInteger(Section, "Width", Chrome.horizontalLength),
                                  Chrome.minimumHorizontal, MaximumSide));
        ShowReadout(Templates.LengthTemplate, ClientWidth(), true);
        SetClientHeight(Chrome.thickness);
    } else {
        SetClientHeight(std::clamp(ini.ReadInteger(Section, "Height", Chrome.verticalLength),
                                   Chrome.minimumVertical, MaximumSide));
        SetClientWidth(Chrome.thickness);
        ShowReadout(Templates.LengthTemplate, ClientHeight(), true);
    }

    // By default centred across the primary monitor, 200 pixels above its middle, inside its
    // work area; a stored place that misses every monitor comes back onto the nearest one.
    const std::vector<MonitorArea> monitors = Screen().MonitorAreas();
    const TPoint first = CentredPlace(PrimaryMonitor(), ClientWidth(), ClientHeight(), 200);
    const int left = ini.ReadInteger(Section, "Left", first.X);
    const int top = ini.ReadInteger(Section, "Top", first.Y);
    const TPoint place = PlaceOnMonitors(left, top, ClientWidth(), ClientHeight(), monitors);
    SetLeft(place.X);
    SetTop(place.Y);
    FPreviousWidth = std::max(ini.ReadInteger(Section, "PreviousWidth", Chrome.horizontalLength),
                              Chrome.horizontalLength);
    FPreviousHeight = std::max(ini.ReadInteger(Section, "PreviousHeight", Chrome.verticalLength),
                               Chrome.verticalLength);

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

    // Encoded, so that a token of any length and bytes comes back as the desktop gave it.
    Screen().Reader().SetScreenCastToken(QString::fromStdString(
        DecodeIniText(ini.ReadWholeString(Section, ScreenCastTokenKey, ""))));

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
        const std::string path = OptionsPath().toStdString();
        // The user's configuration folder may not exist yet; a failure shows as the save's own.
        MakeFolderFor(path);
        IniFile ini(path);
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
        if (const QString token = Screen().Reader().ScreenCastToken(); !token.isEmpty())
            ini.WriteString(Section, ScreenCastTokenKey, EncodeIniText(token.toStdString()));
        // An empty value is a reset: the monitor's reported size holds.
        for (const auto& [key, size] : FMonitorSizes)
            ini.WriteString(CalibrationSection, key, size ? FormatPhysicalSize(*size) : "");
        // One save for all keys: another program closing at the same time leaves its settings
        // or ours, never a mix.
        ini.UpdateFile();
    } catch (const IniWriteError& error) {
        if (ReportError) ReportError(QString::fromStdString(error.what()));
        return false;
    }
    return true;
}

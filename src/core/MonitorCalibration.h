// A monitor's physical size as the user calibrated it: matching an on-screen bar to a real
// object of known length. It replaces the size the monitor reports, for centimetres only, and is
// stored per monitor in the options file (key: the monitor's name and size in pixels).
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct PhysicalSize {
    double widthMM = 0;
    double heightMM = 0;
    bool operator==(const PhysicalSize&) const = default;
};

// The default object: a bank card, 85.60 mm wide.
inline constexpr double BankCardWidthMM = 85.60;

// "name@WxH": the name with every character but letters, digits, '.', '_' and '-' made '_', so
// that any output name makes a valid options key.
std::string MonitorCalibrationKey(std::string_view name, int widthPixels, int heightPixels);

// "W.xxxxH.xxx" in millimetres, three decimals, '.' as separator whatever the locale: e.g.
// "483.388x271.906".
std::string FormatPhysicalSize(const PhysicalSize& size);
// The size written by FormatPhysicalSize; anything else (empty, damaged, zero, negative, not
// finite, over 100 m) gives none, so the monitor keeps its reported size.
std::optional<PhysicalSize> ParsePhysicalSize(std::string_view text);

// The size of a monitor of the given pixels on which `barPixels` pixels are `lengthMM` long,
// pixels taken as square. None for a bar or length that is not positive.
std::optional<PhysicalSize> CalibratedSize(int widthPixels, int heightPixels, int barPixels,
                                           double lengthMM);

/*
 * Turns a calibration into stored text and back, and works out a monitor's size from a bar of
 * known length. Text is written with to_chars and read with from_chars, so it does not depend on
 * the locale. Every millimetre value passes through Plausible, so neither ParsePhysicalSize nor
 * CalibratedSize yields a size that is zero, negative, not finite or over 100 m.
 */
#include "MonitorCalibration.h"

#include <charconv>
#include <cmath>

namespace {

constexpr double kLargestMM = 100000; // 100 m: no monitor is larger

bool Plausible(double mm) {
    return std::isfinite(mm) && mm > 0 && mm <= kLargestMM;
}

std::optional<double> ParseMM(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    // The fixed format rejects exponents, and ptr must reach the end, so "1e3", " 12" and "12mm"
    // all give none.
    const auto [ptr, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (error != std::errc() || ptr != end || !Plausible(value)) return std::nullopt;
    return value;
}

} // namespace

std::string MonitorCalibrationKey(std::string_view name, int widthPixels, int heightPixels) {
    std::string key;
    for (char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        // Each byte is mapped on its own, so a character encoded in several bytes becomes several
        // underscores. E.g. "Main display" at 1920x1080 gives "Main_display@1920x1080".
        key += plain ? c : '_';
    }
    key += '@' + std::to_string(widthPixels) + 'x' + std::to_string(heightPixels);
    return key;
}

std::string FormatPhysicalSize(const PhysicalSize& size) {
    // to_chars, unlike printf, ignores the locale that the application sets from the desktop.
    char text[96];
    char* end = std::to_chars(text, text + 40, size.widthMM, std::chars_format::fixed, 3).ptr;
    *end++ = 'x';
    end = std::to_chars(end, text + sizeof text, size.heightMM, std::chars_format::fixed, 3).ptr;
    return std::string(text, end);
}

std::optional<PhysicalSize> ParsePhysicalSize(std::string_view text) {
    // The first 'x' splits the text. A second 'x' stays in the height part, which then fails to
    // parse.
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto width = ParseMM(text.substr(0, x));
    const auto height = ParseMM(text.substr(x + 1));
    if (!width || !height) return std::nullopt;
    return PhysicalSize{*width, *height};
}

std::optional<PhysicalSize> CalibratedSize(int widthPixels, int heightPixels, int barPixels,
                                           double lengthMM) {
    if (barPixels <= 0 || !Plausible(lengthMM) || widthPixels <= 0 || heightPixels <= 0)
        return std::nullopt;
    // E.g. a bank card spanning 320 pixels gives 85.6 / 320 = 0.2675 mm per pixel, so 1920x1080
    // pixels make 513.6x288.9 mm.
    const double mmPerPixel = lengthMM / barPixels;
    const PhysicalSize size{widthPixels * mmPerPixel, heightPixels * mmPerPixel};
    // The products are checked again because a large pixel count can push a plausible length past
    // 100 m.
    if (!Plausible(size.widthMM) || !Plausible(size.heightMM)) return std::nullopt;
    return size;
}

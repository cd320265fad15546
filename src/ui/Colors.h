// Colour values between the options file's $00BBGGRR form and the 0xRRGGBB form we draw with.
#pragma once

#include "TextForms.h"

#include <QRgb>

// System colours (top byte $FF) become the desktop palette's colour of the same role; other
// values are taken as they are.
TColor ColorToRGB(TColor color);

// The drawing colour of a value in $00BBGGRR form.
constexpr QRgb ToQRgb(TColor color) {
    const auto c = static_cast<unsigned>(color);
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

constexpr TColor FromQRgb(QRgb rgb) {
    return static_cast<TColor>(((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16));
}

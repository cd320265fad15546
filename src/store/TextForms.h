// The text forms of the options file: integers and colours, both ways.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Leading spaces, one optional sign, then decimal digits or hexadecimal digits after "$", "x",
// "X", "0x" or "0X". The whole text must be used and the value fit in 32 bits; hexadecimal values
// from $80000000 up read as negative. Anything else gives nothing.
std::optional<std::int32_t> ParseIniInteger(std::string_view text);

// Names in the options file and the version data compare this way: ASCII letters fold, all other
// bytes must be equal.
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);

// Any text as an options value that reads back byte for byte, for values that come from outside
// (a desktop's token): printable ASCII without blanks at its ends is kept as it is, so that older
// copies of the program read it too; anything else is "%:" and the text percent-encoded, every
// byte but letters, digits and "-._~" as %XX.
std::string EncodeIniText(std::string_view text);
// The text that EncodeIniText gave; a value without the "%:" mark (an older plain value) is the
// text itself, and a '%' not followed by two hexadecimal digits stands for itself.
std::string DecodeIniText(std::string_view value);

// Colours are 32-bit $00BBGGRR values; a top byte of $FF names a system colour.
using TColor = std::int32_t;

constexpr TColor clBlack = 0x00000000;
constexpr TColor clRed = 0x000000FF;
constexpr TColor clYellow = 0x0000FFFF;
constexpr TColor clBlue = 0x00FF0000;
constexpr TColor clGray = 0x00808080;
constexpr TColor clSilver = 0x00C0C0C0;
constexpr TColor clWhite = 0x00FFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
constexpr TColor SystemColor(int index) {
    return static_cast<TColor>(0xFF000000u | unsigned(index));
}
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnHighlight = SystemColor(20);

// The table name of the value, or "$" and eight uppercase hexadecimal digits.
std::string ColorToString(TColor color);

// A table name (any case), or an integer in the syntax above; nothing for other text.
std::optional<TColor> StringToColor(std::string_view text);

// The 52 named colours, in table order.
struct NamedColor {
    std::string_view name;
    TColor value;
};
extern const NamedColor ColorNameTable[52];

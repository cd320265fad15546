/*
 * Converts option values to and from text: integers in decimal or hexadecimal, colours by table
 * name or by number, and arbitrary strings through a reversible percent encoding marked by "%:".
 * ColorToString writes unnamed colours in the "$" form that ParseIniInteger accepts, and
 * StringToColor falls back to that parser, so a colour written out reads back as the same value.
 * The digit parsers return unsigned magnitudes or bit patterns, and ParseIniInteger applies the
 * sign afterwards.
 */
#include "TextForms.h"

#include <cstdio>

namespace {

constexpr bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Hexadecimal digits as a 32-bit pattern. Leading zeros are free, so "$000000001" is still 1;
// only a ninth significant digit overflows.
std::optional<std::uint32_t> ParseHexDigits(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        const int d = HexDigitValue(c);
        // Checked before the shift: a value above 0x0FFFFFFF already has eight significant digits,
        // so a ninth would push bits out of 32.
        if (d < 0 || value > 0x0FFFFFFFu) return std::nullopt;
        value = (value << 4) | std::uint32_t(d);
    }
    return value;
}

// Decimal digits as a magnitude; the limit is 2147483648 so that the most negative value fits.
std::optional<std::uint32_t> ParseDecimalDigits(std::string_view digits, std::uint32_t limit) {
    if (digits.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        if (!IsDecimalDigit(c)) return std::nullopt;
        const std::uint32_t d = std::uint32_t(c - '0');
        // Overflow test without overflowing. With limit 2147483647, value 214748364 and d 8,
        // (limit - 8) / 10 = 214748363 is below value, so 2147483648 is refused; with limit
        // 2147483648 the same digits are accepted.
        if (value > (limit - d) / 10) return std::nullopt;
        value = value * 10 + d;
    }
    return value;
}

constexpr std::string_view kEncodedMark = "%:";

constexpr bool IsUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDecimalDigit(c) || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Reads back as written: printable ASCII, no blank at either end, and not taken for encoded.
bool IsPlainValue(std::string_view text) {
    // A plain value starting with "%:" would be decoded on reading, so it must be encoded instead.
    if (text.starts_with(kEncodedMark)) return false;
    if (!text.empty() && (text.front() == ' ' || text.back() == ' ')) return false;
    for (char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

} // namespace

std::string EncodeIniText(std::string_view text) {
    if (IsPlainValue(text)) return std::string(text);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string value(kEncodedMark);
    // Each reserved byte becomes three characters, so this holds the worst case. Example: " a"
    // becomes "%:%20a".
    value.reserve(kEncodedMark.size() + 3 * text.size());
    for (char c : text) {
        if (IsUnreserved(c)) {
            value += c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        value += '%';
        value += kHex[byte >> 4];
        value += kHex[byte & 0x0F];
    }
    return value;
}

std::string DecodeIniText(std::string_view value) {
    if (!value.starts_with(kEncodedMark)) return std::string(value);
    value.remove_prefix(kEncodedMark.size());
    std::string text;
    text.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The bound i + 2 < size ensures both digits exist before they are read. A '%' without two
        // hex digits is copied as text, so "%:%4G" decodes to "%4G".
        const int high = value[i] == '%' && i + 2 < value.size() ? HexDigitValue(value[i + 1]) : -1;
        const int low = high >= 0 ? HexDigitValue(value[i + 2]) : -1;
        if (low < 0) {
            text += value[i];
            continue;
        }
        text += char((high << 4) | low);
        i += 2;
    }
    return text;
}

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

std::optional<std::int32_t> ParseIniInteger(std::string_view text) {
    std::size_t i = 0;
    // Only spaces before the sign are skipped. A space after the sign or after the digits makes
    // the text invalid, because every remaining character must be a digit.
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::string_view rest = text.substr(i);

    std::optional<std::uint32_t> pattern;
    // A prefix with no digits after it, such as "$" alone, fails in ParseHexDigits.
    if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
        pattern = ParseHexDigits(rest.substr(1));
    } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        pattern = ParseHexDigits(rest.substr(2));
    } else {
        // The sign picks the limit, so only a negative decimal may reach 2147483648.
        pattern = ParseDecimalDigits(rest, negative ? 0x80000000u : 0x7FFFFFFFu);
    }
    if (!pattern) return std::nullopt;
    // Hexadecimal wraps into the negative range first, then the sign applies; unsigned negation
    // keeps "-$80000000" at the most negative value instead of overflowing.
    const std::uint32_t bits = negative ? 0u - *pattern : *pattern;
    // For example, "$FFFFFFFF" gives -1, and "-$FFFFFFFF" negates 0xFFFFFFFF to 1.
    return static_cast<std::int32_t>(bits);
}

// Searched linearly and in order by both ColorToString and StringToColor. Entries built with
// SystemColor carry $FF in the top byte.
const NamedColor ColorNameTable[52] = {
    {"clBlack", 0x00000000},
    {"clMaroon", 0x00000080},
    {"clGreen", 0x00008000},
    {"clOlive", 0x00008080},
    {"clNavy", 0x00800000},
    {"clPurple", 0x00800080},
    {"clTeal", 0x00808000},
    {"clGray", 0x00808080},
    {"clSilver", 0x00C0C0C0},
    {"clRed", 0x000000FF},
    {"clLime", 0x0000FF00},
    {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000},
    {"clFuchsia", 0x00FF00FF},
    {"clAqua", 0x00FFFF00},
    {"clWhite", 0x00FFFFFF},
    {"clMoneyGreen", 0x00C0DCC0},
    {"clSkyBlue", 0x00F0CAA6},
    {"clCream", 0x00F0FBFF},
    {"clMedGray", 0x00A4A0A0},
    {"clScrollBar", SystemColor(0)},
    {"clBackground", SystemColor(1)},
    {"clActiveCaption", SystemColor(2)},
    {"clInactiveCaption", SystemColor(3)},
    {"clMenu", SystemColor(4)},
    {"clWindow", SystemColor(5)},
    {"clWindowFrame", SystemColor(6)},
    {"clMenuText", SystemColor(7)},
    {"clWindowText", SystemColor(8)},
    {"clCaptionText", SystemColor(9)},
    {"clActiveBorder", SystemColor(10)},
    {"clInactiveBorder", SystemColor(11)},
    {"clAppWorkSpace", SystemColor(12)},
    {"clHighlight", SystemColor(13)},
    {"clHighlightText", SystemColor(14)},
    {"clBtnFace", SystemColor(15)},
    {"clBtnShadow", SystemColor(16)},
    {"clGrayText", SystemColor(17)},
    {"clBtnText", SystemColor(18)},
    {"clInactiveCaptionText", SystemColor(19)},
    {"clBtnHighlight", SystemColor(20)},
    {"cl3DDkShadow", SystemColor(21)},
    {"cl3DLight", SystemColor(22)},
    {"clInfoText", SystemColor(23)},
    {"clInfoBk", SystemColor(24)},
    {"clHotLight", SystemColor(26)},
    {"clGradientActiveCaption", SystemColor(27)},
    {"clGradientInactiveCaption", SystemColor(28)},
    {"clMenuHighlight", SystemColor(29)},
    {"clMenuBar", SystemColor(30)},
    {"clNone", clNone},
    {"clDefault", clDefault},
};

std::string ColorToString(TColor color) {
    for (const NamedColor& entry : ColorNameTable)
        if (entry.value == color) return std::string(entry.name);
    // Ten bytes hold "$", eight hex digits and the terminator. The unsigned cast prints system
    // colours as their bit pattern, so SystemColor(8) becomes "$FF000008".
    char text[10];
    std::snprintf(text, sizeof text, "$%08X",
                  static_cast<unsigned>(static_cast<std::uint32_t>(color)));
    return text;
}

std::optional<TColor> StringToColor(std::string_view text) {
    for (const NamedColor& entry : ColorNameTable)
        if (EqualsIgnoreAsciiCase(entry.name, text)) return entry.value;
    return ParseIniInteger(text);
}

/*
 * Table-driven tests of how colours turn into text and back. StringToColor must accept a name from
 * ColorNameTable in any letter case, a decimal number, or hex written with a `$` or `0x` prefix,
 * and reject everything else. ColorToString must give a value's name if it has one, and otherwise
 * `$` followed by eight hex digits. The name table is checked for round trips in both directions
 * and for repeats. Its system colours must sit at 0xFF000000 plus their index.
 */
#include "TextForms.h"

#include <cctype>
#include <gtest/gtest.h>
#include <set>

namespace {

struct StringToColorCase {
    const char* text;
    std::optional<TColor> expected;
};

// An empty `expected` means the text is rejected. Only a whole-string match counts, so a trailing
// space or a shortened name fails; "-1" parses as signed decimal.
const StringToColorCase kStringToColorCases[] = {
    {"clRed", clRed},
    {"CLRED", clRed},
    {"clred", clRed},
    {"ClReD", clRed},
    {"$000000FF", clRed},
    {"255", clRed},
    {"0xFF", clRed},
    {"$00C0FFFF", 0x00C0FFFF},
    {"clWindowText", clWindowText},
    {"CLBTNFACE", clBtnFace},
    {"$FF000014", clBtnHighlight},
    {"clnone", clNone},
    {"clDEFAULT", clDefault},
    {"-1", -1},
    {"", std::nullopt},
    {"clPink", std::nullopt},
    {"red", std::nullopt},
    {"clRed ", std::nullopt},
    {"clRe", std::nullopt},
    {"#FF0000", std::nullopt},
};

TEST(StringToColor, AcceptsNamesInAnyCaseAndIntegers) {
    for (const StringToColorCase& c : kStringToColorCases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        EXPECT_EQ(StringToColor(c.text), c.expected);
    }
}

struct ColorToStringCase {
    std::uint32_t value;
    const char* expected;
};

// A value without a name gets zero-padded uppercase hex, so 0x12 gives "$00000012".
const ColorToStringCase kColorToStringCases[] = {
    {0x000000FF, "clRed"},     {0x00FFFFFF, "clWhite"},
    {0x00000000, "clBlack"},   {0x00C0FFFF, "$00C0FFFF"},
    {0x00ABCDEF, "$00ABCDEF"}, {0x00000012, "$00000012"},
    {0xFFFFFFFF, "$FFFFFFFF"}, {0xFF000008, "clWindowText"},
    {0xFF000019, "$FF000019"}, // index 25 has no name
    {0xFF00001F, "$FF00001F"}, {0x1FFFFFFF, "clNone"},
    {0x20000000, "clDefault"},
};

TEST(ColorToString, GivesTheNameOrEightUppercaseHexDigits) {
    for (const ColorToStringCase& c : kColorToStringCases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(ColorToString(static_cast<TColor>(c.value)), c.expected);
    }
}

TEST(ColorNameTable, EveryNameRoundTripsAndNoNameOrValueRepeats) {
    std::set<std::string> names;
    std::set<TColor> values;
    for (const NamedColor& entry : ColorNameTable) {
        SCOPED_TRACE(std::string(entry.name));
        std::string upper(entry.name);
        // Names are uppercased before going into the set, so two names that differ only in case
        // count as a repeat.
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(ColorToString(entry.value), entry.name);
        EXPECT_EQ(StringToColor(entry.name), entry.value);
        EXPECT_EQ(StringToColor(upper), entry.value);
        EXPECT_EQ(StringToColor(ColorToString(entry.value)), entry.value);
        names.insert(upper);
        values.insert(entry.value);
    }
    // Both sets reach 52 only if no name, in any case, and no value appears twice.
    EXPECT_EQ(names.size(), 52u);
    EXPECT_EQ(values.size(), 52u);
}

struct SystemColorCase {
    const char* name;
    int index;
};

// Spot checks across the table, including both sides of the unnamed index 25.
const SystemColorCase kSystemColorCases[] = {
    {"clScrollBar", 0}, {"clMenu", 4},      {"clBtnFace", 15}, {"cl3DDkShadow", 21},
    {"clInfoBk", 24},   {"clHotLight", 26}, {"clMenuBar", 30}, {"clGradientInactiveCaption", 28},
};

TEST(ColorNameTable, SystemColorsAreTheIndexAboveFF000000) {
    for (const SystemColorCase& c : kSystemColorCases) {
        SCOPED_TRACE(c.name);
        // For example, clMenuBar at index 30 must be 0xFF00001E.
        EXPECT_EQ(StringToColor(c.name), static_cast<TColor>(0xFF000000u + unsigned(c.index)));
    }
}

} // namespace

// Fuzzes the options file's text forms and the INI reader and editor in memory. Besides the
// sanitizers' checks it traps when a write does not read back, disturbs another key, or changes
// the text a second time.
#include "IniText.h"
#include "TextForms.h"

#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

void FuzzTextForms(std::string_view text) {
    if (const auto value = ParseIniInteger(text))
        Check(ParseIniInteger(std::to_string(*value)) == value);
    if (const auto color = StringToColor(text))
        Check(StringToColor(ColorToString(*color)) == color);
    // Any text from outside (a desktop's token) is kept as a value that reads back as written.
    const std::string encoded = EncodeIniText(text);
    Check(IsWritableIniEntry("Options", "Token", encoded) && TrimBlanks(encoded) == encoded);
    Check(DecodeIniText(encoded) == text);
    (void)DecodeIniText(text);
}

void FuzzIni(FuzzedDataProvider& data) {
    const std::string section = data.ConsumeRandomLengthString(24);
    const std::string key = data.ConsumeRandomLengthString(24);
    const std::string value = data.ConsumeRandomLengthString(48);
    const std::string otherSection = data.ConsumeRandomLengthString(24);
    const std::string otherKey = data.ConsumeRandomLengthString(24);
    const std::string text = data.ConsumeRemainingBytesAsString();

    const auto otherBefore = FindIniValue(text, otherSection, otherKey);
    (void)FindIniValue(text, section, key);
    if (!IsWritableIniEntry(section, key, value)) return;

    const IniEdit edit = PlanIniWrite(text, section, key, value);
    Check(edit.offset <= text.size() && edit.length <= text.size() - edit.offset);
    const std::string written = ApplyIniEdit(text, edit);
    Check(FindIniValue(written, section, key) == TrimBlanks(value));

    const bool sameEntry =
        EqualsIgnoreAsciiCase(section, otherSection) && EqualsIgnoreAsciiCase(key, otherKey);
    if (!sameEntry) Check(FindIniValue(written, otherSection, otherKey) == otherBefore);

    // Blanks around a value are not read back, so only a trimmed value must leave the text as is.
    if (value == TrimBlanks(value))
        Check(ApplyIniEdit(written, PlanIniWrite(written, section, key, value)) == written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(bytes), size);
    FuzzTextForms(raw.substr(0, 256));
    FuzzedDataProvider data(bytes, size);
    FuzzIni(data);
    return 0;
}

// Values from outside kept in the options file: any text comes back byte for byte, through the
// file itself, and plain values of older copies read as they are.
#include "IniFile.h"
#include "IniText.h"
#include "StoreTestFiles.h"
#include "TextForms.h"

#include <gtest/gtest.h>

namespace {

// An empty stored field means no exact encoding is checked, only the round trip; for such a text,
// the encoding must leave it unchanged whenever IsWritableIniEntry accepts it as a plain value.
struct EncodedCase {
    const char* what;
    std::string text;
    // What the file holds; empty: the text as it is.
    std::string stored;
};

// All 256 byte values, including NUL, CR, LF and '%', so the round trip covers every byte.
std::string EveryByte() {
    std::string text;
    for (int b = 0; b < 256; ++b)
        text += char(b);
    return text;
}

const EncodedCase kEncodedCases[] = {
    {"a plain token", "3f2504e0-4f89-11d3-9a0c-0305e82c3301", ""},
    {"plain with a % inside", "50%off", ""},
    {"empty", "", ""},
    {"a line break", "one\r\ntwo", "%:one%0D%0Atwo"},
    {"a lone LF", "a\nb", "%:a%0Ab"},
    {"blanks at the ends", " padded ", "%:%20padded%20"},
    {"looks encoded", "%:41", "%:%25%3A41"},
    {"UTF-8", "gr\xC3\xBC\xC3\x9F", "%:gr%C3%BC%C3%9F"},
    {"every byte", EveryByte(), ""},
    {"longer than a plain value is read", std::string(5000, 'z') + "\n", ""},
};

TEST(EncodedText, AnyTextComesBackThroughTheFile) {
    ScratchDir dir;
    const std::string path = dir.File("Options.ini");
    for (const EncodedCase& c : kEncodedCases) {
        SCOPED_TRACE(c.what);
        const std::string stored = EncodeIniText(c.text);
        if (!c.stored.empty()) EXPECT_EQ(stored, c.stored);
        if (c.stored.empty() && IsWritableIniEntry("Options", "Token", c.text))
            EXPECT_EQ(stored, c.text) << "a plain value stays as older copies read it";
        EXPECT_EQ(DecodeIniText(stored), c.text);

        ::unlink(path.c_str());
        IniFile ini(path);
        ini.WriteString("Options", "Token", stored);
        // A second key after Token shows that the stored value did not run into the following
        // line.
        ini.WriteInteger("Options", "After", 1);
        ASSERT_NO_THROW(ini.UpdateFile());
        const IniFile back(path);
        // ReadWholeString is used because ReadString cuts at kMaxIniValueLength, and the 5000-byte
        // case must come back whole.
        EXPECT_EQ(DecodeIniText(back.ReadWholeString("Options", "Token", "")), c.text);
        EXPECT_EQ(back.ReadInteger("Options", "After", 0), 1);
    }
}

TEST(EncodedText, OlderPlainValuesAndDamagedEscapesReadAsTheyStand) {
    // Values without the "%:" prefix come back as stored, malformed escapes stay literal, and "%:"
    // alone decodes to the empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"plain-token", "plain-token"}, {"%41", "%41"}, {"%:%41%42", "AB"},
        {"%:%zz%4", "%zz%4"},           {"%:%", "%"},   {"%:", ""},
    };
    for (const auto& [stored, text] : cases) {
        SCOPED_TRACE(stored);
        EXPECT_EQ(DecodeIniText(stored), text);
    }
}

} // namespace

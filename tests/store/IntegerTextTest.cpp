/*
 * Tests ParseIniInteger, which reads a string view as an optional 32-bit integer. It takes leading
 * spaces, then an optional sign, then decimal digits or hexadecimal after $, x, X, 0x or 0X.
 * Decimal text must fit the signed range. Hexadecimal may use up to 32 bits, which wrap into the
 * signed type, so $80000000 gives INT_MIN and $FFFFFFFF gives -1. A sign then negates the wrapped
 * value: -$FFFFFFFF is -(-1), which is 1. Extra leading zeros are allowed. Anything else gives
 * nullopt.
 */
#include "TextForms.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

// An empty `expected` means the text must be refused.
struct IntegerCase {
    const char* text;
    std::optional<std::int32_t> expected;
};

// std::nullopt marks text that is no integer, which callers turn into their default.
const IntegerCase kIntegerCases[] = {
    // decimal
    {"0", 0},
    {"123", 123},
    {"007", 7},
    {"-0", 0},
    {"+7", 7},
    {"-7", -7},
    {"2147483647", INT_MAX},
    {"-2147483648", INT_MIN},
    {"2147483648", std::nullopt},
    {"+2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"4294967296", std::nullopt},
    {"99999999999999999999", std::nullopt},
    // hexadecimal prefixes, either case of digits
    {"$FF", 255},
    {"$ff", 255},
    {"x1F", 31},
    {"X1f", 31},
    {"0x14", 20},
    {"0X14", 20},
    {"$7FFFFFFF", INT_MAX},
    {"$80000000", INT_MIN},
    {"$FFFFFFFF", -1},
    {"$000000000000FF", 255},
    {"$100000000", std::nullopt},
    {"0x123456789", std::nullopt},
    // a sign applies to the wrapped hexadecimal value
    {"-$1", -1},
    {"+$10", 16},
    {"-$FFFFFFFF", 1},
    {"-$80000000", INT_MIN},
    {"-0x14", -20},
    // prefixes without digits
    {"$", std::nullopt},
    {"0x", std::nullopt},
    {"0X", std::nullopt},
    {"x", std::nullopt},
    {"X", std::nullopt},
    {"-$", std::nullopt},
    // blanks: leading spaces only
    {"  42", 42},
    {"   -12", -12},
    {" $10", 16},
    {"42 ", std::nullopt},
    {"\t42", std::nullopt},
    {"- 1", std::nullopt},
    {"$ 1", std::nullopt},
    // other text
    {"", std::nullopt},
    {" ", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"--1", std::nullopt},
    {"+-1", std::nullopt},
    {"12a", std::nullopt},
    {"1.5", std::nullopt},
    {"1e3", std::nullopt},
    {"$G", std::nullopt},
    {"0x1G", std::nullopt},
    {"$-1", std::nullopt},
    {"00x10", std::nullopt},
    {"0$10", std::nullopt},
    {"true", std::nullopt},
};

TEST(ParseIniInteger, FollowsTheIntegerSyntax) {
    for (const IntegerCase& c : kIntegerCases) {
        // The trace names the text, so a failing row can be found among the dozens.
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        EXPECT_EQ(ParseIniInteger(c.text), c.expected);
    }
}

TEST(ParseIniInteger, StopsAtTheEndOfTheViewNotAtANul) {
    using namespace std::string_view_literals;
    // The sv literal has length 3, so the NUL belongs to the view and makes the text invalid.
    EXPECT_EQ(ParseIniInteger("12\0"sv), std::nullopt);
    // The view holds "12" while the '3' after it stays in memory, showing that parsing ends at the
    // view's length.
    EXPECT_EQ(ParseIniInteger("123"sv.substr(0, 2)), 12);
}

} // namespace

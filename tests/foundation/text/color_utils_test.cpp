/*
 * Checks the parsing of hexadecimal colour text, both through the call that throws and through the
 * one that returns an optional. Tables of texts run through a shared comparison of the four
 * channels, and the failing ones are matched against the exact message. An optional prefix is
 * stripped first, then pairs of digits are read as bytes, with alpha defaulting to 1.
 */
#include "foundation/text/color_utils.hpp"

#include <string>

#include <gtest/gtest.h>

#include "foundation/errors.hpp"

namespace {

namespace cu = veltrane::utilities::ColorUtils;
using engine::Color;

// The source text goes into each message, since a failure here would otherwise not tell which row
// of a table it came from.
void ExpectColor(const Color& actual, const Color& expected, const std::string& text) {
    EXPECT_FLOAT_EQ(actual.r, expected.r) << text;
    EXPECT_FLOAT_EQ(actual.g, expected.g) << text;
    EXPECT_FLOAT_EQ(actual.b, expected.b) << text;
    EXPECT_FLOAT_EQ(actual.a, expected.a) << text;
}

TEST(ColorUtilsParse, ShortAndLongForms) {
    struct Case {
        const char* text;
        Color expected;
    };
    // In the first row "#" and then "0x" are removed, leaving the pairs 00, FF, 00 and 80; the
    // last is 128, so alpha is 128 / 255.
    const Case cases[] = {
        {"#0x00FF0080", Color(0, 1, 0, 128 / 255.0f)},
        {"#ff8000", Color(1, 128 / 255.0f, 0, 1)},
        {"0xABCDEF", Color::FromBytes(0xAB, 0xCD, 0xEF)},
        {"FF00001", Color(1, 0, 0, 1)},           // a seventh character alone is ignored
        {"00FF0080EXTRA", Color(0, 1, 0, 128 / 255.0f)}, // so is anything after the eighth
        {"# F0000", Color::FromBytes(0x0F, 0, 0)},       // white space inside a pair
    };
    for (const Case& c : cases) ExpectColor(cu::Parse(c.text), c.expected, c.text);
}

TEST(ColorUtilsParse, BadTextFailsWithTheRemainingText) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The length is judged after the prefix is gone: "#0x1234" fails with "1234" in its message.
    // With enough characters, the first unreadable pair is named instead.
    const Case cases[] = {
        {"#FFF", "FFF is not a valid color string."},
        {"#0x1234", "1234 is not a valid color string."},
        {"", " is not a valid color string."},
        {"GG0000", "The input string 'GG' was not in a correct format."},
        {"0x#FFFFFF", "The input string '#F' was not in a correct format."}, // "#" counts only in front of "0x"
    };
    for (const Case& c : cases) {
        try {
            (void)cu::Parse(c.text);
            ADD_FAILURE() << c.text << " parsed";
        } catch (const veltrane::FormatError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
    }
}

TEST(ColorUtilsTryParse, NothingInsteadOfAnError) {
    EXPECT_FALSE(cu::TryParse("#FFF").has_value());
    // Long enough, but not hexadecimal: bad digits must give an empty optional just as a short
    // text does.
    EXPECT_FALSE(cu::TryParse("zzzzzz").has_value());
    const auto parsed = cu::TryParse("#FF0000");
    ASSERT_TRUE(parsed.has_value());
    ExpectColor(*parsed, Color(1, 0, 0, 1), "#FF0000");
}

} // namespace

/*
 * Pins down which text the Int32 and hex byte parsers accept and the exact wording of their
 * errors. FormatMessage turns a throwing call into a string, so a message check becomes a plain
 * comparison; rejections whose wording does not matter just expect a FormatError.
 */
#include "foundation/text/number_parsing.hpp"

#include <string>

#include <gtest/gtest.h>

#include "foundation/errors.hpp"

namespace {

using namespace veltrane::formatproviders;

template <class Fn>
std::string FormatMessage(Fn&& fn) {
    try {
        fn();
    } catch (const veltrane::FormatError& e) {
        return e.what();
    }
    // Returned when nothing was thrown, so a parser that wrongly accepts its input fails the
    // comparison with a readable text.
    return "(no error)";
}

TEST(ParseInt32, SignsAndSurroundingWhiteSpace) {
    EXPECT_EQ(ParseInt32("42"), 42);
    EXPECT_EQ(ParseInt32(" \t-7 \n"), -7);
    EXPECT_EQ(ParseInt32("+3"), 3);
    // The literal 2147483648 does not fit an int, so the expected minimum is built as -2147483647
    // - 1.
    EXPECT_EQ(ParseInt32("-2147483648"), -2147483647 - 1);
    EXPECT_EQ(ParseInt32("2147483647"), 2147483647);
}

TEST(ParseInt32, RejectsWhatIsNotAnInteger) {
    EXPECT_EQ(FormatMessage([] { (void)ParseInt32("abc"); }), "The input string 'abc' was not in a correct format.");
    for (const char* bad : {"", " ", "-", "1 2", "1.5", "0x10", "--1"})
        EXPECT_THROW((void)ParseInt32(bad), veltrane::FormatError) << bad;
    EXPECT_EQ(FormatMessage([] { (void)ParseInt32("2147483648"); }),
              "Value was either too large or too small for an Int32.");
    EXPECT_THROW((void)ParseInt32("99999999999999999999"), veltrane::FormatError);
}

TEST(ParseHexByte, DigitsInEitherCase) {
    EXPECT_EQ(ParseHexByte("ff"), 255);
    EXPECT_EQ(ParseHexByte("0A"), 10);
    EXPECT_EQ(ParseHexByte(" F"), 15);
    // The value counts, not the number of digits: 000FF is 255, while 100 is 256 and is refused
    // below.
    EXPECT_EQ(ParseHexByte("000FF"), 255);
    EXPECT_EQ(FormatMessage([] { (void)ParseHexByte("zz"); }), "The input string 'zz' was not in a correct format.");
    EXPECT_THROW((void)ParseHexByte("  "), veltrane::FormatError);
    EXPECT_THROW((void)ParseHexByte("-1"), veltrane::FormatError);
    EXPECT_THROW((void)ParseHexByte("100"), veltrane::FormatError);
}

} // namespace

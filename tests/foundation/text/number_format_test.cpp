/*
 * Checks number text: the shortest form, the G, N, F and D specifiers, culture separators and the
 * errors for bad specifiers. Many expectations depend on the exact binary value of a double, not
 * on the decimal written in the source.
 */
#include "foundation/text/number_format.hpp"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "foundation/errors.hpp"

namespace {

using namespace veltrane::formatproviders;

TEST(NumberFormat, ShortestTextReadsBackTheSame) {
    EXPECT_EQ(ToShortestString(0.1f), "0.1");
    EXPECT_EQ(ToShortestString(100.0f), "100");
    EXPECT_EQ(ToShortestString(-2.5), "-2.5");
    EXPECT_EQ(ToShortestString(0.1), "0.1");
    EXPECT_EQ(ToShortestString(1e20), "1e+20");
}

TEST(NumberFormat, Integers) {
    EXPECT_EQ(FormatNumber(std::int64_t{1536}, ""), "1536");
    EXPECT_EQ(FormatNumber(std::int64_t{1536}, "G"), "1536");
    EXPECT_EQ(FormatNumber(std::int64_t{1536}, "N0"), "1,536");
    EXPECT_EQ(FormatNumber(std::int64_t{1536}, "n"), "1,536.00");
    EXPECT_EQ(FormatNumber(std::int64_t{-1234}, "N1"), "-1,234.0");
    EXPECT_EQ(FormatNumber(std::int64_t{1234567}, "F0"), "1234567");
    // The precision of D is a minimum number of digits, padded with zeros; the sign is not
    // counted, as -42 with D1 shows.
    EXPECT_EQ(FormatNumber(std::int64_t{42}, "D4"), "0042");
    EXPECT_EQ(FormatNumber(std::int64_t{-42}, "D1"), "-42");
    // The magnitude of this value does not fit a signed 64-bit integer, so simply negating it
    // before formatting would overflow.
    EXPECT_EQ(FormatNumber(std::numeric_limits<std::int64_t>::min(), "N0"), "-9,223,372,036,854,775,808");
}

TEST(NumberFormat, FixedRoundsTheExactValueHalfAwayFromZero) {
    EXPECT_EQ(FormatNumber(1.125, "F2"), "1.13");   // exactly half
    EXPECT_EQ(FormatNumber(-1.125, "F2"), "-1.13");
    EXPECT_EQ(FormatNumber(2.675, "F2"), "2.67");   // stored just below the half
    EXPECT_EQ(FormatNumber(0.995, "F2"), "0.99");
    EXPECT_EQ(FormatNumber(9.999, "N2"), "10.00");
    EXPECT_EQ(FormatNumber(1234567.891, "N2"), "1,234,567.89");
    EXPECT_EQ(FormatNumber(0.5f, "F0"), "1");
    // Rounds to zero, and the minus sign has to go with the lost digits.
    EXPECT_EQ(FormatNumber(-0.001, "F2"), "0.00");
    EXPECT_EQ(FormatNumber(1e-30, "F3"), "0.000");
    // The digits after the leading 1 are those of the double nearest to 1e30, written out in full
    // instead of being replaced by zeros.
    EXPECT_EQ(FormatNumber(1e30, "N0"), "1,000,000,000,000,000,019,884,624,838,656");
    EXPECT_EQ(FormatNumber(1e300, "F0").size(), 301u);
}

TEST(NumberFormat, CultureSeparators) {
    // The members are the decimal separator, the group separator and the negative sign, in that
    // order.
    const NumberFormatInfo german{",", ".", "-"};
    EXPECT_EQ(FormatNumber(1536.5, "N2", german), "1.536,50");
    EXPECT_EQ(FormatNumber(std::int64_t{-1000000}, "N0", german), "-1.000.000");
}

TEST(NumberFormat, FixedOfAnExactFraction) {
    // 1536 / 2^10 without floating point.
    EXPECT_EQ(FormatFixed(std::int64_t{1536}, -10, 3, true), "1.500");
    // The value is 1 / 2^30, about 9.313e-10, and twelve decimals keep the digits 931.
    EXPECT_EQ(FormatFixed(std::int64_t{1}, -30, 12, false), "0.000000000931");
}

TEST(NumberFormat, UnknownSpecifiersFail) {
    EXPECT_THROW((void)FormatNumber(1.0, "X"), veltrane::FormatError);
    // D is accepted for integers above but refused for a floating value.
    EXPECT_THROW((void)FormatNumber(1.0, "D2"), veltrane::FormatError);
    EXPECT_THROW((void)FormatNumber(std::int64_t{1}, "N-1"), veltrane::FormatError);
}

} // namespace

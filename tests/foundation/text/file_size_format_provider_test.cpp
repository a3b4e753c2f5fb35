/*
 * Checks how byte counts are turned into text with a unit, by the extension function and by the
 * format provider. The provider applies file-size formatting only to numbers with its own
 * specifier, and hands the rest to ordinary number formatting.
 */
#include "foundation/text/file_size_format_provider.hpp"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "foundation/errors.hpp"

namespace {

using namespace veltrane::formatproviders;
using FileSizeFormatExtensionMethods::ToFileSize;

TEST(FileSize, UnitIsTheLargestTheSizeIsStrictlyAbove) {
    EXPECT_EQ(ToFileSize(512), "512.00 B");
    EXPECT_EQ(ToFileSize(1024), "1,024.00 B");
    EXPECT_EQ(ToFileSize(1536), "1.50kB");
    EXPECT_EQ(ToFileSize(1048576), "1,024.00kB");
    // The cast keeps the product in 64 bits; 3 * 1073741824 does not fit a 32-bit int. The sum is
    // 3.5 * 2^30.
    EXPECT_EQ(ToFileSize(std::int64_t{3} * 1073741824 + 536870912), "3.50GB");
    EXPECT_EQ(ToFileSize(std::int64_t{1048577}), "1.00MB");
    EXPECT_EQ(ToFileSize(0), "0.00 B");
    // A negative size is above none of the unit limits, so it stays in bytes whatever its
    // magnitude.
    EXPECT_EQ(ToFileSize(-2048), "-2,048.00 B");
    // About 2^63 / 2^30 = 2^33; gigabytes are still used at the top of the range.
    EXPECT_EQ(ToFileSize(std::numeric_limits<std::int64_t>::max()), "8,589,934,592.00GB");
}

TEST(FileSize, FloatingSizes) {
    EXPECT_EQ(ToFileSize(1536.0f), "1.50kB");
    EXPECT_EQ(ToFileSize(0.5), "0.50 B");
    EXPECT_EQ(ToFileSize(1152.0), "1.13kB"); // 1.125 exactly: half away from zero
    EXPECT_EQ(ToFileSize(std::nan("")), "nan");
}

TEST(FileSize, PrecisionFollowsTheSpecifier) {
    const FileSizeFormatProvider provider;
    EXPECT_EQ(provider.Format("fs1", std::int64_t{1536}), "1.5kB");
    // 1536 / 1024 is exactly 1.5, and the half rounds away from zero to 2.
    EXPECT_EQ(provider.Format("fs0", 1536), "2kB");
    EXPECT_EQ(provider.Format("fs", 1536), "1.50kB");
    EXPECT_THROW((void)provider.Format("fsx", 1536), veltrane::FormatError);
}

TEST(FileSize, OtherFormatsAndStringsAreOrdinary) {
    const FileSizeFormatProvider provider;
    EXPECT_EQ(provider.Format("N0", 1536), "1,536");
    EXPECT_EQ(provider.Format("", 1536), "1536");
    EXPECT_EQ(provider.Format("", 0.25), "0.25");
    EXPECT_EQ(provider.Format("F1", 2.25f), "2.3");
    // Text is passed through as it is, even when it looks like a number and the specifier asks for
    // a file size.
    EXPECT_EQ(provider.Format("fs", std::string("1536")), "1536");
    // The file-size specifier is lower case only: "FS" is an (invalid) fixed-point format.
    EXPECT_THROW((void)provider.Format("FS", 1536), veltrane::FormatError);
}

TEST(FileSize, CultureSeparators) {
    const NumberFormatInfo german{",", ".", "-"};
    EXPECT_EQ(ToFileSize(1536, german), "1,50kB");
    EXPECT_EQ(ToFileSize(1024, german), "1.024,00 B");
}

} // namespace

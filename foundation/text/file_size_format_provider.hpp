// Byte counts as text: 512 -> "512.00 B", 1536 -> "1.50kB", 3 GiB -> "3.00GB".
//
// The unit is the largest of GB, MB and kB (powers of 1024) that the size is
// strictly above, else bytes; only the byte suffix has a space before it.
// The format "fs" writes two decimals, "fs<p>" p decimals, always with group
// separators: exactly 1024 bytes is "1,024.00 B". Any other format, and a
// string argument, is formatted the ordinary way (number_format.hpp), so
// the provider can stand in for plain number formatting.
//
//   FileSizeFormatExtensionMethods::ToFileSize(1536)          // "1.50kB"
//   FileSizeFormatProvider().Format("fs1", std::int64_t{1536}) // "1.5kB"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "foundation/text/number_format.hpp"

namespace veltrane::formatproviders {

using FormatArgument = std::variant<std::int32_t, std::int64_t, float, double, std::string>;

class FileSizeFormatProvider {
public:
    static constexpr std::string_view FileSizeFormat = "fs";
    static constexpr std::int64_t OneKiloByte = 1024;
    static constexpr std::int64_t OneMegaByte = 1048576;
    static constexpr std::int64_t OneGigaByte = 1073741824;

    explicit FileSizeFormatProvider(NumberFormatInfo culture = NumberFormatInfo::Invariant())
        : culture_(std::move(culture)) {}

    // Formats one placeholder's argument with its format (empty: none).
    // Throws FormatError for a format the number formatting rejects, also
    // for a precision after "fs" that is not a number.
    [[nodiscard]] std::string Format(std::string_view format, const FormatArgument& arg) const;

private:
    NumberFormatInfo culture_;
};

} // namespace veltrane::formatproviders

namespace veltrane::formatproviders::FileSizeFormatExtensionMethods {

[[nodiscard]] std::string ToFileSize(std::int32_t size, const NumberFormatInfo& culture = NumberFormatInfo::Invariant());
[[nodiscard]] std::string ToFileSize(std::int64_t size, const NumberFormatInfo& culture = NumberFormatInfo::Invariant());
[[nodiscard]] std::string ToFileSize(float size, const NumberFormatInfo& culture = NumberFormatInfo::Invariant());
[[nodiscard]] std::string ToFileSize(double size, const NumberFormatInfo& culture = NumberFormatInfo::Invariant());

} // namespace veltrane::formatproviders::FileSizeFormatExtensionMethods

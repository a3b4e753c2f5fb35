/*
 * Turns a numeric argument into text with a size unit when the format starts with "fs", and
 * otherwise passes it to the ordinary number formatting. Format visits the argument by type, picks
 * the unit, reads the precision from what follows the prefix, and joins the scaled number and the
 * suffix. The ToFileSize overloads go through Write with the bare prefix, which means two
 * decimals.
 */
#include "foundation/text/file_size_format_provider.hpp"

#include <charconv>
#include <cmath>

#include "foundation/errors.hpp"

namespace veltrane::formatproviders {

namespace {

struct Unit {
    int binaryExponent; // the size is divided by 2^-binaryExponent
    std::string_view suffix;
};

// Tested from the largest unit down with a strict comparison: 1024 stays in bytes and 1025 becomes
// kB. A negative size passes no test, so -2048 is also written in bytes.
template <class N>
Unit UnitFor(N size) {
    if (size > N(FileSizeFormatProvider::OneGigaByte)) return {-30, "GB"};
    if (size > N(FileSizeFormatProvider::OneMegaByte)) return {-20, "MB"};
    if (size > N(FileSizeFormatProvider::OneKiloByte)) return {-10, "kB"};
    return {0, " B"};
}

int PrecisionOf(std::string_view rest) {
    if (rest.empty()) return 2;
    int precision = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), precision);
    // The end check refuses trailing characters, so "fs2x" throws; so does "fs1000", which is past
    // the limit of 999.
    if (ec != std::errc() || end != rest.data() + rest.size() || precision < 0 || precision > 999)
        throw FormatError("Format specifier was invalid.");
    return precision;
}

} // namespace

std::string FileSizeFormatProvider::Format(std::string_view format, const FormatArgument& arg) const {
    const bool fileSize = format.starts_with(FileSizeFormat) && !std::holds_alternative<std::string>(arg);
    return std::visit(
        [&](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return value;
            } else if constexpr (std::is_floating_point_v<T>) {
                // Not-a-number and infinities are no size; they keep their plain form.
                if (!fileSize || !std::isfinite(value)) return FormatNumber(value, fileSize ? "" : format, culture_);
                const Unit unit = UnitFor(static_cast<double>(value));
                const int precision = PrecisionOf(format.substr(FileSizeFormat.size()));
                // For 1536 the exponent is -10: 1536 / 1024 = 1.5, written with 2 decimals as
                // "1.50" before "kB".
                return FormatFixed(static_cast<double>(value), unit.binaryExponent, precision, true, culture_) +
                       std::string(unit.suffix);
            } else {
                if (!fileSize) return FormatNumber(static_cast<std::int64_t>(value), format, culture_);
                const Unit unit = UnitFor(static_cast<std::int64_t>(value));
                const int precision = PrecisionOf(format.substr(FileSizeFormat.size()));
                // The count stays a 64-bit integer here; a double cannot hold every whole number
                // above 2^53.
                return FormatFixed(static_cast<std::int64_t>(value), unit.binaryExponent, precision, true, culture_) +
                       std::string(unit.suffix);
            }
        },
        arg);
}

} // namespace veltrane::formatproviders

namespace veltrane::formatproviders::FileSizeFormatExtensionMethods {

namespace {
std::string Write(const FormatArgument& size, const NumberFormatInfo& culture) {
    return FileSizeFormatProvider(culture).Format(FileSizeFormatProvider::FileSizeFormat, size);
}
} // namespace

std::string ToFileSize(std::int32_t size, const NumberFormatInfo& culture) { return Write(size, culture); }
std::string ToFileSize(std::int64_t size, const NumberFormatInfo& culture) { return Write(size, culture); }
std::string ToFileSize(float size, const NumberFormatInfo& culture) { return Write(size, culture); }
std::string ToFileSize(double size, const NumberFormatInfo& culture) { return Write(size, culture); }

} // namespace veltrane::formatproviders::FileSizeFormatExtensionMethods

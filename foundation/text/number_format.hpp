// Numbers as text: the default form and the standard numeric formats the
// library writes ("N2", "F2", "D3"), with the separators of a culture.
//
// The default text form of a float is the shortest text that reads back as
// the same value (std::to_chars): 0.5f -> "0.5", 1e20 -> "1e+20".
// Fixed-point formats round the exact binary value half away from zero, so
// 1.125 -> "1.13" with two decimals while 2.675 (stored a little below) ->
// "2.67", the same on every machine. A negative value that rounds to zero is
// written without its sign.
//
// Formats understood (the letter in either case, the digits optional):
//   "" or "G"   the default text form
//   "N<p>"      group separators and p decimals (default 2): 1,234.50
//   "F<p>"      p decimals (default 2), no group separators: 1234.50
//   "D<p>"      whole numbers only, at least p digits: 0042
// Anything else throws FormatError ("Format specifier was invalid.").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace veltrane::formatproviders {

// The separators used when writing numbers. The game runs with the invariant
// culture: "." for decimals, "," between groups of three digits.
struct NumberFormatInfo {
    std::string NumberDecimalSeparator = ".";
    std::string NumberGroupSeparator = ",";
    std::string NegativeSign = "-";

    [[nodiscard]] static const NumberFormatInfo& Invariant() noexcept;
};

[[nodiscard]] std::string ToShortestString(float value);
[[nodiscard]] std::string ToShortestString(double value);

[[nodiscard]] std::string FormatNumber(std::int64_t value, std::string_view format,
                                       const NumberFormatInfo& info = NumberFormatInfo::Invariant());
[[nodiscard]] std::string FormatNumber(double value, std::string_view format,
                                       const NumberFormatInfo& info = NumberFormatInfo::Invariant());
// The default form of a float is its own shortest text, not the double's.
[[nodiscard]] std::string FormatNumber(float value, std::string_view format,
                                       const NumberFormatInfo& info = NumberFormatInfo::Invariant());

// value × 2^binaryExponent written with `decimals` decimals, with or without
// group separators, rounded as above. For exact fractions of whole numbers
// (a byte count divided by 1024) without going through floating point.
[[nodiscard]] std::string FormatFixed(std::int64_t value, int binaryExponent, int decimals, bool grouped,
                                      const NumberFormatInfo& info = NumberFormatInfo::Invariant());
[[nodiscard]] std::string FormatFixed(double value, int binaryExponent, int decimals, bool grouped,
                                      const NumberFormatInfo& info = NumberFormatInfo::Invariant());

} // namespace veltrane::formatproviders

// Colours from hexadecimal text: "#RRGGBB", "RRGGBBAA", "0x00FF00",
// "#0x00FF0080" (one "#" and then one "0x" are dropped, in that order).
//
// Pairs 1-2, 3-4 and 5-6 are red, green and blue in either letter case;
// alpha is the fourth pair when there are 8 or more characters, else opaque.
// A seventh character on its own is ignored, as is anything after the
// eighth. Each pair may carry white space around its digits ("F " reads as
// 0x0F).
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/color.hpp"

namespace veltrane::utilities::ColorUtils {

// Throws FormatError "{rest} is not a valid color string." when fewer than
// 6 characters remain after the prefixes, or the hexadecimal byte parser's
// FormatError for a pair that is not a hexadecimal byte.
[[nodiscard]] engine::Color Parse(std::string_view hexString);

// The same without failing: nullopt for any text Parse rejects. Callers
// that want the all-zero colour on failure write
// TryParse(text).value_or(engine::Color::Clear()).
[[nodiscard]] std::optional<engine::Color> TryParse(std::string_view hexString) noexcept;

} // namespace veltrane::utilities::ColorUtils
